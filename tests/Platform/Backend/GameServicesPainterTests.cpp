// The game services screens as the player sees them: drawn over the game in screenshots on
// every device, keys kept from the game while a screen is up, the banner at the top, and the
// window taking a click on the screen's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libs/GCHub.h"
#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"
#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Backend/SdlEvents.h"
#include "Platform/GameKit/GameKitFixture.h"
#include "Platform/Services/Reachability.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using zmtest::GameKitTest;
using zmtest::pixelAt;
using zmtest::Rgba;
using Screen = gk::GameCenterViewController;

// Expected colour of a screen's panel face, always compared with a tolerance of 6 per channel.
const Rgba kPanelFace{255, 247, 230, 255};
// Matches the sprite in gameScene, so a pixel near this colour means nothing is drawn over the
// game at that point.
const Rgba kGame{40, 120, 200, 255};

// One 768x1024 sprite fills the whole scene, so any uncovered pixel of the game reads as kGame.
sk::ScenePtr gameScene() {
    auto scene = sk::Scene::create({768, 1024});
    scene->addChild(sk::SpriteNode::withColor(sk::Color::rgb255(40, 120, 200), {768, 1024}));
    return scene;
}

// Boards with a handful of players and the achievements in progress.
class GameServicesScreenTest : public GameKitTest {
protected:
    void SetUp() override {
        GameKitTest::SetUp();
        // Reset before seeding, so scores and achievements from an earlier test do not mix into
        // these boards.
        GCHub::resetForTesting();
        svc::Reachability::setReachableOverride(true);
        auto& services = gk::LocalGameServices::shared();
        // Twelve players score 1000 + 731 * i, from 1000 (ann) to 9041 (lou). The local player's
        // 5200 lies between fay's 4655 and gus's 5386, so six players rank above them.
        const char* names[] = {"ann", "bob", "cyd", "dee", "eve", "fay", "gus", "hal", "ivy", "jon", "kim", "lou"};
        for (int i = 0; i < 12; ++i)
            services.submitScore(kScoreBoard, *gk::Player::make(std::string("L:") + names[i], names[i]), 1000 + 731 * i, false);
        auto me = gk::LocalPlayer::localPlayer();
        services.submitScore(kScoreBoard, *me, 5200, true);
        // Progress values 100 and 37 give the achievements tab one entry at 100 and one below it
        // to draw.
        services.submitAchievement(me->playerID(), "test.first", 100);
        services.submitAchievement(me->playerID(), "test.hundred", 37);
    }
    void TearDown() override {
        // The hub and the reachability override are both reset, so later tests do not inherit the
        // forced reachable state.
        GCHub::resetForTesting();
        svc::Reachability::reset();
        GameKitTest::TearDown();
    }
};

TEST_F(GameServicesScreenTest, TheScreenIsDrawnOverTheGameOnEveryDevice) {
    struct Device {
        const char* name;
        sk::Size screen;
    };
    // Three screen sizes with different aspect ratios. The panel must lay out and draw on each.
    for (const Device& d : {Device{"phone", {450, 800}}, Device{"tall", {414, 896}}, Device{"tablet", {768, 1024}}}) {
        zmtest::UiHarness ui(d.screen);
        ui.headless.present(gameScene());
        auto root = ui.launch();
        // Each device launches a new harness, so the hub is reset and bound to this iteration's
        // root before the board is shown.
        GCHub::resetForTesting();
        GCHub::sharedInstance(root);
        GCHub::showLeaderboard(std::string(kScoreBoard));
        // One frame is stepped before the presented screen is looked up and its layout read.
        ui.step();
        auto screen = std::dynamic_pointer_cast<Screen>(root->presentedViewController());
        ASSERT_TRUE(screen) << d.name;
        // The sample points come from the screen's own layout rects, so they follow each device's
        // geometry instead of fixed coordinates.
        const auto l = screen->layout();
        ui.headless.saveScreenshot(std::string("gamecenter-board-") + d.name);
        fnd::Image shot = ui.headless.screenshot(1);
        // The panel's face beside the back button; the game, dimmed, outside the panel.
        EXPECT_TRUE(pixelAt(shot, int(l.subtitle.minX() + 8), int(l.subtitle.minY() + 4)).near(kPanelFace, 6)) << d.name;
        // The point at x = 2, mid-height, lies outside the panel. A blue below the game's 200 but
        // above 40 shows the game dimmed rather than hidden.
        Rgba outside = pixelAt(shot, 2, int(d.screen.height / 2));
        EXPECT_LT(outside.b, kGame.b) << d.name;
        EXPECT_GT(outside.b, 40) << d.name;

        screen->selectTab(Screen::Tab::Achievements);
        ui.step();
        ui.headless.saveScreenshot(std::string("gamecenter-achievements-") + d.name);
        // After done(), the same edge pixel must be back to kGame within 3, which shows the
        // dimming leaves with the screen.
        screen->done();
        EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), 2, int(d.screen.height / 2)).near(kGame, 3)) << d.name;
    }
}

