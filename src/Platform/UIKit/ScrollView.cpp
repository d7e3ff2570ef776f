/*
 * Scrolls by moving the bounds origin, which serves as the content offset. deliverTouch follows
 * the first touch: it passes the touch to the view's own handlers until a move passes
 * kDragThreshold on a scrollable axis, then cancels them and drags the offset, with a rubber band
 * past the edges. On release, endDrag estimates a velocity from recent samples, picks a target (a
 * page, or a deceleration distance), lets the delegate change it and animates there. Ticks run on
 * the main dispatch queue, and animation_.generation makes queued ticks of a stopped or replaced
 * animation do nothing.
 */
#include "Platform/UIKit/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Dispatch.h"

namespace ui {

namespace {

constexpr double kVelocityWindow = 0.1;   // seconds of samples the release velocity looks at
constexpr double kMinDeceleration = 0.15, kMaxDeceleration = 2.0;  // seconds
constexpr double kRubberBand = 0.55;
constexpr double kTickDelay = 0.001;  // seconds

double now() { return fnd::DispatchQueue::main().now(); }

double easeOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Cubic ease-out: t = 0.5 gives 0.875, and its slope at 0 is 3.
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// How far content pulled `excess` points beyond an edge moves, for a view `dimension` long.
double band(double excess, double dimension) {
    if (dimension <= 0) return 0;
    double sign = excess < 0 ? -1 : 1;
    double x = std::abs(excess);
    // The moved distance nears `dimension` but never reaches it. An excess of 100 in a view 400
    // long gives (1 - 1/1.1375) * 400, about 48 points.
    return sign * (1 - 1 / (x * kRubberBand / dimension + 1)) * dimension;
}

} // namespace

ScrollView::ScrollView(sk::Rect frame) : View(frame) {}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(sk::Size size) { contentSize_ = size; }

sk::Point ScrollView::maxContentOffset() const {
    // The maximum is never negative, so content shorter than the view allows an offset of 0 only.
    return {std::max(0.0, contentSize_.width - bounds().width()), std::max(0.0, contentSize_.height - bounds().height())};
}

sk::Point ScrollView::clampOffset(sk::Point o) const {
    sk::Point m = maxContentOffset();
    return {std::clamp(o.x, 0.0, m.x), std::clamp(o.y, 0.0, m.y)};
}

// alwaysBounce lets content that fits still be dragged and bounce.
bool ScrollView::canScrollX() const { return contentSize_.width > bounds().width() || alwaysBounceHorizontal; }
bool ScrollView::canScrollY() const { return contentSize_.height > bounds().height() || alwaysBounceVertical; }

void ScrollView::applyOffset(sk::Point offset) {
    sk::Rect b = bounds();
    // An unchanged offset neither sets the bounds nor reports didScroll.
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void ScrollView::setContentOffset(sk::Point offset) {
    // Setting the offset directly ends any running animation, a deceleration included.
    stopAnimation();
    applyOffset(offset);
}

void ScrollView::setContentOffset(sk::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopAnimation();
    startAnimation(offset, kAnimationDuration, false);
}

void ScrollView::scrollToTop() {
    if (!scrollsToTop) return;
    bool allowed = true;
    // The delegate can refuse. With scrollsToTop off, nothing is asked at all.
    tellDelegate([&](ScrollViewDelegate& d) { allowed = d.scrollViewShouldScrollToTop(*this); });
    if (!allowed) return;
    setContentOffset({contentOffset().x, 0});
    tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidScrollToTop(*this); });
}

sk::Point ScrollView::localDelta(sk::Point from, sk::Point to) const {
    sk::Point d = to - from;
    // The inverse transform maps the finger's window movement onto the view's axes. Translation
    // plays no part because only a difference is mapped.
    sk::Transform inv = transform().inverted();
    return {inv.a * d.x + inv.c * d.y, inv.b * d.x + inv.d * d.y};
}

