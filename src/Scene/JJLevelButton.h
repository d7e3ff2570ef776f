#pragma once
#include <memory>

#include "SMSDK/SMButton.h"

// A button of the level chooser's grid: a cancelled touch (the grid began to scroll) only
// restores its look and never runs its action.
class JJLevelButton : public SMButton {
public:
    static std::shared_ptr<JJLevelButton> create(sk::TexturePtr texture, sk::Color color, sk::Size size) {
        return createShowing<JJLevelButton>(std::move(texture), color, size);
    }

    void touchesCancelled(const sk::Touches&) override {
        auto keep = weak_from_this().lock();
        unhighlight();
    }

    std::string className() const override { return "JJLevelButton"; }

protected:
    sk::NodePtr makeCopy() const override { return copyAs<JJLevelButton>(); }
};