TEST_F(GameServicesScreenTest, KeysWorkTheScreenAndNeverReachTheGame) {
    // The null backend has no window, so keys are fed straight to dispatchKey.
    zmtest::PlatformHarness app(backend::null::NullBackend().createPlatform(sk::DevicePreset::phone(), "keys"));
    sk::Platform& platform = *app.platform;
    std::vector<std::string> game;
    // Collects every key the screen lets through to the game.
    platform.onKey = [&](const sk::KeyEvent& k) { game.push_back(k.name); };
    GCHub::sharedInstance(app.root);
    GCHub::showLeaderboard();
    platform.view().step();
    auto screen = std::dynamic_pointer_cast<Screen>(app.root->presentedViewController());
    ASSERT_TRUE(screen);
    // Sends both the down and the up event and then steps a frame, so the screen has acted on the
    // key before the next check.
    auto press = [&](sk::Key key, const char* name) {
        platform.dispatchKey({key, name, true, false});
        platform.dispatchKey({key, name, false, false});
        platform.view().step();
    };
    press(sk::Key::Enter, "Return");  // opens the focused board
    EXPECT_EQ(screen->openBoard(), kScoreBoard);
    // Right moves from the board tab to the Achievements tab.
    press(sk::Key::Other, "Right");
    EXPECT_EQ(screen->tab(), Screen::Tab::Achievements);
    press(sk::Key::Space, "Space");  // presses the focused tab again: nothing changes
    EXPECT_EQ(screen->tab(), Screen::Tab::Achievements);
    press(sk::Key::Escape, "Escape");
    EXPECT_FALSE(app.root->presentedViewController());
    // No down or up event of any press, including the Escape that closed the screen, reached the
    // game.
    EXPECT_TRUE(game.empty());
    press(sk::Key::Escape, "Escape");
    EXPECT_EQ(game, (std::vector<std::string>{"Escape", "Escape"}));  // down and up, with no screen
}

TEST_F(GameServicesScreenTest, TheBannerSlidesInAtTheTopAndGoes) {
    zmtest::UiHarness ui;
    ui.headless.present(gameScene());
    auto root = ui.launch();
    GCHub::sharedInstance(root);
    GCHub::showBanner("Achievement Unlocked", "You threw your first knife.");
    // The sample point is 8 in from the banner's left edge at its vertical middle, on a 450x800
    // screen.
    const sk::Rect r = gk::NotificationBannerView::frameOn({450, 800});
    const int x = int(r.minX() + 8), y = int(r.midY());
    // Checked before any step, so the banner is not yet on screen at that point.
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), x, y).near(kGame, 3));  // not in yet
    ui.step(30);
    ui.headless.saveScreenshot("gamecenter-banner");
    // After 30 frames the banner's dark face, near (44, 32, 24), covers the sample point.
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), x, y).near({44, 32, 24, 255}, 6));
    // Converts the banner's whole run to frames at 60 per second. After that many steps the game
    // shows through again.
    ui.step(int(gk::NotificationBanner::kTotalSeconds * 60));
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), x, y).near(kGame, 3));
}

TEST_F(GameServicesScreenTest, TheMatchmakerShowsItsPlaces) {
    zmtest::UiHarness ui;
    ui.headless.present(gameScene());
    auto root = ui.launch();
    GCHub::sharedInstance(root);
    GCHub::findMatch(2, 4, 0, 0);
    // The matchmaker is already presented right after findMatch, before any frame is stepped.
    auto matchmaker = std::dynamic_pointer_cast<gk::MatchmakerViewController>(root->presentedViewController());
    ASSERT_TRUE(matchmaker);
    ui.step();
    ui.headless.saveScreenshot("gamecenter-matchmaker");
    const auto l = matchmaker->layout();
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), int(l.card.minX() + 12), int(l.status.midY())).near(kPanelFace, 6));
}

TEST_F(GameServicesScreenTest, InTheWindowAClickOnDoneClosesTheScreen) {
    zmtest::PlatformHarness app(backend::sdl::SdlBackend().createPlatform(sk::DevicePreset::phone(), "game services"));
    // With no video device the SDL backend gives no platform, and the test is skipped rather than
    // failed.
    if (!app.platform) GTEST_SKIP() << "no video";
    auto& window = static_cast<backend::sdl::SdlPlatform&>(*app.platform);
    window.view().presentScene(gameScene());
    GCHub::sharedInstance(app.root);
    GCHub::showLeaderboard();
    window.view().step();
    auto screen = std::dynamic_pointer_cast<Screen>(app.root->presentedViewController());
    ASSERT_TRUE(screen);
    // The window must render a frame before its screenshot shows the screen. The sample is at the
    // footer's middle, 4 above the list's bottom.
    window.renderFrame();
    EXPECT_TRUE(pixelAt(window.view().screenshot(1), int(screen->layout().footer.midX()), int(screen->layout().list.maxY() - 4))
                    .near(kPanelFace, 6));

    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    // The view is scaled into fit inside the window, so a view point maps to fit.x + p.x * fit.w /
    // viewWidth. For example, a 450-wide view in a 900-wide fit at x 0 sends point 100 to pixel
    // 200.
    const SDL_Rect fit = backend::sdl::fitRect(window.view().size(), w, h);
    auto click = [&](sk::Point p) {
        const int x = fit.x + int(p.x * fit.w / window.view().size().width);
        const int y = fit.y + int(p.y * fit.h / window.view().size().height);
        // Motion comes before the button down so the pointer is over the button. Each event is
        // followed by a render and a step, because the click is read while drawing and its action
        // runs on the step.
        window.handleEvent(zmtest::mouseEvent(SDL_MOUSEMOTION, x, y));
        window.handleEvent(zmtest::mouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
        window.renderFrame();
        window.view().step();
        window.handleEvent(zmtest::mouseEvent(SDL_MOUSEBUTTONUP, x, y));
        window.renderFrame();
        window.view().step();
    };
    // The first row of the first section opens the score board; a click on Done then dismisses the
    // screen.
    click(screen->layout().row(0, 0).center());
    EXPECT_EQ(screen->openBoard(), kScoreBoard);
    click(screen->layout().done.center());
    EXPECT_FALSE(app.root->presentedViewController());
}

} // namespace