sk::Point ScrollView::rubberBand(sk::Point o) const {
    sk::Point m = maxContentOffset();
    auto axis = [&](double v, double hi, double dim) {
        // Past an edge, bounces gives a damped overshoot; without it the offset stays at the edge.
        if (v < 0) return bounces ? band(v, dim) : 0.0;
        if (v > hi) return bounces ? hi + band(v - hi, dim) : hi;
        return v;
    };
    return {axis(o.x, m.x, bounds().width()), axis(o.y, m.y, bounds().height())};
}

sk::Point ScrollView::releaseVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    const Sample* first = &samples_.front();
    // Takes the oldest sample within kVelocityWindow of the last one. With samples at 0, 0.05,
    // 0.12 and 0.2 s, it uses 0.12 and 0.2. The last sample always qualifies, so when it is the
    // only one, dt is 0 and the velocity is zero.
    for (const Sample& s : samples_)
        if (last.time - s.time <= kVelocityWindow) {
            first = &s;
            break;
        }
    double dt = last.time - first->time;
    if (dt <= 1e-9) return {};
    // The content moves against the finger.
    sk::Point finger = (last.location - first->location) / dt;
    // An axis that cannot scroll gets no velocity.
    return {canScrollX() ? -finger.x : 0, canScrollY() ? -finger.y : 0};
}

sk::Point ScrollView::targetAfterRelease(sk::Point v) const {
    sk::Point offset = contentOffset();
    if (pagingEnabled) {
        // Rounds to the nearest page, or goes to the next or previous page on a flick faster than
        // kPageFlickVelocity, never more than one page from where the drag started. With size 300,
        // a start at 0 and a position of 120, a flick gives floor(0.4) + 1 = page 1 (offset 300),
        // and no flick gives page 0.
        auto page = [&](double pos, double start, double speed, double size, double hi) {
            if (size <= 0) return std::clamp(pos, 0.0, hi);
            double startPage = std::round(start / size);
            double p = std::round(pos / size);
            if (speed > kPageFlickVelocity) p = std::floor(pos / size) + 1;
            if (speed < -kPageFlickVelocity) p = std::ceil(pos / size) - 1;
            p = std::clamp(p, startPage - 1, startPage + 1);
            // The epsilon keeps exact multiples whole: hi 600 with size 300 gives page 2. Hi 650
            // gives page 3, and the min below then lands on 650.
            double lastPage = std::ceil(hi / size - 1e-9);
            p = std::clamp(p, 0.0, std::max(0.0, lastPage));
            return std::min(p * size, hi);
        };
        sk::Point m = maxContentOffset();
        return {page(offset.x, dragStartOffset_.x, v.x, bounds().width(), m.x),
                page(offset.y, dragStartOffset_.y, v.y, bounds().height(), m.y)};
    }
    // Distance covered while the speed decays by decelerationRate per millisecond.
    double rate = std::clamp(decelerationRate, 0.0, 0.9999);
    // With a rate of 0.998, reach is 0.499 s, so 1000 points/s travels about 499 points. The clamp
    // keeps the divisor from reaching zero.
    double reach = rate / (1 - rate) / 1000;
    return clampOffset(offset + v * reach);
}

