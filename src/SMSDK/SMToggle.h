#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "SMSDK/SMButton.h"

// A sliding switch: the knob ("head") and the strip ("moveNode", seen through a mask) stand at
// +distanceRange when on and -distanceRange when off. A tap flips it; a drag of more than half
// the travel sets it by the drag's direction. No pressed look, click sound or action.
class SMToggle : public SMButton {
public:
    SMToggle();
    static std::shared_ptr<SMToggle> create() { return std::make_shared<SMToggle>(); }
    static std::shared_ptr<SMToggle> create(sk::TexturePtr texture, sk::Color color, sk::Size size);

    bool isOn = false;
    std::function<void(bool isOn)> didToogleSelected;  // a touch changed the state
    std::shared_ptr<sk::SpriteNode> headSprite;
    sk::NodePtr moveNode;
    double distanceRange = 0;
    double moveTime = 0.1;                           // seconds
    std::function<void(bool isOn)> onValueChanged;   // a switch animation finished
    std::pair<double, double> elastic{1.0, 0.0};     // knob overshoot factor, share of moveTime
    std::optional<double> beginTouchedPosX;          // x (in the parent) where the gesture began

    // Builds the mask (a crop node holding the strip) and makes the toggle live. Needs the
    // child "moveNode"; without it nothing happens.
    void setupToggle(const std::string& maskImageName, std::function<void(bool)> valueChanged, double moveTime,
                     std::pair<double, double> elastic);
    // Moves knob and strip to the place of isOn; cuts off a running switch animation.
    virtual void animateToState();

    void touchesBegan(const sk::Touches& touches) override;
    void touchesMoved(const sk::Touches& touches) override;
    void touchesEnded(const sk::Touches& touches) override;
    void touchesCancelled(const sk::Touches& touches) override;

    std::string className() const override { return "SMToggle"; }

protected:
    sk::NodePtr makeCopy() const override;

private:
    void finishGesture(const sk::Touches& touches);
    std::optional<double> touchXInside(const sk::Touches& touches) const;
};
