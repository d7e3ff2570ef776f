// The application's life cycle from window events, and the routing of touches between the
// application's views and the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/BoxNode.h"

namespace {

using sk::WindowEvent;
using Log = std::vector<std::string>;

// Logs each delegate callback by a short name; record returns true so that didFinishLaunching can
// report the launch as successful.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    Log calls;
    bool didFinishLaunching(ui::Application&) override { return record("launch"); }
    void applicationDidBecomeActive(ui::Application&) override { record("active"); }
    void applicationWillResignActive(ui::Application&) override { record("resign"); }
    void applicationDidEnterBackground(ui::Application&) override { record("background"); }
    void applicationWillEnterForeground(ui::Application&) override { record("foreground"); }
    void applicationWillTerminate(ui::Application&) override { record("terminate"); }

private:
    bool record(const char* what) {
        calls.push_back(what);
        return true;
    }
};

// One life-cycle scenario: the window events fed in after launch and the delegate calls they must
// produce; name labels the generated test.
struct LifeCycleCase {
    const char* name;
    std::vector<WindowEvent> events;
    Log expected;  // after launch
};

class LifeCycle : public ::testing::TestWithParam<LifeCycleCase> {};

TEST_P(LifeCycle, WindowEventsMapToDelegateCalls) {
    zmtest::UiHarness ui;
    auto delegate = std::make_shared<RecordingDelegate>();
    ui.app->delegate = delegate;
    ui.launch();
    // Launch alone gives launch then active; the log is then cleared so each case is checked only
    // against its own events.
    ASSERT_EQ(delegate->calls, (Log{"launch", "active"}));  // never will-enter-foreground at launch
    delegate->calls.clear();
    for (WindowEvent e : GetParam().events) ui.app->handleWindowEvent(e);
    EXPECT_EQ(delegate->calls, GetParam().expected);
}

