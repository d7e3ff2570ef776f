#pragma once
#include <functional>
#include <memory>

#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/SMButton.h"

// A check box: its check mark (the child "check") shows while on. Presses look and sound like a
// button's; a tap flips it, or, inside an SMCheckboxGroup, turns the others off and it on.
class SMCheckbox : public SMButton {
public:
    SMCheckbox();
    static std::shared_ptr<SMCheckbox> create() { return std::make_shared<SMCheckbox>(); }
    static std::shared_ptr<SMCheckbox> create(sk::TexturePtr texture, sk::Color color, sk::Size size);

    std::shared_ptr<sk::SpriteNode> checkSprite;
    std::shared_ptr<sk::LabelNode> descriptionLabel;
    std::function<void(bool isOn)> onChangedValue;

    bool isOn() const { return isOn_; }
    // A new value shows or hides the check mark, then calls onChangedValue; the same value does
    // nothing.
    void setIsOn(bool on);

    // Makes the checkbox live and shows the check mark as the state is.
    void setupCheckbox(std::function<void(bool)> valueChanged);

    void touchesEnded(const sk::Touches& touches) override;
    void touchesCancelled(const sk::Touches& touches) override;

    std::string className() const override { return "SMCheckbox"; }

protected:
    sk::NodePtr makeCopy() const override;

private:
    void tap(const sk::Touches& touches);
    bool isOn_ = true;
};
