// The sheets and the status overlay as screenshots show them.
#include <gtest/gtest.h>

#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include <SDL.h>

#include <cstdio>

#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/ScopedDataDir.h"

namespace {

using zmtest::pixelAt;
using zmtest::Rgba;

// The game's single colour behind every sheet; its blue of 200 is the reference, so a corner pixel
// whose blue drops below 150 shows the game was dimmed.
const sk::Color kGame = sk::Color::rgb255(40, 120, 200);

// The scene is 768 by 1024 points and covered by one sprite of kGame, so any pixel that no sheet
// or overlay covers reads as the game colour.
sk::ScenePtr solidScene() {
    auto scene = sk::Scene::create({768, 1024});
    scene->addChild(sk::SpriteNode::withColor(kGame, {768, 1024}));
    return scene;
}

// Reads a screenshot at a point given in window points; every screenshot here is taken at scale 2,
// so window point (10, 20) reads pixel (20, 40), truncated to int.
Rgba at(const fnd::Image& shot, sk::Point p) { return pixelAt(shot, int(p.x * 2), int(p.y * 2)); }

TEST(SheetPainting, AMailSheetIsACardOverTheDimmedGame) {
    zmtest::ScopedDataDir data;
    zmtest::UiHarness ui;
    ui.headless.present(solidScene());
    auto root = ui.launch();
    auto mail = std::make_shared<ui::MailComposeViewController>();
    mail->setToRecipients({"support@example.com"});
    mail->setSubject("[ZM Knife v1] Feedbacks");
    mail->setMessageBody("★★★\n\n\nApp Name: ZM Knife", false);
    mail->addAttachmentData({'{', '}'}, "application/json", "ZMELevel_12.json");
    root->presentViewController(mail, true);
    // The saved image is only for looking at; the checks below read a second screenshot, also at
    // scale 2 to match at().
    ui.headless.saveScreenshot("ui_mail_sheet", 2);
    fnd::Image shot = ui.headless.screenshot(2);

    // The card's frame is in window points, while the sheetLayout rects are relative to the card,
    // so each layout point below is offset by card.origin.
    const sk::Rect card = mail->view()->frame();
    const auto& l = mail->sheetLayout();
    EXPECT_LT(pixelAt(shot, 4, 4).b, 150) << "the game is dimmed";
    EXPECT_TRUE(at(shot, {card.minX() + 10, card.midY()}).near({255, 247, 230, 255}, 12)) << "the cream card";
    // 10 points in from the text box's bottom-right corner, away from the body text at its top,
    // where only the box fill should show.
    sk::Point box = card.origin + sk::Point(l.textBox.maxX() - 10, l.textBox.maxY() - 10);
    EXPECT_TRUE(at(shot, box).near({255, 255, 255, 255}, 4)) << "the white text box";
    // A point inside the confirm button, 16 points in from its left edge and 6 below its middle;
    // the check needs green to exceed red by more than 40, not an exact colour.
    sk::Point send = card.origin + sk::Point(l.confirmButton.minX() + 16, l.confirmButton.midY() + 6);
    Rgba green = at(shot, send);
    EXPECT_GT(green.g, green.r + 40) << green;
    // Samples one row 16 points below the text box's top, in half-point steps from 6 to 60 points
    // in (108 samples, one per pixel at scale 2), and counts samples whose red is under 120; more
    // than 5 means text was drawn there.
    int dark = 0;  // the body's first line of text
    for (double x = l.textBox.minX() + 6; x < l.textBox.minX() + 60; x += 0.5)
        dark += at(shot, card.origin + sk::Point(x, l.textBox.minY() + 16)).r < 120;
    EXPECT_GT(dark, 5);
}

TEST(SheetPainting, TheStatusOverlayIsADarkPanelThatLetsTheGameShow) {
    zmtest::UiHarness ui;
    ui.headless.present(solidScene());
    ui.launch();
    // Pixel (450, 800) at scale 2 is window point (225, 400); the colour there is taken before any
    // overlay, so later reads are compared with what the game itself draws.
    const Rgba game = pixelAt(ui.headless.screenshot(2), 450, 800);
    ui::StatusOverlay::showError("No internet connection");
    ui.headless.saveScreenshot("ui_status_error", 2);
    fnd::Image shot = ui.headless.screenshot(2);
    // 160 pixels left and 60 below the reference pixel, that is 80 points left and 30 points down,
    // is inside the panel; blue under 60 is the dark panel rather than the game's blue of 200.
    Rgba panel = pixelAt(shot, 450 - 160, 800 + 60);
    EXPECT_LT(panel.b, 60) << panel;
    // A corner pixel within 2 of the game colour shows that the overlay adds no dimming layer,
    // unlike the mail sheet.
    EXPECT_TRUE(pixelAt(shot, 20, 20).near(game, 2)) << "nothing dims the game";
    ui::StatusOverlay::dismiss();
    // Once dismissed, the panel spot reads as the game again at once, without waiting for the
    // error's timer.
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(2), 450 - 160, 800 + 60).near(game, 2));
}

} // namespace

