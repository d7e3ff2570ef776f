// The scroll view facade: units on the device presets and phone sizes, one shared view.
#include <gtest/gtest.h>

#include "Platform/Services/Device.h"
#include "SMSDK/SMScrollView.h"

namespace {

// visible is the scene size shown and s the points per scene unit. For 375 x 812 the design height
// 1248 gives s = max(375 / 768, 812 / 1248) = 0.6506. That makes the frame 576 * s = 374.77 by 480
// * s = 312.31. The centre y is 812 / 2 + 15 * s = 415.76: scene y up maps to point y down from
// the screen's middle.
struct ScreenCase {
    sk::Size screen;
    bool phone;
    double designHeight;
    sk::Size visible;
    double s;
    sk::Size frame;   // of a 576 x 480 view, points
    sk::Point centre; // of a view at (0, -15)
};

class SMScrollViewUnits : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The shared view and the device settings outlive a single facade, so both are reset after
    // each case.
    void TearDown() override {
        SMScrollView::destroySharedScrollView();
        svc::Device::reset();
    }
};

TEST_P(SMScrollViewUnits, SceneUnitsMapToPointsByTheAspectFillScale) {
    const ScreenCase& c = GetParam();
    svc::Device::current().screenSize = c.screen;
    svc::Device::current().idiom = c.phone ? svc::UserInterfaceIdiom::Phone : svc::UserInterfaceIdiom::Pad;
    EXPECT_EQ(SMScrollView::designSize(), sk::Size(768, c.designHeight));
    EXPECT_NEAR(SMScrollView::visibleSceneSize().width, c.visible.width, 0.01);
    EXPECT_NEAR(SMScrollView::visibleSceneSize().height, c.visible.height, 0.01);
    EXPECT_NEAR(SMScrollView::pointsPerSceneUnit(), c.s, 0.0001);

    SMScrollView facade(true, 0, -15, 576, 480);
    auto view = SMScrollView::sharedScrollView();
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->frame().width(), c.frame.width, 0.01);
    EXPECT_NEAR(view->frame().height(), c.frame.height, 0.01);
    EXPECT_NEAR(view->center().x, c.centre.x, 0.01);
    EXPECT_NEAR(view->center().y, c.centre.y, 0.01);
    EXPECT_EQ(facade.position(), sk::Point(0, -15));
    const double s = SMScrollView::pointsPerSceneUnit();
    // screenToSceneUnits divides by s, so s * 20 points come back as 20 scene units.
    EXPECT_NEAR(SMScrollView::screenToSceneUnits(s * 10, s * 20).height, 20, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SMScrollView, SMScrollViewUnits,
    ::testing::Values(ScreenCase{{375, 812}, true, 1248, {576.35, 1248}, 0.6506, {374.77, 312.31}, {187.5, 415.76}},
                      ScreenCase{{375, 667}, true, 1248, {701.65, 1248}, 0.5345, {307.85, 256.54}, {187.5, 341.52}},
                      ScreenCase{{414, 736}, true, 1024, {576, 1024}, 0.71875, {414, 345}, {207, 378.78}},
                      ScreenCase{{320, 568}, true, 1024, {576.9, 1024}, 0.5547, {319.5, 266.25}, {160, 292.32}},
                      ScreenCase{{768, 1024}, false, 1024, {768, 1024}, 1, {576, 480}, {384, 527}},
                      // The device presets.
                      ScreenCase{{450, 800}, true, 1024, {576, 1024}, 0.78125, {450, 375}, {225, 411.72}},
                      ScreenCase{{414, 896}, true, 1248, {576.64, 1248}, 0.71795, {413.54, 344.62}, {207, 458.77}},
                      ScreenCase{{768, 1024}, true, 1024, {768, 1024}, 1, {576, 480}, {384, 527}}));

// Only the first facade shapes the shared view. The second, built with false, leaves its frame and
// horizontal direction alone and reports a zero position.
TEST(SMScrollView, LaterFacadesLeaveTheSharedViewAloneUntilSetFrame) {
    svc::Device::reset();
    SMScrollView first(true, 0, -15, 576, 480);
    auto view = SMScrollView::sharedScrollView();
    sk::Rect frame = view->frame();
    SMScrollView second(false, 100, 100, 100, 100);
    EXPECT_EQ(SMScrollView::sharedScrollView(), view);
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(second.position(), sk::Point());
    EXPECT_EQ(view->scrollDirection, ScrollDirection::horizontal);

    // On the reset 450 x 800 preset, 200 scene units * 0.78125 = 156.25 points. A zero position
    // centres the view at (225, 400), the screen's middle.
    second.setFrame(200, 100, 0, 0);
    EXPECT_NEAR(view->frame().width(), 200 * 0.78125, 1e-9);
    EXPECT_EQ(view->center(), sk::Point(225, 400));

    // Content size and offset are scaled the same way: 1152 * 0.78125 = 900 and 576 * 0.78125 =
    // 450.
    SMScrollView::setContentSize(1152, 480);
    SMScrollView::setContentOffset(false, 576, 0);
    EXPECT_NEAR(view->contentSize().width, 900, 1e-9);
    EXPECT_NEAR(view->contentOffset().x, 450, 1e-9);
    SMScrollView::destroySharedScrollView();
    SMScrollView::setContentOffset(false, 1, 1);  // no view: nothing
    EXPECT_FALSE(SMScrollView::sharedScrollView());
}

} // namespace
