/*
 * Adds a pressed look, a disabled look and a fixed hit rectangle to the kit's button. setupButton
 * records the scaled size, so the rectangle ignores the 0.9 press scale. The touch handlers map
 * the first touch into the parent's space and test it against that rectangle. Moving in and out
 * toggles the pressed look. The action runs only when a touch ends inside, and a cancelled touch
 * only restores the look.
 */
#include "Scene/ZMButton.h"

#include <cmath>

#include "SMSDK/SKNodeGrayScale.h"

void ZMButton::setupButtonWithSound(std::optional<std::string> highlightImageName, bool soundOn,
                                    std::function<void()> newAction) {
    setupButton(std::move(highlightImageName), std::move(newAction));
    muted = !soundOn;
}

void ZMButton::setupButton(std::optional<std::string> highlightImageName, std::function<void()> newAction) {
    SMButton::setupButton(std::move(highlightImageName), std::move(newAction));
    selectedAlpha = 1;
    // abs keeps a flipped button's size positive. For example, 100×40 at xScale −0.5 gives 50×40.
    buttonSize = {size.width * std::abs(xScale), size.height * std::abs(yScale)};
}

void ZMButton::highlight() {
    if (!textureHighlight) setScale(pressedScale);
    SMButton::highlight();
}

void ZMButton::unhighlight() {
    if (!textureHighlight) setScale(1.0);
    SMButton::unhighlight();
}

void ZMButton::disable() {
    userInteractionEnabled = false;
    const fnd::Value& type = userValue("disableType");
    // A missing or non-numeric "disableType" counts as 0, which gives the grey look.
    const int64_t kind = type.isInteger() || type.isDouble() ? type.intOr(0) : 0;
    if (kind == 1) alpha = 0;
    else if (kind == 2) alpha = 0.5;
    else ::setGrayScale(*this, true);
}

void ZMButton::enable() {
    userInteractionEnabled = true;
    ::setGrayScale(*this, false);
    alpha = 1;
}

bool ZMButton::hitRectContains(sk::Point p) const {
    const double halfW = buttonSize.width / 2, halfH = buttonSize.height / 2;
    return p.x >= position.x - halfW && p.x <= position.x + halfW && p.y >= position.y - halfH &&
           p.y <= position.y + halfH;
}

std::optional<bool> ZMButton::touchInside(const sk::Touches& touches) const {
    const sk::Node* p = parent();
    // With no touch or no parent there is no answer, so the callers change nothing and run no
    // action.
    if (touches.empty() || !p) return std::nullopt;
    return hitRectContains(touches.front().locationInNode(*p));
}

void ZMButton::touchesMoved(const sk::Touches& touches) {
    auto keep = weak_from_this().lock();  // closures may take the button out of the tree
    auto inside = touchInside(touches);
    if (!inside) return;
    if (*inside) highlight();
    else unhighlight();
}

void ZMButton::touchesEnded(const sk::Touches& touches) {
    auto keep = weak_from_this().lock();
    // The look is restored before the action, which may take the button out of the tree.
    unhighlight();
    auto inside = touchInside(touches);
    if (inside && *inside && action) action();
}

void ZMButton::touchesCancelled(const sk::Touches&) {
    auto keep = weak_from_this().lock();
    unhighlight();
}
