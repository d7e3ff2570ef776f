#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/View.h"

namespace ui {

class ScrollView;

// What a scroll view reports. Every method has a default that does nothing (or answers as a
// delegate without the method would).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // velocity: of the content offset, points per second; the delegate may move the target.
    virtual void scrollViewWillEndDragging(ScrollView&, sk::Point /*velocity*/, sk::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual ViewPtr viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
    virtual void scrollViewDidChangeAdjustedContentInset(ScrollView&) {}
};

enum class ScrollIndicatorStyle { Default, Black, White };

// A view whose bounds origin (the content offset) the finger moves over a content size.
//
// A touch-down goes to the view's touch handlers. Once the finger has moved more than
// kDragThreshold points along an axis that can scroll, the touch becomes a drag: the view's
// touch is cancelled (touchesCancelled) and the rest of it moves the content, pulled back with
// a rubber band beyond the edges when `bounces`. On release the content decelerates to where
// the release velocity carries it (kept inside the content), or, with paging, settles on the
// nearest page (at most one page from where the drag started; a flick turns the page).
// Animations advance on the main queue, one step a frame.
class ScrollView : public View {
public:
    static constexpr double kDragThreshold = 10;        // points
    static constexpr double kPageFlickVelocity = 250;   // points per second
    static constexpr double kAnimationDuration = 0.3;   // paging, bounce-back, animated offsets

    explicit ScrollView(sk::Rect frame);
    ~ScrollView() override;

    std::weak_ptr<ScrollViewDelegate> delegate;

    sk::Size contentSize() const { return contentSize_; }
    void setContentSize(sk::Size size);
    sk::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(sk::Point offset);  // at once; stops a running animation
    void setContentOffset(sk::Point offset, bool animated);
    // The offsets the content settles within: 0 ... content size - bounds size.
    sk::Point maxContentOffset() const;

    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceHorizontal = false;
    bool alwaysBounceVertical = false;
    bool scrollEnabled = true;
    bool scrollsToTop = true;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    ScrollIndicatorStyle indicatorStyle = ScrollIndicatorStyle::Default;
    double decelerationRate = 0.998;  // share of the speed kept per millisecond

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return animation_.active && animation_.decelerating; }
    bool isAnimating() const { return animation_.active; }

    // Scrolls to the top when scrollsToTop and the delegate agree (a tap on the status bar).
    void scrollToTop();

    void deliverTouch(TouchPhase phase, const Touches& touches) override;
    std::string className() const override { return "UIScrollView"; }

protected:
    // Calls f with the delegate, if there is one.
    template <class F>
    void tellDelegate(F&& f) {
        if (auto d = delegate.lock()) f(*d);
    }

private:
    struct Animation {
        bool active = false;
        bool decelerating = false;  // after a drag; else a scrolling animation
        sk::Point from, to;
        double start = 0, duration = 0;
        uint64_t generation = 0;
    };
    struct Sample {
        double time;
        sk::Point location;  // own coordinates without the offset
    };

    bool canScrollX() const;
    bool canScrollY() const;
    sk::Point localDelta(sk::Point windowFrom, sk::Point windowTo) const;
    sk::Point rubberBand(sk::Point offset) const;
    sk::Point clampOffset(sk::Point offset) const;
    sk::Point releaseVelocity() const;
    sk::Point targetAfterRelease(sk::Point velocity) const;
    void applyOffset(sk::Point offset);
    void endDrag(const Touches& touches);
    void startAnimation(sk::Point to, double duration, bool decelerating);
    void stopAnimation();
    void scheduleTick();
    void tick();

    sk::Size contentSize_;
    bool tracking_ = false;
    bool dragging_ = false;
    sk::Point touchStart_;   // window points where the touch (or the drag) began
    sk::Point offsetStart_;  // content offset then
    sk::Point dragStartOffset_;
    std::vector<Sample> samples_;
    Animation animation_;
};

} // namespace ui
