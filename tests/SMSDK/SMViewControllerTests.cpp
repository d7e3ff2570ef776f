// The base view controller: the waiting overlay over backgroundings, the sound mute while
// covered, scene sizing for the display, the screenshot of the current controller.
#include <gtest/gtest.h>

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/SMViewController.h"

namespace {

// Walks the whole tree under `view`, including `view` itself, and counts every view whose tag
// matches. The bool comparison adds 0 or 1, so a window holding one tagged label two levels down
// gives 1. The tests use it to prove that the overlay appears once and is then gone, not just
// hidden.
size_t overlays(const ui::View& view, int tag) {
    size_t n = view.tag == tag;
    for (const auto& sub : view.subviews()) n += overlays(*sub, tag);
    return n;
}

// Posts the interstitial-did-fail-to-present notification on the default center. The tests use it
// as the event on which the controller takes the waiting overlay away.
void postActivation() {
    fnd::NotificationCenter::defaultCenter().post(kNotificationInterstitialDidFailToPresent);
}

TEST(SMViewController, TheWaitingOverlayCoversTheViewOnlyWhileInTheBackground) {
    zmtest::UiHarness ui;
    auto controller = std::make_shared<SMViewController>();
    ui.launch(controller);
    EXPECT_EQ(controller->view(), ui.app->spriteView());
    EXPECT_EQ(SMViewController::currentViewController(), controller);

    // Posting before any backgrounding shows that a removal with no overlay up does nothing and
    // leaves the count at 0.
    postActivation();  // nothing to remove
    EXPECT_EQ(overlays(*ui.app->window(), 31625), 0u);

    // Background, active, background: becoming active alone does not remove the overlay, and a
    // second backgrounding adds no second label, so the count stays at 1.
    ui.app->enterBackground();
    ui.app->becomeActive();  // the delegate's notification is what removes it
    ui.app->enterBackground();
    EXPECT_EQ(overlays(*ui.app->window(), 31625), 1u);
    // The overlay is looked up on the controller's own view, not the window. It must be a Label
    // that fills the view's bounds with 80%-opaque black.
    auto label = std::dynamic_pointer_cast<ui::Label>(controller->view()->viewWithTag(31625));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Please wait...");
    EXPECT_EQ(label->frame(), controller->view()->bounds());
    EXPECT_EQ(label->backgroundColor, sk::Color::black().withAlpha(0.8f));
    // The last subview is drawn above the others, so the overlay covers whatever the view already
    // held.
    EXPECT_EQ(controller->view()->subviews().back(), label);

    postActivation();
    EXPECT_EQ(overlays(*ui.app->window(), 31625), 0u);
}

TEST(SMViewController, AnEmbeddedControllerShowsNoOverlay) {
    zmtest::UiHarness ui;
    auto host = std::make_shared<SMViewController>();
    ui.launch(host);
    auto embedded = std::make_shared<SMViewController>();
    embedded->setView(ui::View::create({0, 0, 100, 100}));
    // The view is set and loaded by hand because this controller is never launched as a window's
    // root.
    embedded->viewDidLoad();
    host->view()->addSubview(embedded->view());  // its superview is the 2D view
    embedded->showLoadingView();
    EXPECT_EQ(overlays(*embedded->view(), 31625), 0u);
}

TEST(SMViewController, TheViewsSoundIsMutedWhileAnotherControllerCoversIt) {
    zmtest::UiHarness ui;
    // The Null backend gives a shared player with no real output. It is destroyed at the end so
    // later tests start without one.
    auto& player = audio::SoundPlayer::createShared(audio::BackendKind::Null);
    player.setEffectsMuted(true);
    auto controller = std::make_shared<SMViewController>();
    ui.launch(controller);
    // Effects were muted beforehand, yet allMuted is false, so the cover's all-muted state is
    // separate from the per-kind flags checked below.
    EXPECT_FALSE(player.allMuted());
    auto cover = std::make_shared<ui::ViewController>();
    controller->presentViewController(cover, true);
    EXPECT_TRUE(player.allMuted());
    cover->dismissViewController(true);
    EXPECT_FALSE(player.allMuted());
    EXPECT_TRUE(player.effectsMuted());  // the player's own settings are left alone
    EXPECT_FALSE(player.backgroundMusicMuted());
    audio::SoundPlayer::destroyShared();
}

TEST(SMViewController, ScenesAreSizedForTheDisplay) {
    struct Case {
        sk::Size screen;
        svc::UserInterfaceIdiom idiom;
        sk::Size scene, expected;
    };
    using svc::UserInterfaceIdiom;
    // Taller phones (414x896, 375x812) get a long side of 1248; the 375x667 and 450x800 phones and
    // the pad get 1024. A landscape scene keeps its orientation (1024x768 becomes 1248x768). The
    // square 500x500 scene comes out portrait, as 768x1248.
    for (const Case& c : {Case{{414, 896}, UserInterfaceIdiom::Phone, {1024, 768}, {1248, 768}},
                          Case{{375, 667}, UserInterfaceIdiom::Phone, {1024, 768}, {1024, 768}},
                          Case{{768, 1024}, UserInterfaceIdiom::Pad, {768, 1248}, {768, 1024}},
                          Case{{375, 812}, UserInterfaceIdiom::Phone, {500, 500}, {768, 1248}},
                          Case{{450, 800}, UserInterfaceIdiom::Phone, {768, 1248}, {768, 1024}}}) {
        // Each case gets its own headless view of the case's screen and sets the device values.
        // The device is reset at the end so the next case starts from defaults.
        zmtest::Headless headless(c.screen);
        svc::Device::current().screenSize = c.screen;
        svc::Device::current().idiom = c.idiom;
        auto scene = sk::Scene::create(c.scene);
        // Fill is set first so the check below proves that presentSizedScene switches the mode to
        // AspectFill.
        scene->scaleMode = sk::SceneScaleMode::Fill;
        SMViewController::presentSizedScene(scene, headless.view());
        EXPECT_EQ(scene->size, c.expected) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(scene->scaleMode, sk::SceneScaleMode::AspectFill);
        EXPECT_EQ(headless.view().scene(), scene);
        svc::Device::reset();
    }
}

TEST(SMViewController, TheScreenshotIsOfTheCurrentControllersView) {
    // This runs before the harness exists, so no controller has loaded yet.
    EXPECT_FALSE(SMViewController::screenshotWithoutAds());  // no controller has loaded yet
    zmtest::UiHarness ui;
    auto controller = std::make_shared<SMViewController>();
    // A scene is presented before launch so the view has content to capture.
    ui.headless.present(sk::Scene::create({768, 1024}));
    ui.launch(controller);
    auto shot = SMViewController::screenshotWithoutAds();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 900);  // 450 points at scale 2
    EXPECT_EQ(shot->height, 1600);
    // Both owners, the test's pointer and the window's root, are dropped before the check, because
    // either one alone would keep the controller alive.
    controller.reset();
    ui.app->window()->setRootViewController(nullptr);
    EXPECT_FALSE(SMViewController::currentViewController());  // not kept alive
}

} // namespace
