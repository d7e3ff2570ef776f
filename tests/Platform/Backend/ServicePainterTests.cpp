// The services' full-screen panels as the window draws them and takes their keys: the rewarded
// video, the rating overlay, the store page and the review request card. While one is on
// screen, no key reaches the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/Services/RewardedVideoViewController.h"
#include "Platform/Services/StoreProductViewController.h"
#include "Platform/Services/StoreReview.h"
#include "Platform/UIKit/RatingOverlayView.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using svc::RewardedVideo;
using zmtest::pixelAt;
using zmtest::Rgba;

// Each test gets a fresh null-backend phone platform; SetUp resets the shared RewardedVideo, so a
// video left presented or rewarded by one test cannot leak into the next, and TearDown resets it
// again.
class ServicePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RewardedVideo::resetShared();
        // Only presses that fall through to the platform's onKey are recorded, so an empty `game`
        // at the end shows that the panel on screen took every key.
        platform().onKey = [this](const sk::KeyEvent& k) {
            if (k.down) game.push_back(k.name);
        };
    }
    void TearDown() override { RewardedVideo::resetShared(); }

    sk::Platform& platform() { return *app.platform; }
    // A full press is a down then an up with the same key and name, followed by one step so the
    // responder's reaction shows in the next screenshot.
    void press(sk::Key key, const std::string& name) {
        platform().dispatchKey({key, name, true, false});
        platform().dispatchKey({key, name, false, false});
        platform().view().step();
    }
    // Advances the view's clock and steps once, so timed things such as the video's length or the
    // store page's load delay can finish.
    void seconds(double s) {
        platform().view().advance(s);
        platform().view().step();
    }
    // Taken at scale 1, so pixel coordinates match the view points that frames like
    // closeButtonFrame are given in.
    fnd::Image screenshot() { return platform().view().screenshot(1); }

    zmtest::PlatformHarness app{backend::null::NullBackend().createPlatform(sk::DevicePreset::phone(), "panels")};
    std::vector<std::string> game;
};

TEST_F(ServicePainterTest, TheVideoPanelShowsItsCloseButtonAndTakesTheCloseKeyOnlyOnceRewarded) {
    RewardedVideo& video = RewardedVideo::shared();
    // Marks the video ready, so present puts the panel up at once.
    video.setReadyForTesting(true);
    video.present(app.root);
    platform().view().step();
    auto panel = video.panel();
    ASSERT_TRUE(panel);
    const sk::Rect close = panel->closeButtonFrame();
    const int cx = int(close.midX()), cy = int(close.midY());  // where the cross's strokes meet

    // Before the reward, the spot where the cross's strokes meet reads black within 4 per channel.
    EXPECT_TRUE(pixelAt(screenshot(), cx, cy).near({0, 0, 0, 255}, 4));
    // Both Escape and Return are ignored while the video plays: the panel stays presented.
    press(sk::Key::Escape, "Escape");
    press(sk::Key::Enter, "Return");
    EXPECT_EQ(app.root->presentedViewController(), panel);  // no reward yet

    // Half a second past the video's length, the close button is visible and drawn light, with red
    // above 200.
    seconds(RewardedVideo::kVideoSeconds + 0.5);
    ASSERT_TRUE(panel->closeButtonVisible());
    EXPECT_GT(pixelAt(screenshot(), cx, cy).r, 200);
    press(sk::Key::Escape, "Escape");
    EXPECT_FALSE(app.root->presentedViewController());
    EXPECT_NE(video.state(), RewardedVideo::State::Playing);
    // None of the five presses reached the game.
    EXPECT_TRUE(game.empty());
}

TEST_F(ServicePainterTest, TheRatingOverlayDrawsItsBoardAndHearsEveryKey) {
    // The overlay covers the root view's whole bounds, so its 0.7 black dims everything outside
    // the rating board, and (10, 10) reads red under 90.
    auto overlay = ui::RatingOverlayView::create(app.root->view()->bounds());
    overlay->backgroundColor = sk::Color::black().withAlpha(0.7f);
    auto rating = ui::View::create({40, 300, 370, 260});
    auto star = ui::Button::create({100, 100, 46, 46});
    star->focused = true;
    rating->addSubview(star);
    overlay->addSubview(rating);
    std::vector<std::string> heard;
    // Returning true claims the key; all three names must arrive in order and none reach the game.
    overlay->onKey = [&](const std::string& key) {
        heard.push_back(key);
        return true;
    };
    app.root->view()->addSubview(overlay);
    platform().view().step();

    const fnd::Image shot = screenshot();
    // (225, 320) lies inside the rating view's frame {40, 300, 370, 260}, where the board's light
    // face is drawn.
    EXPECT_TRUE(pixelAt(shot, 225, 320).near({255, 247, 230, 255}, 6));  // the board's face
    EXPECT_LT(pixelAt(shot, 10, 10).r, 90);                               // dimmed around it
    for (auto [key, name] : {std::pair{sk::Key::Right, "Right"}, {sk::Key::Enter, "Return"}, {sk::Key::Escape, "Escape"}})
        press(key, name);
    EXPECT_EQ(heard, (std::vector<std::string>{"Right", "Return", "Escape"}));
    EXPECT_TRUE(game.empty());
}

TEST_F(ServicePainterTest, TheStorePageMovesItsFocusWithKeysAndEscapeIsDone) {
    auto page = std::make_shared<svc::StoreProductViewController>();
    // The page is Loaded only once its load delay has passed; the extra 0.1 second covers that.
    page->loadProduct("1234567890", nullptr);
    app.root->presentViewController(page, false);
    seconds(svc::StoreProductViewController::kLoadSeconds + 0.1);
    EXPECT_EQ(page->state(), svc::StoreProductViewController::State::Loaded);
    // Focus starts on OpenWebPage, and one Tab moves it to Done.
    EXPECT_EQ(page->focusedButton(), svc::StoreProductViewController::Button::OpenWebPage);
    const auto card = page->layout().card;
    // 12 points in from the card's left edge at its middle height samples the card's own face.
    EXPECT_TRUE(pixelAt(screenshot(), int(card.minX() + 12), int(card.midY())).near({255, 247, 230, 255}, 6));
    press(sk::Key::Tab, "Tab");
    EXPECT_EQ(page->focusedButton(), svc::StoreProductViewController::Button::Done);
    press(sk::Key::Escape, "Escape");
    // A second after Escape, the page is no longer presented.
    seconds(1);
    EXPECT_FALSE(app.root->presentedViewController());
    EXPECT_TRUE(game.empty());
}

TEST_F(ServicePainterTest, TheReviewRequestCardShowsAtTheTopAndLeavesKeysToTheGame) {
    // A point 140 points left of centre and 60 below the top margin falls on the card; `before`
    // keeps what the game drew there first.
    const int x = int(app.root->view()->bounds().midX() - 140), y = int(svc::ReviewRequestView::kTopMargin + 60);
    platform().view().step();
    const Rgba before = pixelAt(screenshot(), x, y);
    svc::StoreReview::requestReview();
    platform().view().step();
    EXPECT_TRUE(pixelAt(screenshot(), x, y).near({242, 242, 244, 255}, 4));  // the light card
    // Unlike the other panels, the card lets keys through to the game.
    press(sk::Key::Other, "A");
    EXPECT_EQ(game, std::vector<std::string>{"A"});
    // Half a second past its showing time the card is gone and the pixel is back to what it was.
    seconds(svc::StoreReview::kShowSeconds + 0.5);
    EXPECT_EQ(pixelAt(screenshot(), x, y), before);
}

} // namespace
