/*
 * Implements focus requests for controls and the push button built on Control. requestFocus walks
 * up the superview chain and hands the control to the first view controller that is a FocusScope.
 * It does nothing when no such controller is found or the control cannot take focus. The button
 * tracks a touch only when the touch begins inside it while it is enabled. On touch-up-inside it
 * runs `action` and then the matching targets, and only while the button is enabled.
 */
#include "Platform/UIKit/Control.h"

#include "Platform/UIKit/ViewController.h"

namespace ui {

void Control::requestFocus() {
    if (!canTakeFocus()) return;
    for (View* v = this; v; v = v->superview())
        if (auto* scope = dynamic_cast<FocusScope*>(v->viewController())) {
            scope->focusControl(std::static_pointer_cast<Control>(shared_from_this()));
            return;
        }
}

std::shared_ptr<Button> Button::create(std::string identifier, std::string title, ButtonStyle style,
                                       std::function<void()> action) {
    auto button = std::make_shared<Button>();
    button->identifier = std::move(identifier);
    button->title = std::move(title);
    button->style = style;
    button->action = std::move(action);
    return button;
}

void Button::setImage(sk::TexturePtr image, ControlState state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
}

sk::TexturePtr Button::imageForState(ControlState state) const {
    if (auto it = images_.find(state); it != images_.end()) return it->second;
    if (auto it = images_.find(ControlState::Normal); it != images_.end()) return it->second;
    return nullptr;
}

void Button::addTarget(Action target, ControlEvent event) {
    if (target) targets_.emplace_back(event, std::move(target));
}

bool Button::hasTargets(ControlEvent event) const {
    for (const auto& [e, target] : targets_)
        if (e == event) return true;
    // A bare `action` counts as a touch-up-inside target even when no targets were added.
    return event == ControlEvent::TouchUpInside && action;
}

void Button::sendActions(ControlEvent event) {
    if (!enabled) return;
    auto keep = shared_from_this();
    if (event == ControlEvent::TouchUpInside && action) {
        // Calls a copy, so the running function survives if the call reassigns `action`.
        auto run = action;
        run();
    }
    auto targets = targets_;
    for (auto& [e, target] : targets)
        if (e == event) target(*this);
}

bool Button::inside(const Touches& touches) const {
    return !touches.empty() && pointInside(touches.front().locationInView(*this));
}

void Button::touchesBegan(const Touches& touches) {
    // A touch that starts outside the button, or on a disabled one, is not tracked, so its later
    // moves and end are ignored.
    tracking_ = highlighted = enabled && inside(touches);
    if (tracking_) sendActions(ControlEvent::TouchDown);
}

void Button::touchesMoved(const Touches& touches) {
    if (tracking_) highlighted = enabled && inside(touches);
}

void Button::touchesEnded(const Touches& touches) {
    if (!tracking_) return;
    tracking_ = highlighted = false;
    if (inside(touches)) sendAction();
}

void Button::touchesCancelled(const Touches&) { tracking_ = highlighted = false; }

} // namespace ui
