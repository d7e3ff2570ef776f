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

void Button::sendAction() {
    if (!enabled || !action) return;
    auto keep = shared_from_this();  // the action may remove the button
    auto run = action;
    run();
}

void Button::touchesBegan(const Touches& touches) {
    highlighted = enabled && !touches.empty() && pointInside(touches.front().locationInView(*this));
}

void Button::touchesMoved(const Touches& touches) {
    highlighted = enabled && !touches.empty() && pointInside(touches.front().locationInView(*this));
}

void Button::touchesEnded(const Touches& touches) {
    const bool inside = !touches.empty() && pointInside(touches.front().locationInView(*this));
    highlighted = false;
    if (inside) sendAction();
}

void Button::touchesCancelled(const Touches&) { highlighted = false; }

} // namespace ui