namespace {

// Queues a press and a release of one key; SDL handles them only at the next pumpEvents inside
// frames(). The struct is reused with only its type changed, so both events carry the same key and
// modifiers.
void pushKey(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

} // namespace

// In the window: keys never reach the game while a sheet is up; Escape cancels, Tab reaches the
// text, typed text lands in it, Enter on the focused button posts.
TEST(SheetPainting, TheWindowAnswersKeysOnASheet) {
    zmtest::ScopedDataDir data;
    auto platform = backend::sdl::SdlBackend().createPlatform(sk::DevicePreset::phone(), "sheets");
    // Without a video device createPlatform gives null, and the test is skipped rather than
    // failed.
    if (!platform) GTEST_SKIP() << "no video";
    int gameKeys = 0;
    // Counts every key that reaches the game; the test ends by requiring zero, since a sheet is up
    // for every key sent here.
    platform->onKey = [&](const sk::KeyEvent&) { ++gameKeys; };
    {
        // The application lives in this inner scope so it is destroyed before the key window is
        // resigned and the device reset below.
        ui::Application app(*platform);
        auto root = std::make_shared<ui::ViewController>();
        root->setView(app.spriteView());
        app.window()->setRootViewController(root);
        app.launch();
        platform->view().presentScene(solidScene());
        // One frame pumps SDL events, steps the view and renders; keys pushed between calls are
        // handled inside the next call.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                platform->pumpEvents();
                platform->view().step();
                platform->renderFrame();
            }
        };

        auto cancelled = ui::ComposeViewController::make(ui::ComposeServiceType::Facebook);
        root->presentViewController(cancelled, false);
        // Two frames let the sheet appear before the key is sent.
        frames(2);
        pushKey(SDLK_ESCAPE);
        frames(2);
        EXPECT_EQ(cancelled->outcome(), "cancelled");

        auto posted = ui::ComposeViewController::make(ui::ComposeServiceType::Twitter);
        posted->setInitialText("#zmknife");
        root->presentViewController(posted, false);
        frames(2);
        pushKey(SDLK_TAB);  // from Post round to the text
        frames(3);
        // The text field of an SDL text-input event is a fixed char array; snprintf bounds the
        // copy and terminates it. The leading space matters: the expected text is the initial text
        // with " rocks" appended.
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, " rocks");
        SDL_PushEvent(&text);
        frames(3);
        EXPECT_EQ(posted->text(), "#zmknife rocks") << "typed at the end of the text";
        // Both keys are queued before the frames run: Tab moves focus from the text to Cancel,
        // then Right moves it to Post, so Return activates Post.
        pushKey(SDLK_TAB);  // to Cancel
        pushKey(SDLK_RIGHT);  // to Post
        frames(3);
        pushKey(SDLK_RETURN);
        frames(2);
        EXPECT_EQ(posted->outcome(), "sent");
        EXPECT_EQ(gameKeys, 0);
    }
    ui::Window::resignKeyWindow();
    svc::Device::reset();
}
