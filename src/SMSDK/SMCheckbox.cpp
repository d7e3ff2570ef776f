/*
 * Adds an on/off state to the button. setupCheckbox finds the child named "check" and matches its
 * visibility to the state. A touch released inside flips the state, or, inside a group, first
 * turns the group's boxes off and then turns this one on. Presses keep the button's look and
 * sound, but releasing never runs the button's action.
 */
#include "SMSDK/SMCheckbox.h"

#include "SMSDK/SMCheckboxGroup.h"

SMCheckbox::SMCheckbox() = default;

std::shared_ptr<SMCheckbox> SMCheckbox::create(sk::TexturePtr texture, sk::Color color, sk::Size size) {
    return createShowing<SMCheckbox>(std::move(texture), color, size);
}

void SMCheckbox::setIsOn(bool on) {
    // Returning early on the same value keeps uncheckAll from calling back for boxes that are
    // already off.
    if (on == isOn_) return;
    isOn_ = on;
    if (checkSprite) checkSprite->hidden = !on;
    if (onChangedValue) onChangedValue(on);
}

void SMCheckbox::setupCheckbox(std::function<void(bool)> valueChanged) {
    userInteractionEnabled = true;
    textureNormal = texture;
    checkSprite = std::dynamic_pointer_cast<sk::SpriteNode>(childNodeWithName("check"));
    if (checkSprite) {
        checkSprite->userInteractionEnabled = false;
        checkSprite->hidden = !isOn_;  // the look follows the state from the start
    }
    onChangedValue = std::move(valueChanged);
}

void SMCheckbox::tap(const sk::Touches& touches) {
    auto keep = weak_from_this().lock();
    unhighlight();
    auto inside = firstTouchInside(touches);
    if (!inside || !*inside) return;
    if (auto group = dynamic_cast<SMCheckboxGroup*>(parent())) {
        // Keeps the group alive while the value callbacks run.
        auto keepGroup = group->weak_from_this().lock();
        // When this box is on, uncheckAll turns it off too, so onChangedValue gets false and then
        // true.
        group->uncheckAll();
        setIsOn(true);
    } else {
        setIsOn(!isOn_);
    }
}

void SMCheckbox::touchesEnded(const sk::Touches& touches) { tap(touches); }

void SMCheckbox::touchesCancelled(const sk::Touches& touches) { tap(touches); }

sk::NodePtr SMCheckbox::makeCopy() const { return copyAs<SMCheckbox>(); }
