#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Scene/ZMButton.h"

// The knife shop's buy and unlock button ("buyBtn"): its child "egg" (label "text": the price)
// shows in chestnut mode, its child "reward" (label "text": "n LEFT") in video mode.
class ZMKnifeShopBuyButton : public ZMButton {
public:
    sk::Point startPos;  // the button's position when it was set up

    void setupButtonWithSound(std::optional<std::string> highlightImageName, bool soundOn,
                              std::function<void()> action) {
        ZMButton::setupButtonWithSound(std::move(highlightImageName), soundOn, std::move(action));
        startPos = position;
    }

    std::string className() const override { return "ZMKnifeShopBuyButton"; }

protected:
    sk::NodePtr makeCopy() const override { return copyAs<ZMKnifeShopBuyButton>(); }
};
