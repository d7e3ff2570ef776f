/*
 * Implements the view tree: position as a centre in the superview, own bounds, and a
 * translation-free transform; parent and child links; point conversion through the chain to the
 * root; hit-testing and touch dispatch. Children are held by shared pointers while each keeps a
 * raw pointer to its parent, so the destructor and removeFromSuperview keep both sides in step.
 */
#include "Platform/UIKit/View.h"

#include <algorithm>

#include "Platform/UIKit/Window.h"

namespace ui {

sk::Point Touch::locationInView(const View& view) const { return view.convertPointFromView(location, nullptr); }

sk::Point Touch::previousLocationInView(const View& view) const {
    return view.convertPointFromView(previousLocation, nullptr);
}

sk::Touches sceneTouches(const Touches& touches) {
    sk::Touches out;
    out.reserve(touches.size());
    for (const Touch& t : touches) out.push_back(t.sceneTouch);
    return out;
}

View::View() = default;

View::View(sk::Rect frame) { setFrame(frame); }

View::~View() {
    // Children held elsewhere outlive the parent; clearing the back pointer stops them reaching a
    // destroyed view.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

namespace {
// The linear part of a view transform applied to a vector.
sk::Point applyLinear(const sk::Transform& t, sk::Point v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }
} // namespace

sk::Rect View::frame() const {
    // The bounds rectangle centred on the origin is mapped by the transform moved to the centre:
    // identity transform, bounds 100×40, centre (60, 30) give (10, 10, 100, 40).
    sk::Transform t = transform_;
    t.tx = center_.x;
    t.ty = center_.y;
    double w = bounds_.width(), h = bounds_.height();
    return t.applyToRect(sk::Rect(-w / 2, -h / 2, w, h));
}

void View::setFrame(sk::Rect frame) {
    // Only the size is taken; the bounds origin, which scrolling moves, stays as it was.
    bounds_.size = frame.size;
    center_ = frame.center();
    layoutSubviews();
}

void View::setBounds(sk::Rect bounds) {
    // Layout runs only on a size change, so moving the origin to scroll does not lay out again.
    bool resized = bounds.size != bounds_.size;
    bounds_ = bounds;
    if (resized) layoutSubviews();
}

void View::setTransform(sk::Transform transform) {
    transform.tx = transform.ty = 0;
    transform_ = transform;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
    // Refuses null, the view itself and any of its ancestors, any of which would make a cycle.
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    if (view->superview_) view->removeFromSuperview();
    view->superview_ = this;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), std::move(view));
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    auto self = shared_from_this();  // the parent may hold the last reference
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    superview_ = nullptr;
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Rotating moves the view to the end, the frontmost place that hitTest tries first, keeping
    // the others' order.
    std::rotate(it, it + 1, subviews_.end());
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
    if (tag == wanted) return shared_from_this();
    for (auto& sub : std::vector<ViewPtr>(subviews_))
        if (auto found = sub->viewWithTag(wanted)) return found;
    return nullptr;
}

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == &ancestor) return true;
    return false;
}

sk::Point View::convertPointFromSuperview(sk::Point p) const {
    // Takes the offset from the centre, undoes the transform's linear part, then shifts by the
    // bounds centre, so a scrolled bounds origin moves the result too.
    sk::Point local = applyLinear(transform_.inverted(), p - center_);
    return local + bounds_.center();
}

sk::Point View::convertPointToSuperview(sk::Point p) const {
    return applyLinear(transform_, p - bounds_.center()) + center_;
}

sk::Point View::convertPointToView(sk::Point p, const View* other) const {
    // Up to the root (window coordinates), then down to the other view.
    for (const View* v = this; v->superview_; v = v->superview_) p = v->convertPointToSuperview(p);
    return other ? other->convertPointFromView(p, nullptr) : p;
}

sk::Point View::convertPointFromView(sk::Point p, const View* other) const {
    if (other) p = other->convertPointToView(p, nullptr);
    std::vector<const View*> chain;
    // The ancestors below the root, converted from the root down; the root is left out as its
    // coordinates are the starting ones.
    for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertPointFromSuperview(p);
    return p;
}

bool View::pointInside(sk::Point p) const { return bounds_.contains(p); }

std::shared_ptr<View> View::hitTest(sk::Point p) {
    // A view with alpha under 0.01 counts as taking no touches.
    if (hidden || !userInteractionEnabled || alpha < 0.01 || !pointInside(p)) return nullptr;
    // A copy, so an override that changes the subviews cannot break the loop; the last subview is
    // frontmost and is tried first.
    auto subs = subviews_;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->convertPointFromSuperview(p))) return hit;
    return shared_from_this();
}

void View::touchesBegan(const Touches&) {}
void View::touchesMoved(const Touches&) {}
void View::touchesEnded(const Touches&) {}
void View::touchesCancelled(const Touches&) {}

void View::deliverTouch(TouchPhase phase, const Touches& touches) {
    switch (phase) {
        case TouchPhase::Began: touchesBegan(touches); break;
        case TouchPhase::Moved: touchesMoved(touches); break;
        case TouchPhase::Ended: touchesEnded(touches); break;
        case TouchPhase::Cancelled: touchesCancelled(touches); break;
    }
}

} // namespace ui
