// The simulated rewarded-video network: loading, the reports of each scripted outcome, and the
// panel whose close button shows once the reward is earned.
#include <gtest/gtest.h>

#include "Platform/Services/RewardedVideo.h"
#include "Platform/Services/RewardedVideoViewController.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using svc::RewardedVideo;
using svc::RewardedVideoOutcome;

// Logs each delegate callback as one string in arrival order, so a test can compare a whole
// outcome's sequence in one equality; the reward entry carries the reward's type.
class Recorder : public svc::RewardedVideoDelegate {
public:
    std::vector<std::string> calls;
    void rewardBasedVideoAdDidReceive() override { calls.push_back("received"); }
    void rewardBasedVideoAdDidFailToLoad(const std::string&) override { calls.push_back("failed"); }
    void rewardBasedVideoAdDidOpen() override { calls.push_back("opened"); }
    void rewardBasedVideoAdDidStartPlaying() override { calls.push_back("started"); }
    void rewardBasedVideoAdDidRewardUser(const svc::AdReward& r) override { calls.push_back("rewarded " + r.type); }
    void rewardBasedVideoAdDidClose() override { calls.push_back("closed"); }
    void rewardBasedVideoAdWillLeaveApplication() override { calls.push_back("left"); }
};

// Each test starts and ends with a freshly reset shared instance, so the scripted outcome, state
// and delegate of one test cannot carry into the next.
class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RewardedVideo::resetShared();
        video().delegate = recorder;
    }
    void TearDown() override { RewardedVideo::resetShared(); }
    RewardedVideo& video() { return RewardedVideo::shared(); }
    // Moves the headless clock on by s, then runs one UI step so that timers now due, and the work
    // they post to the main queue, run before the test checks anything.
    void seconds(double s) {
        ui.headless.advance(s);
        ui.step();
    }
    zmtest::UiHarness ui;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Each case loads, presents with no panel and lets the video run out. The shared instance is
// reused across cases, so each case has to end back in Idle for the next load to start.
TEST_F(RewardedVideoTest, EachOutcomeReportsItsStepsInOrderOnTheMainQueue) {
    struct Case {
        RewardedVideoOutcome outcome;
        std::vector<std::string> calls;
    };
    // RewardAfterClose reports the reward after "closed", LeavesApplication reports "left" before
    // the reward, and LoadFails stops at "failed" even though present is still called.
    const Case cases[] = {
        {RewardedVideoOutcome::Rewarded, {"received", "opened", "started", "rewarded Reward", "closed"}},
        {RewardedVideoOutcome::ClosedEarly, {"received", "opened", "started", "closed"}},
        {RewardedVideoOutcome::RewardAfterClose, {"received", "opened", "started", "closed", "rewarded Reward"}},
        {RewardedVideoOutcome::LeavesApplication, {"received", "opened", "started", "left", "rewarded Reward", "closed"}},
        {RewardedVideoOutcome::LoadFails, {"failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RewardedVideo::nameOf(c.outcome));
        recorder->calls.clear();
        video().setOutcome(c.outcome);
        video().load("unit");
        // Each expected list holds a single "received", so this second request, made while the
        // first is loading, adds no report of its own.
        video().load("unit");  // one request at a time
        EXPECT_TRUE(recorder->calls.empty());
        // After the load time, the load's one report ("received" or "failed") has arrived.
        seconds(RewardedVideo::kLoadSeconds);
        video().present(nullptr);  // no panel: the video closes by itself once over
        EXPECT_EQ(recorder->calls.size(), 1u);  // nothing reported before the main queue runs
        seconds(RewardedVideo::kVideoSeconds);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(video().state(), RewardedVideo::State::Idle);
    }
    recorder->calls.clear();
    video().setOutcome(RewardedVideoOutcome::Rewarded);
    // An empty unit name fails to load even when the scripted outcome is Rewarded.
    video().load("");
    seconds(RewardedVideo::kLoadSeconds);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"failed"});
}

// The panel counts down from kVideoSeconds. While the countdown runs, the close button is hidden
// and neither a tap on its frame nor Escape dismisses it; afterwards the panel stays until the
// player taps.
TEST_F(RewardedVideoTest, ThePanelCountsDownAndOffersItsCloseButtonOnlyOnceRewarded) {
    auto root = ui.launch();
    video().load("unit");
    seconds(RewardedVideo::kLoadSeconds);
    video().present(root);
    auto panel = video().panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(root->presentedViewController(), panel);
    // The frame is read while the button is hidden, and the same centre is tapped both times.
    const sk::Rect close = panel->closeButtonFrame();
    const sk::Point closeCentre(close.midX(), close.midY());
    EXPECT_EQ(panel->secondsLeft(), RewardedVideo::kVideoSeconds);
    seconds(2);
    EXPECT_EQ(panel->secondsLeft(), RewardedVideo::kVideoSeconds - 2);
    ui.down(closeCentre);  // hidden: the tap does nothing
    ui.up(closeCentre);
    panel->handleKey("Escape");
    EXPECT_EQ(root->presentedViewController(), panel);
    seconds(RewardedVideo::kVideoSeconds - 2);
    EXPECT_TRUE(panel->closeButtonVisible());
    EXPECT_EQ(root->presentedViewController(), panel);  // waits for the player
    ui.down(closeCentre);
    ui.up(closeCentre);
    EXPECT_FALSE(root->presentedViewController());
    // The dismissal happens at once, but the "closed" report arrives only after the next step.
    ui.step();
    EXPECT_EQ(recorder->calls.back(), "closed");
}

// finish refuses while the video is loaded but not presented; once it is playing, finish ends it
// at once and dismisses the panel. Rewarded gives five reports (received, opened, started,
// rewarded, closed), and ClosedEarly gives the same four without the reward.
TEST_F(RewardedVideoTest, FinishingRunsTheVideoToTheEndItsOutcomeGivesIt) {
    auto root = ui.launch();
    for (auto outcome : {RewardedVideoOutcome::Rewarded, RewardedVideoOutcome::ClosedEarly}) {
        recorder->calls.clear();
        video().setOutcome(outcome);
        video().load("unit");
        seconds(RewardedVideo::kLoadSeconds);
        EXPECT_FALSE(video().finish());  // nothing playing yet
        video().present(root);
        EXPECT_TRUE(video().finish());
        EXPECT_FALSE(root->presentedViewController());
        ui.step();
        EXPECT_EQ(recorder->calls.back(), "closed");
        EXPECT_EQ(recorder->calls.size(), outcome == RewardedVideoOutcome::Rewarded ? 5u : 4u);
    }
}

} // namespace
