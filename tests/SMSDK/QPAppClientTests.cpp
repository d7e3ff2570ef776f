// The rewarded-video client: availability, the daily count and its rollover, the outcome of a
// show decided at the close, reloading, the delegate's reports and the ad breaks.
#include "Platform/Services/RewardedVideoViewController.h"
#include "SMSDK/SdkTestSupport.h"

namespace {

using svc::RewardedVideo;
using svc::RewardedVideoOutcome;

// Records each delegate call as one word, in the order the calls arrive.
class Recorder : public RewardVideoAdDelegate {
public:
    zmtest::CallLog log;
    void rewardVideoLoadSuccess() override { log("loaded"); }
    void rewardVideoLoadFailed() override { log("failed"); }
    void rewardVideoDidOpen() override { log("opened"); }
    void rewardVideoStartPlaying() override { log("playing"); }
    void rewardVideoStatusDidChangedWithVideoAvailableNow(bool available) override {
        log(available ? "available" : "unavailable");
    }
};

class QPAppClientTest : public zmtest::SdkTest {
protected:
    QPAppClient& client() { return *QPAppClient::shared(); }
    // Asks for a video, then lets the load time pass so it is ready.
    void loadVideo() {
        client().loadRewardVideo();
        advance(RewardedVideo::kLoadSeconds);
    }
    // Shows a video with the outcome and plays it to its end; returns "success" or "failure".
    std::string watch(RewardedVideoOutcome outcome) {
        RewardedVideo::shared().setOutcome(outcome);
        std::string result = "none";
        client().showRewardVideo(
            nullptr, [&result](const svc::AdReward&) { result = "success"; }, [&result] { result = "failure"; });
        ui.step();
        RewardedVideo::shared().finish();
        ui.step(2);
        return result;
    }
    // The bool comparison adds 1 for each rewardVideo event whose action field is "load".
    int loadRequests() const {
        int n = 0;
        for (const auto& e : events.events())
            n += e.kind == "rewardVideo" && fnd::Value(e.fields)["action"].stringOr("") == "load";
        return n;
    }
};

// With nothing loaded, the failure runs inside the call itself, before it returns. The count is
// not touched.
TEST_F(QPAppClientTest, WithoutAReadyVideoTheFailureRunsAtOnceAndNothingIsCounted) {
    bool failed = false;
    client().showRewardVideo(nullptr, [](const svc::AdReward&) { FAIL(); }, [&failed] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(printed("Can't show rewarded video"));
    EXPECT_EQ(client().rewardVideoCount(), 0);
}

TEST_F(QPAppClientTest, AVideoIsCountedWhenShownAndItsOutcomeIsDecidedAtTheClose) {
    loadVideo();
    ASSERT_TRUE(client().isRewardVideoAvailable());
    std::string result;
    client().showRewardVideo(nullptr, [&result](const svc::AdReward& r) { result = r.type; }, [&result] { result = "failure"; });
    EXPECT_EQ(client().rewardVideoCount(), 1);  // at once
    ui.step();
    auto panel = RewardedVideo::shared().panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(controller->presentedViewController(), panel);
    // The close button appears only once the video's length has passed.
    EXPECT_FALSE(panel->closeButtonVisible());
    RewardedVideo::shared().setOutcome(RewardedVideoOutcome::ClosedEarly);  // the next video's; this one plays on
    advance(RewardedVideo::kVideoSeconds);
    EXPECT_TRUE(panel->closeButtonVisible());
    // No callback has run while the panel is still up. The reward's type arrives only after the
    // close.
    EXPECT_EQ(result, "");
    panel->handleKey("Escape");
    ui.step();
    EXPECT_FALSE(controller->presentedViewController());
    EXPECT_EQ(result, "Reward");
}


// A count at its largest stays there: the stored count saturates and reads clamped to int.
TEST_F(QPAppClientTest, TheCountStopsAtItsLargestValue) {
    // Both a count at the int maximum and one far above it are tried.
    const int64_t stored[] = {INT32_MAX, INT64_MAX};
    for (int64_t count : stored) {
        SCOPED_TRACE(count);
        loadVideo();
        store().setInteger(count, QPAppClient::userKeyRewardVideoCount);
        EXPECT_EQ(watch(RewardedVideoOutcome::Rewarded), "success");
        // The read is clamped to INT32_MAX, and the stored value never drops below what was
        // stored, so it cannot wrap.
        EXPECT_EQ(client().rewardVideoCount(), INT32_MAX);
        EXPECT_GE(store().integerForKey(QPAppClient::userKeyRewardVideoCount), count);
    }
}
TEST_F(QPAppClientTest, OnlyARewardWhileTheVideoIsOnScreenCountsAndNeverForALaterVideo) {
    struct Step {
        RewardedVideoOutcome outcome;
        const char* result;
    };
    const Step steps[] = {
        {RewardedVideoOutcome::Rewarded, "success"},       {RewardedVideoOutcome::ClosedEarly, "failure"},
        {RewardedVideoOutcome::RewardAfterClose, "failure"}, {RewardedVideoOutcome::ClosedEarly, "failure"},
        {RewardedVideoOutcome::LeavesApplication, "success"}};
    // Every shown video is counted, whatever its outcome.
    int shown = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(RewardedVideo::nameOf(step.outcome));
        loadVideo();
        EXPECT_EQ(watch(step.outcome), step.result);
        EXPECT_EQ(client().rewardVideoCount(), ++shown);
        // The presenting flag is cleared after each close, including closes that fail.
        EXPECT_FALSE(client().rewardVideoIsPresenting);
    }
    EXPECT_TRUE(printed("The reward came after the video closed; it is dropped."));
    EXPECT_EQ(QPClickAdAnalytics::shared().rewardVideoCount, 1);  // the click through the last one
    EXPECT_EQ(store().integerForKey("kUserDefaultQPClickAdAnalytics_rewardVideo"), 1);
}

TEST_F(QPAppClientTest, TheDailyCountStartsAgainOnANewDayButNotWhenTheClockWentBack) {
    // A day is the whole number of 86400 second periods in the clock value.
    const int today = int(kNow / 86400);
    struct Case {
        int storedDay, storedCount, day, count;
    };
    // The cases are: yesterday's 7 resets to 0 today, and today's 7 is kept. A stored day three
    // ahead means the clock went back, so both the day and the count are kept. A zero day starts
    // today at 0.
    const Case cases[] = {{today - 1, 7, today, 0}, {today, 7, today, 7}, {today + 3, 7, today + 3, 7}, {0, 0, today, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedDay - today);
        store().setInteger(c.storedDay, QPAppClient::userKeyCurrentDay);
        store().setInteger(c.storedCount, QPAppClient::userKeyRewardVideoCount);
        client().isRewardVideoAvailable();
        EXPECT_EQ(client().currentDay(), c.day);
        EXPECT_EQ(client().rewardVideoCount(), c.count);
    }
    // Midnight: the next availability test of the new day resets the count.
    store().setInteger(today, QPAppClient::userKeyCurrentDay);
    store().setInteger(4, QPAppClient::userKeyRewardVideoCount);
    // One second before the next day the count of 4 stands. The second that crosses into the day
    // resets it and stores the new day.
    fnd::Clock::setNowForTesting(double(today + 1) * 86400 - 1);
    client().isRewardVideoAvailable();
    EXPECT_EQ(client().rewardVideoCount(), 4);
    fnd::Clock::advanceForTesting(1);
    client().isRewardVideoAvailable();
    EXPECT_EQ(client().rewardVideoCount(), 0);
    EXPECT_EQ(client().currentDay(), today + 1);
}

// With no limit set, a count of 50 still allows videos. With a limit of 3, a count of 2 allows one
// and a count of 3 blocks it.
TEST_F(QPAppClientTest, TheDailyLimitStopsVideosWhenSet) {
    loadVideo();
    store().setInteger(50, QPAppClient::userKeyRewardVideoCount);
    EXPECT_TRUE(client().isRewardVideoAvailable());  // no limit
    client().rewardVideoLimit = 3;
    store().setInteger(2, QPAppClient::userKeyRewardVideoCount);
    EXPECT_TRUE(client().isRewardVideoAvailable());
    store().setInteger(3, QPAppClient::userKeyRewardVideoCount);
    EXPECT_FALSE(client().isRewardVideoAvailable());
    bool failed = false;
    // The overload without a view controller fails at once as well when the limit is reached.
    client().showRewardVideo([] {}, [&failed] { failed = true; });
    EXPECT_TRUE(failed);
}

TEST_F(QPAppClientTest, LoadsAreAskedForOnlyWhenNothingIsPendingOrReadyAndAnnounceAvailability) {
    auto recorder = std::make_shared<Recorder>();
    client().rewardVideoAdDelegate = recorder;
    client().loadRewardVideo();
    // The second call finds a load pending and the third finds a video ready. Only one load
    // request is made.
    client().loadRewardVideo();  // pending
    advance(RewardedVideo::kLoadSeconds);
    client().loadRewardVideo();  // ready
    EXPECT_EQ(loadRequests(), 1);
    EXPECT_EQ(recorder->log.calls, (std::vector<std::string>{"loaded", "available"}));

    watch(RewardedVideoOutcome::Rewarded);  // the close asks for the next video
    EXPECT_EQ(loadRequests(), 2);
    // The close reports unavailable after opened and playing, and a new load is asked for at the
    // same time.
    EXPECT_EQ(recorder->log.calls, (std::vector<std::string>{"loaded", "available", "opened", "playing", "unavailable"}));

    // The failure applies to the load started by the close. It reports only "failed", clears the
    // in-progress flag, and logs the error to syslog.
    RewardedVideo::shared().setOutcome(RewardedVideoOutcome::LoadFails);
    recorder->log.calls.clear();
    advance(RewardedVideo::kLoadSeconds);
    EXPECT_EQ(recorder->log.calls, std::vector<std::string>{"failed"});  // and no availability news
    EXPECT_FALSE(client().adRequestInProgress);
    EXPECT_FALSE(client().isRewardVideoAvailable());
    EXPECT_EQ(events.texts("syslog").back(), "rewardBasedVideoAd: didFailToLoadWithError Request Error: No ad to show.");
}

// Each ad break returns false and runs its completion once, so three completions give 3.
TEST_F(QPAppClientTest, AdBreaksShowNothingAndRunTheirCompletionsAtOnce) {
    EXPECT_FALSE(QPAppClient::showSplashInterstitial());
    int runs = 0;
    auto completion = [&runs] { ++runs; };
    EXPECT_FALSE(QPAppClient::showHomeInterstitial(completion));
    EXPECT_FALSE(QPAppClient::showReplayInterstitial(completion));
    EXPECT_FALSE(QPAppClient::showEndGameInterstitial(completion));
    EXPECT_EQ(runs, 3);
}

TEST_F(QPAppClientTest, CreatingTheClientRegistersTheDefaultsAndFetches) {
    events.clear();
    QPAppClient::createShared({{"ZM_MinRateStar", 4}, {"ZM_ShareFBGift", 50}});
    // Lets the background fetch finish. The passed defaults can then be read, a key not passed
    // reads 0, and the failed fetch logs one line.
    drainWorkers();
    EXPECT_EQ(svc::RemoteConfig::shared().numberForKey("ZM_MinRateStar"), 4.0);
    EXPECT_EQ(svc::RemoteConfig::shared().numberForKey("ZM_ShareFBGift"), 50.0);
    EXPECT_EQ(svc::RemoteConfig::shared().numberForKey("ZM_ForceRatePercent"), 0.0);
    ASSERT_EQ(console().size(), 1u);
    EXPECT_EQ(console()[0].rfind("Uh-oh. Got an error fetching remote values: No remote configuration", 0), 0u) << console()[0];
}

} // namespace
