// Banners: one at a time, sliding in and out, each completion after its banner has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/GameKit/GameKitFixture.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using zmtest::GameKitTest;
using Banner = gk::NotificationBanner;
using NotificationBannerTest = GameKitTest;

// Three banners are queued: the first shows at once and two wait. Visibility is 0.5 halfway
// through the slide-in, 1 at one second and 0 at kTotalSeconds. The first completion runs only
// once a full kTotalSeconds has passed, then the second banner shows; after two more periods plus
// a margin, both completions have run, the third banner has none, and three banner events were
// logged.
TEST_F(NotificationBannerTest, BannersTakeTurnsAndCompleteWhenGone) {
    std::vector<std::string> done;
    Banner::showBannerWithTitle("One", "first", [&] { done.push_back("one"); });
    Banner::showBannerWithTitle("Two", "second", [&] { done.push_back("two"); });
    Banner::showBannerWithTitle("Three", "third");
    ASSERT_TRUE(Banner::current());
    EXPECT_EQ(Banner::current()->title, "One");
    EXPECT_EQ(Banner::waitingCount(), 2u);

    const double start = Banner::current()->startTime;
    EXPECT_DOUBLE_EQ(Banner::current()->visibility(start + Banner::kSlideSeconds / 2), 0.5);
    EXPECT_DOUBLE_EQ(Banner::current()->visibility(start + 1), 1);
    EXPECT_DOUBLE_EQ(Banner::current()->visibility(start + Banner::kTotalSeconds), 0);

    run(Banner::kTotalSeconds - 0.1);
    EXPECT_TRUE(done.empty());
    run(0.1);
    EXPECT_EQ(done, std::vector<std::string>{"one"});
    ASSERT_TRUE(Banner::current());
    EXPECT_EQ(Banner::current()->title, "Two");
    run(Banner::kTotalSeconds * 2 + 0.1);
    EXPECT_EQ(done, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(Banner::current());
    EXPECT_EQ(events.texts("banner").size(), 3u);
}

} // namespace

namespace {

// The banner view is added last among the window's subviews, ignores touches, takes frameOn of the
// 450 by 800 window and stays within its width.
TEST_F(NotificationBannerTest, TheBannerIsAViewOnTopOfTheWindowThatTakesNoTouches) {
    zmtest::UiHarness ui;
    ui.launch();
    auto window = ui.app->window();
    Banner::showBannerWithTitle("Title", "Message");
    auto view = std::dynamic_pointer_cast<gk::NotificationBannerView>(window->subviews().back());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title(), "Title");
    EXPECT_FALSE(view->userInteractionEnabled);
    EXPECT_EQ(view->frame(), gk::NotificationBannerView::frameOn({450, 800}));
    EXPECT_LE(view->frame().maxX(), 450);
    // kTotalSeconds of frames at 60 per second, plus two, is enough for the view to be taken off
    // the window.
    ui.step(int(Banner::kTotalSeconds * 60) + 2);
    EXPECT_EQ(view->superview(), nullptr);
}

} // namespace
