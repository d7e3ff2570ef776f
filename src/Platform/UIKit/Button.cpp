/*
 * Implements a touch-driven button and an image view that ignores touches. A touch that begins
 * while the button is enabled sets tracking and highlight and sends touch-down. Moves set the
 * highlight by whether the first touch lies in the bounds. Ending clears both and sends
 * touch-up-inside only when the button is still enabled and the touch is inside. Images are kept
 * per state and fall back to the normal image, and actions are stored as event and action pairs
 * that run in the order they were added.
 */
#include "Platform/UIKit/Button.h"

#include <utility>

namespace ui {

Button::Button() = default;

Button::Button(sk::Rect frame) : View(frame) {}

void Button::setImage(sk::TexturePtr image, ControlState state) {
    // A null image removes the state's entry, so imageForState then falls back to the normal
    // image.
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
}

sk::TexturePtr Button::imageForState(ControlState state) const {
    if (auto it = images_.find(state); it != images_.end()) return it->second;
    if (auto it = images_.find(ControlState::Normal); it != images_.end()) return it->second;
    return nullptr;
}

void Button::addTarget(Action action, ControlEvent event) {
    if (action) targets_.emplace_back(event, std::move(action));
}

bool Button::hasTargets(ControlEvent event) const {
    for (const auto& [e, action] : targets_)
        if (e == event) return true;
    return false;
}

void Button::sendActions(ControlEvent event) {
    auto self = std::static_pointer_cast<Button>(shared_from_this());  // an action may remove the button
    // Walks a copy, so an action that adds or clears targets cannot invalidate the loop.
    auto targets = targets_;
    for (auto& [e, action] : targets)
        if (e == event) action(*this);
}

bool Button::inside(const Touches& touches) const {
    // Only the first touch counts, and an empty list is never inside.
    return !touches.empty() && bounds().contains(touches.front().locationInView(*this));
}

void Button::touchesBegan(const Touches&) {
    if (!enabled) return;
    tracking_ = highlighted_ = true;
    sendActions(ControlEvent::TouchDown);
}

void Button::touchesMoved(const Touches& touches) {
    if (tracking_) highlighted_ = inside(touches);
}

void Button::touchesEnded(const Touches& touches) {
    if (!tracking_) return;
    tracking_ = highlighted_ = false;
    if (enabled && inside(touches)) sendActions(ControlEvent::TouchUpInside);
}

void Button::touchesCancelled(const Touches&) { tracking_ = highlighted_ = false; }

ImageView::ImageView() { userInteractionEnabled = false; }

ImageView::ImageView(sk::Rect frame, sk::TexturePtr image) : View(frame), image(std::move(image)) {
    userInteractionEnabled = false;
}

} // namespace ui
