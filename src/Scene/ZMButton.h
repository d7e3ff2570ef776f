#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SMSDK/SMButton.h"

// The game's standard button. Without a pressed texture it presses by shrinking to 0.9; it
// hit-tests against the size it had when it was set up (buttonSize, centred on its position in
// its parent, edges included), so the smaller pressed look never changes where it can be
// released. A cancelled touch never runs its action.
class ZMButton : public SMButton {
public:
    static constexpr double pressedScale = 0.9;

    // The button's size when it was set up (scale included); zero before.
    sk::Size buttonSize;

    // setupButton, then muted = !soundOn. Every screen sets its buttons up through this.
    void setupButtonWithSound(std::optional<std::string> highlightImageName, bool soundOn, std::function<void()> action);
    // The kit's set-up, then no alpha change while pressed and buttonSize = the current size.
    void setupButton(std::optional<std::string> highlightImageName, std::function<void()> action) override;
    void highlight() override;
    void unhighlight() override;
    // Touches off; then by user data "disableType": 1 invisible, 2 half transparent, else grey.
    void disable() override;
    // Touches on, the grey look off, alpha 1.
    void enable();

    // Whether a point in the parent's space lies in the hit rectangle.
    bool hitRectContains(sk::Point pointInParent) const;

    void touchesMoved(const sk::Touches& touches) override;
    void touchesEnded(const sk::Touches& touches) override;
    void touchesCancelled(const sk::Touches& touches) override;

    std::string className() const override { return "ZMButton"; }

protected:
    sk::NodePtr makeCopy() const override { return copyAs<ZMButton>(); }

private:
    // Whether the first touch lies in the hit rectangle; nullopt without a touch or a parent.
    std::optional<bool> touchInside(const sk::Touches& touches) const;
};

using ZMButtonPtr = std::shared_ptr<ZMButton>;