void ScrollView::deliverTouch(TouchPhase phase, const Touches& touches) {
    if (touches.empty()) return;
    const Touch& touch = touches.front();
    switch (phase) {
        case TouchPhase::Began:
            // A new touch stops any animation, so touching the content halts a fling.
            stopAnimation();
            tracking_ = true;
            dragging_ = false;
            touchStart_ = touch.location;
            offsetStart_ = contentOffset();
            samples_.clear();
            samples_.push_back({touch.timestamp, localDelta({}, touch.location)});
            touchesBegan(touches);
            break;
        case TouchPhase::Moved: {
            if (!tracking_) {
                touchesMoved(touches);
                break;
            }
            samples_.push_back({touch.timestamp, localDelta({}, touch.location)});
            sk::Point d = localDelta(touchStart_, touch.location);
            if (!dragging_) {
                bool far = (canScrollX() && std::abs(d.x) > kDragThreshold) ||
                           (canScrollY() && std::abs(d.y) > kDragThreshold);
                // With scrolling disabled every move goes to the view's own touchesMoved.
                if (!scrollEnabled || !far) {
                    touchesMoved(touches);
                    break;
                }
                dragging_ = true;
                // The drag takes the touch over from here, without a jump.
                touchStart_ = touch.location;
                offsetStart_ = dragStartOffset_ = contentOffset();
                // Once the drag takes over, the view's own touch handling is cancelled.
                touchesCancelled(touches);
                tellDelegate([this](ScrollViewDelegate& del) { del.scrollViewWillBeginDragging(*this); });
                break;
            }
            // Content moves against the finger: a finger 50 points down lowers the offset by 50,
            // before the rubber band.
            sk::Point wanted = offsetStart_ - sk::Point(canScrollX() ? d.x : 0, canScrollY() ? d.y : 0);
            applyOffset(rubberBand(wanted));
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            tracking_ = false;
            if (dragging_) {
                // Only Ended adds the last position; a cancelled drag still ends with momentum
                // from the samples it has.
                if (phase == TouchPhase::Ended) samples_.push_back({touch.timestamp, localDelta({}, touch.location)});
                endDrag(touches);
            } else if (phase == TouchPhase::Ended) {
                touchesEnded(touches);
            } else {
                touchesCancelled(touches);
            }
            break;
    }
}

void ScrollView::endDrag(const Touches&) {
    dragging_ = false;
    sk::Point velocity = releaseVelocity();
    sk::Point target = targetAfterRelease(velocity);
    tellDelegate([&](ScrollViewDelegate& d) { d.scrollViewWillEndDragging(*this, velocity, target); });
    // The delegate may return a target out of range, so it is clamped after the call.
    target = clampOffset(target);
    // No movement left means no animation and no didEndDecelerating.
    const bool decelerate = target != contentOffset();
    tellDelegate([&](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, decelerate); });
    if (!decelerate) return;
    tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(*this); });
    double duration = kAnimationDuration;
    double speed = velocity.length();
    if (!pagingEnabled && speed > 1) {
        double distance = (target - contentOffset()).length();
        // An ease-out that starts at the release speed.
        duration = std::clamp(3 * distance / speed, kMinDeceleration, kMaxDeceleration);
    }
    startAnimation(target, duration, true);
}

void ScrollView::startAnimation(sk::Point to, double duration, bool decelerating) {
    animation_.active = true;
    animation_.decelerating = decelerating;
    animation_.from = contentOffset();
    animation_.to = to;
    animation_.start = now();
    // The floor keeps the division in tick away from zero.
    animation_.duration = std::max(duration, 1e-6);
    // Bumping the generation makes ticks queued for an earlier animation do nothing.
    ++animation_.generation;
    scheduleTick();
}

void ScrollView::stopAnimation() {
    animation_.active = false;
    ++animation_.generation;
}

void ScrollView::scheduleTick() {
    std::weak_ptr<View> weak = weak_from_this();
    uint64_t generation = animation_.generation;
    // Due just after now, so that it runs in the next frame's drain, not again in this one.
    fnd::DispatchQueue::main().asyncAfter(kTickDelay, [weak, generation] {
        // A tick for a view already destroyed, or for a stopped or replaced animation, is dropped.
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (self && self->animation_.active && self->animation_.generation == generation) self->tick();
    });
}

void ScrollView::tick() {
    double t = (now() - animation_.start) / animation_.duration;
    sk::Point p = animation_.from + (animation_.to - animation_.from) * easeOut(t);
    // Snaps to the target exactly once the duration has passed.
    if (t >= 1) p = animation_.to;
    uint64_t generation = animation_.generation;
    applyOffset(p);
    // applyOffset reports didScroll, and the delegate may stop or start an animation there, so the
    // state is checked again.
    if (!animation_.active || animation_.generation != generation) return;  // stopped or replaced meanwhile
    if (t < 1) {
        scheduleTick();
        return;
    }
    bool decelerating = animation_.decelerating;
    // Cleared before the end callback, so the delegate sees no animation running and may start
    // another.
    animation_.active = false;
    if (decelerating) tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
    else tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*this); });
}

} // namespace ui
