// The scroll view's gesture: the drag threshold and the cancellation of the view's touch, the
// rubber band, paging, deceleration, animated offsets and the mirrored horizontal view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/UIKit/ScrollView.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using Log = std::vector<std::string>;

class RecordingScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    using ui::ScrollView::ScrollView;
    Log touches, events;
    void touchesBegan(const ui::Touches&) override { touches.push_back("began"); }
    void touchesMoved(const ui::Touches&) override { touches.push_back("moved"); }
    void touchesEnded(const ui::Touches&) override { touches.push_back("ended"); }
    void touchesCancelled(const ui::Touches&) override { touches.push_back("cancelled"); }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging+decelerate" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
};

// A 300 x 200 horizontal strip of three pages at the top-left of the screen.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.headless.present(sk::Scene::create({768, 1024}));
        ui.launch();
        view = std::make_shared<RecordingScrollView>(sk::Rect(0, 0, 300, 200));
        view->delegate = view;
        view->setContentSize({900, 200});
        ui.app->spriteView()->addSubview(view);
    }
    // A drag from `from` by dx, in frames of `perFrame` points, then released.
    void drag(sk::Point from, double dx, double perFrame) {
        ui.down(from);
        int steps = int(std::ceil(std::abs(dx) / perFrame));
        for (int i = 1; i <= steps; ++i) ui.move({from.x + dx * i / steps, from.y});
        ui.up({from.x + dx, from.y});
    }
    double offsetX() const { return view->contentOffset().x; }

    zmtest::UiHarness ui;
    std::shared_ptr<RecordingScrollView> view;
};

TEST_F(ScrollViewTest, SmallMovesStayTouchesAndADragCancelsTheTouchOnce) {
    ui.down({100, 100});
    ui.move({106, 100});
    ui.up({106, 100});
    EXPECT_EQ(view->touches, (Log{"began", "moved", "ended"}));
    EXPECT_EQ(offsetX(), 0);

    view->touches.clear();
    ui.down({200, 100});
    ui.move({195, 100});
    ui.move({185, 100});  // past the threshold: the drag starts here, without a jump
    EXPECT_EQ(offsetX(), 0);
    ui.move({135, 100});
    EXPECT_EQ(offsetX(), 50);
    ui.up({135, 100});
    EXPECT_EQ(view->touches, (Log{"began", "moved", "cancelled"}));
    EXPECT_EQ(view->events.front(), "willBeginDragging");
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNearestPageAndAFlickTurnsIt) {
    view->pagingEnabled = true;
    drag({250, 100}, -110, 4);  // slowly, past half a page: 100 points scrolled
    ui.step(30);
    EXPECT_EQ(offsetX(), 0);

    drag({290, 100}, -200, 4);  // slowly, 190 points: more than half
    ui.step(30);
    EXPECT_EQ(offsetX(), 300);
    EXPECT_EQ(view->events.back(), "didEndDecelerating");

    drag({150, 100}, -80, 40);  // a flick of 70 points turns the page
    ui.step(30);
    EXPECT_EQ(offsetX(), 600);

    drag({290, 100}, -280, 140);  // the last page stays the last
    ui.step(30);
    EXPECT_EQ(offsetX(), 600);

    view->setContentOffset({0, 0});
    drag({290, 100}, -280, 70);  // a long fast drag moves one page only
    ui.step(30);
    EXPECT_EQ(offsetX(), 300);
}

TEST_F(ScrollViewTest, ReleasedContentDeceleratesWithinItsSize) {
    drag({280, 100}, -90, 30);
    double atRelease = offsetX();
    EXPECT_EQ(view->events.back(), "didEndDragging+decelerate");
    ui.step(5);
    EXPECT_GT(offsetX(), atRelease);  // it keeps going
    ui.step(180);
    EXPECT_EQ(offsetX(), 600);  // a fast flick stops at the end of the content
    EXPECT_EQ(view->events.back(), "didEndDecelerating");
    EXPECT_EQ(std::count(view->events.begin(), view->events.end(), "didEndDecelerating"), 1);
}

TEST_F(ScrollViewTest, PullingPastAnEdgeStretchesAndSpringsBack) {
    ui.down({50, 100});
    ui.move({62, 100});
    ui.move({162, 100});  // 100 points beyond the left edge
    EXPECT_LT(offsetX(), 0);
    EXPECT_GT(offsetX(), -100);
    ui.up({162, 100});
    ui.step(30);
    EXPECT_EQ(offsetX(), 0);

    view->bounces = false;
    drag({50, 100}, 150, 10);
    EXPECT_EQ(offsetX(), 0);
}

TEST_F(ScrollViewTest, OnlyAxesWithMoreContentThanViewScroll) {
    ui.down({100, 100});
    ui.move({100, 150});  // vertical: the content is exactly as high as the view
    ui.up({100, 150});
    EXPECT_EQ(view->touches, (Log{"began", "moved", "ended"}));
    EXPECT_EQ(view->contentOffset(), sk::Point(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetsEaseAndReportTheirEnd) {
    view->setContentOffset({300, 0}, true);
    ui.step(3);
    EXPECT_GT(offsetX(), 0);
    EXPECT_LT(offsetX(), 300);
    ui.step(30);
    EXPECT_EQ(offsetX(), 300);
    EXPECT_EQ(view->events, (Log{"didEndScrollingAnimation"}));

    view->setContentOffset({600, 0}, true);
    ui.step(2);
    view->setContentOffset({0, 0});  // an offset set at once stops the animation
    ui.step(30);
    EXPECT_EQ(offsetX(), 0);
    EXPECT_EQ(view->events.size(), 1u);
}

TEST_F(ScrollViewTest, AMirroredViewScrollsForwardWithTheFingerMovingRight) {
    view->setTransform({-1, 0, 0, 1, 0, 0});
    ui.down({50, 100});
    ui.move({62, 100});
    ui.move({112, 100});
    EXPECT_DOUBLE_EQ(offsetX(), 50);
    ui.up({112, 100});
}

} // namespace
