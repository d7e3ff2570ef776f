// The application's views drawn over the game: alerts and the waiting label in screenshots,
// and in the window of the SDL backend.
#include <gtest/gtest.h>

#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextMetrics.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using zmtest::pixelAt;
using zmtest::Rgba;

// A scene of one colour filling the screen.
sk::ScenePtr solidScene(sk::Color color) {
    // The scene is 768 × 1024 points and a sprite of the same size covers it, so any sampled pixel
    // shows the colour.
    auto scene = sk::Scene::create({768, 1024});
    scene->addChild(sk::SpriteNode::withColor(color, {768, 1024}));
    return scene;
}

// Ok is added first as the default action and Later second as the cancel action, so they are
// buttons 0 and 1 in the card layout.
ui::AlertControllerPtr rateAlert() {
    auto alert = ui::AlertController::make("We Need Your Support",
                                           "If you enjoy playing, please rate us 5-Stars to encourage us. Thank you!",
                                           ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::make("Ok", ui::AlertActionStyle::Default));
    alert->addAction(ui::AlertAction::make("Later", ui::AlertActionStyle::Cancel));
    return alert;
}

TEST(Overlay, AnAlertIsDrawnOverTheDimmedGameInScreenshots) {
    zmtest::UiHarness ui;
    ui.headless.present(solidScene(sk::Color::rgb255(40, 120, 200)));
    auto root = ui.launch();
    // The game is sampled before any alert. Screenshots at scale 2 put point (10, 10) at pixel
    // (20, 20).
    const Rgba game = pixelAt(ui.headless.screenshot(2), 20, 20);

    auto alert = rateAlert();
    root->presentViewController(alert, true);
    ui.headless.saveScreenshot("ui_alert", 2);
    fnd::Image shot = ui.headless.screenshot(2);
    const Rgba dimmed = pixelAt(shot, 20, 20);
    // Blue must drop by more than 40 yet stay above 40, so the game is dimmed but not blacked out.
    EXPECT_LT(dimmed.b, game.b - 40);  // the game behind is dimmed
    EXPECT_GT(dimmed.b, 40);

    // The card's frame is in points, so it is doubled below to address screenshot pixels.
    sk::Rect card = alert->view()->frame();
    // The card's face between title and message, and the middle of each button.
    sk::Point face(card.minX() + 14, card.midY());
    EXPECT_TRUE(pixelAt(shot, int(face.x * 2), int(face.y * 2)).near({255, 247, 230, 255}, 12))
        << pixelAt(shot, int(face.x * 2), int(face.y * 2));
    auto buttonPixel = [&](size_t i) {
        sk::Rect b = alert->cardLayout().buttons[i];
        // Button rectangles are relative to the card, so the card's origin is added, then 12 and
        // 10 points to land inside the button.
        return pixelAt(shot, int((card.minX() + b.minX() + 12) * 2), int((card.minY() + b.midY() + 10) * 2));
    };
    Rgba ok = buttonPixel(0), later = buttonPixel(1);
    EXPECT_GT(ok.g, ok.r + 40) << ok;           // green
    EXPECT_NEAR(later.b - later.r, 36, 20) << later;  // slate

    // Tapping the cancel action removes the alert, and the corner returns to within 2 of the
    // game's colour.
    alert->tapAction(1);
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(2), 20, 20).near(game, 2));
}

TEST(Overlay, LabelsShowTheirBackgroundAndText) {
    zmtest::UiHarness ui;
    ui.headless.present(solidScene(sk::Color::white()));
    auto root = ui.launch();
    auto label = ui::Label::create(root->view()->bounds());
    label->backgroundColor = sk::Color::black().withAlpha(0.8f);
    label->textColor = sk::Color::white();
    label->textAlignment = ui::TextAlignment::Center;
    label->text = "Please wait...";
    root->view()->addSubview(label);
    ui.headless.saveScreenshot("ui_waiting", 1);
    fnd::Image shot = ui.headless.screenshot(1);
    // Black at 0.8 over white leaves 255 × 0.2 = 51 in each channel.
    EXPECT_TRUE(pixelAt(shot, 10, 10).near({51, 51, 51, 255}, 3)) << pixelAt(shot, 10, 10);
    // A 150 × 30 pixel band near the centre is scanned, counting pixels whose red exceeds 150.
    int bright = 0;  // the text's pixels around the centre
    for (int x = 150; x < 300; ++x)
        for (int y = 385; y < 415; ++y) bright += pixelAt(shot, x, y).r > 150;
    EXPECT_GT(bright, 100);
}

TEST(Overlay, TextIsMeasuredByWords) {
    // A width of 0 means no wrapping. One line is 1.15 times the size, here 18 × 1.15 = 20.7.
    sk::Size one = ui::measureText("HelveticaNeue", 18, "Later", 0);
    EXPECT_GT(one.width, 20);
    EXPECT_NEAR(one.height, 18 * 1.15, 0.01);
    // A limit of 2.5 times one word's width fits two words per line, so four words make two lines.
    sk::Size wrapped = ui::measureText("HelveticaNeue", 18, "Later Later Later Later", one.width * 2.5);
    EXPECT_NEAR(wrapped.height, 2 * one.height, 0.01);
    EXPECT_LE(wrapped.width, one.width * 2.5);
    EXPECT_NEAR(ui::measureText("HelveticaNeue", 18, "a\nb\nc", 0).height, 3 * one.height, 0.01);
    // Empty text measures as a zero size even with a width given.
    EXPECT_EQ(ui::measureText("HelveticaNeue", 18, "", 100), sk::Size());
}

TEST(Overlay, TheWindowDrawsAlertsToo) {
    zmtest::PlatformHarness window(backend::sdl::SdlBackend().createPlatform(sk::DevicePreset::phone(), "overlay"));
    // The SDL backend gives no platform without a video device, and the test is skipped then.
    if (!window.platform) GTEST_SKIP() << "no video";
    sk::Platform& platform = *window.platform;
    platform.view().presentScene(solidScene(sk::Color::red()));
    auto alert = rateAlert();
    window.root->presentViewController(alert, false);
    platform.renderFrame();
    platform.renderFrame();
    // A screenshot taken meanwhile uses its own context and leaves the window's alone.
    fnd::Image shot = platform.view().screenshot(1);
    EXPECT_FALSE(shot.empty());
    platform.renderFrame();
    // After the screenshot and another frame, the application still reports the same alert on top.
    EXPECT_EQ(window.app->topAlert(), alert);
}

} // namespace