// FocusLost gives resign, but regaining focus gives no active. Minimized gives resign and
// background, and Restored or FocusGained while minimised gives foreground and active. Repeated
// events and a Restored while already active add nothing.
INSTANTIATE_TEST_SUITE_P(
    Application, LifeCycle,
    ::testing::Values(
        // Focus changes are no return from anywhere: no new session, but every loss is heard.
        LifeCycleCase{"focus", {WindowEvent::FocusLost, WindowEvent::FocusGained, WindowEvent::FocusLost,
                                WindowEvent::FocusGained}, {"resign", "resign"}},
        LifeCycleCase{"restoredWhileUnfocused", {WindowEvent::FocusLost, WindowEvent::Restored, WindowEvent::FocusGained},
                      {"resign"}},
        LifeCycleCase{"minimise", {WindowEvent::Minimized, WindowEvent::Restored}, {"resign", "background", "foreground", "active"}},
        LifeCycleCase{"focusLostThenMinimise", {WindowEvent::FocusLost, WindowEvent::Minimized, WindowEvent::FocusGained},
                      {"resign", "background", "foreground", "active"}},
        LifeCycleCase{"repeats", {WindowEvent::Minimized, WindowEvent::Minimized, WindowEvent::FocusLost, WindowEvent::Restored,
                                  WindowEvent::Restored, WindowEvent::FocusGained},
                      {"resign", "background", "foreground", "active"}},
        LifeCycleCase{"restoreWhileActive", {WindowEvent::Restored, WindowEvent::FocusGained}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Application, NotificationsFollowTheDelegateAndNothingBeforeLaunch) {
    zmtest::UiHarness ui;
    auto delegate = std::make_shared<RecordingDelegate>();
    ui.app->delegate = delegate;
    Log posted;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    std::vector<fnd::NotificationCenter::Token> tokens;
    for (const char* name : {ui::kApplicationDidBecomeActiveNotification, ui::kApplicationWillResignActiveNotification,
                             ui::kApplicationDidEnterBackgroundNotification,
                             ui::kApplicationWillEnterForegroundNotification, ui::kApplicationWillTerminateNotification})
        tokens.push_back(centre.addObserver(name, nullptr, [&posted](const fnd::Notification& n) { posted.push_back(n.name); }));

    // Before launch, neither a window event nor a direct becomeActive reaches the delegate or
    // posts anything; posted starts with the launch's became-active.
    ui.app->handleWindowEvent(WindowEvent::Minimized);  // not launched yet
    ui.app->becomeActive();
    EXPECT_TRUE(delegate->calls.empty());

    ui.launch();
    // Going to the background posts resign then background; becoming active from there posts
    // foreground then active.
    ui.app->enterBackground();
    ui.app->becomeActive();
    ui.app->terminate();
    // The second terminate posts nothing more: only one will-terminate appears in posted.
    ui.app->terminate();
    EXPECT_EQ(posted, (Log{ui::kApplicationDidBecomeActiveNotification, ui::kApplicationWillResignActiveNotification,
                           ui::kApplicationDidEnterBackgroundNotification, ui::kApplicationWillEnterForegroundNotification,
                           ui::kApplicationDidBecomeActiveNotification, ui::kApplicationWillTerminateNotification}));
    EXPECT_EQ(delegate->calls.back(), "terminate");
}

// In the background game time stands still: actions, the view's clock and delayed main-queue
// tasks wait, while tasks already due still run; back in front all goes on where it was.
TEST(Application, TheViewStandsStillInTheBackground) {
    zmtest::UiHarness ui;
    ui.launch();
    auto scene = std::make_shared<sk::Scene>(sk::Size{768, 1024});
    auto mover = sk::Node::create();
    scene->addChild(mover);
    ui.headless.present(scene);
    // Moves 60 along x over one second, so after 0.25 s x is about 15.
    mover->runAction(sk::Action::moveBy(60, 0, 1));
    bool delayedRan = false, dueRan = false;
    // Due 0.5 s later, so at the minimise, 0.25 s in, it is still waiting.
    fnd::DispatchQueue::main().asyncAfter(0.5, [&] { delayedRan = true; });
    ui.headless.advance(0.25);
    const double time = ui.headless.view().currentTime(), x = mover->position.x;
    ui.app->handleWindowEvent(WindowEvent::Minimized);
    // Queued while in the background with no delay, so it still runs.
    fnd::DispatchQueue::main().async([&] { dueRan = true; });
    // Thirty seconds in the background leave the clock, the position and the delayed task all
    // where they were.
    ui.headless.advance(30);
    EXPECT_EQ(ui.headless.view().currentTime(), time);
    EXPECT_EQ(mover->position.x, x);
    EXPECT_FALSE(delayedRan);
    EXPECT_TRUE(dueRan);
    ui.app->handleWindowEvent(WindowEvent::Restored);
    // 0.25 s before plus 0.75 s after make the full second, so the move ends at 60 and the task
    // due at 0.5 has run.
    ui.headless.advance(0.75);
    EXPECT_TRUE(delayedRan);
    EXPECT_NEAR(mover->position.x, 60, 1e-6);
}

// A scene that records what reaches it, with an interactive box at its centre.
class RecordingScene : public sk::Scene {
public:
    // Logs only the phase, with no positions, so the tests check just which receiver got each
    // touch; RecordingView below does the same for a UI view.
    RecordingScene() : sk::Scene({768, 1024}) {}
    Log seen;
    void touchesBegan(const sk::Touches&) override { seen.push_back("began"); }
    void touchesMoved(const sk::Touches&) override { seen.push_back("moved"); }
    void touchesEnded(const sk::Touches&) override { seen.push_back("ended"); }
    void touchesCancelled(const sk::Touches&) override { seen.push_back("cancelled"); }
};

class RecordingView : public ui::View {
public:
    using ui::View::View;
    Log seen;
    void touchesBegan(const ui::Touches&) override { seen.push_back("began"); }
    void touchesMoved(const ui::Touches&) override { seen.push_back("moved"); }
    void touchesEnded(const ui::Touches&) override { seen.push_back("ended"); }
    void touchesCancelled(const ui::Touches&) override { seen.push_back("cancelled"); }
};

TEST(Application, TouchesGoToTheViewTheyLandOnAndStayWithItUntilTheyEnd) {
    zmtest::UiHarness ui;
    auto scene = std::make_shared<RecordingScene>();
    ui.headless.present(scene);
    ui.launch();
    // The panel spans view points 0 to 200 across and 0 to 100 down, so (50, 50) lands on it and
    // (300, 600) does not.
    auto panel = std::make_shared<RecordingView>(sk::Rect(0, 0, 200, 100));
    ui.app->spriteView()->addSubview(panel);

    // On the panel: the panel has the whole touch, also after leaving it; the scene nothing.
    ui.down({50, 50});
    // Moving off the panel does not hand the touch to the scene.
    ui.move({300, 600});
    ui.up({300, 600});
    EXPECT_EQ(panel->seen, (Log{"began", "moved", "ended"}));
    EXPECT_TRUE(scene->seen.empty());

    // Beside it: the scene, also when the finger crosses the panel.
    panel->seen.clear();
    // A touch started beside the panel stays with the scene while crossing it.
    ui.down({300, 600});
    ui.move({50, 50});
    ui.up({50, 50});
    EXPECT_EQ(scene->seen, (Log{"began", "moved", "ended"}));
    EXPECT_TRUE(panel->seen.empty());

    // A hidden view and a view that takes no touches let them through.
    scene->seen.clear();
    // A hidden panel and one with userInteractionEnabled off are both passed over by hit testing,
    // so the scene gets both taps.
    panel->hidden = true;
    ui.down({50, 50});
    ui.up({50, 50});
    panel->hidden = false;
    panel->userInteractionEnabled = false;
    ui.down({50, 50});
    ui.up({50, 50});
    EXPECT_EQ(scene->seen, (Log{"began", "ended", "began", "ended"}));
    EXPECT_TRUE(panel->seen.empty());
}

TEST(Application, APresentedControllerTakesEveryNewTouchButNotOneInProgress) {
    zmtest::UiHarness ui;
    auto scene = std::make_shared<RecordingScene>();
    ui.headless.present(scene);
    auto root = ui.launch();

    // The touch starts on the scene before any alert is shown.
    ui.down({225, 400});
    auto alert = ui::AlertController::make("Title", "Message", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::make("OK", ui::AlertActionStyle::Default));
    // Presenting the alert mid-touch does not take that touch: its end still reaches the scene.
    root->presentViewController(alert, true);
    ui.up({225, 400});
    EXPECT_EQ(scene->seen, (Log{"began", "ended"}));

    // New touches, even far from the alert at (10, 10), no longer reach the scene, whose log stays
    // at two entries.
    ui.down({10, 10});
    ui.up({10, 10});
    EXPECT_EQ(scene->seen.size(), 2u);
    EXPECT_EQ(ui.app->topAlert(), alert);
}

TEST(Application, NoTouchIsTakenBeforeTheWindowIsShown) {
    zmtest::UiHarness ui;
    auto scene = std::make_shared<RecordingScene>();
    ui.headless.present(scene);
    // The subview covers the whole 450 by 800 view, yet before launch touches pass it by and reach
    // the scene.
    ui.app->spriteView()->addSubview(std::make_shared<RecordingView>(sk::Rect(0, 0, 450, 800)));
    ui.down({100, 100});
    ui.up({100, 100});
    EXPECT_EQ(scene->seen, (Log{"began", "ended"}));
}

// A store that cannot be written is told to the player as a short error notice.
TEST(Application, AFailedSaveShowsAShortNotice) {
    zmtest::UiHarness ui;
    // Posting the store's save-failed notification is enough to raise the notice; no real write
    // failure is needed.
    fnd::NotificationCenter::defaultCenter().post(fnd::UserDefaults::saveFailedNotification);
    auto shown = ui::StatusOverlay::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, ui::Application::saveFailedText);
    EXPECT_EQ(shown->style, ui::StatusStyle::Error);
    // The overlay is reached through the static current(), so it is dismissed here to keep it from
    // staying current after this test.
    ui::StatusOverlay::dismiss();
}

} // namespace
