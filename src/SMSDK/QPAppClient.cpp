/*
 * Implements the rewarded-video client. A single shared instance, made by createShared, becomes
 * the network's delegate and turns its reports into delegate calls and into the success or failure
 * continuation of the current show. Daily counts live in user defaults and are reset by
 * resetDailyCountersIfNeeded before availability is judged. A show stores its continuations,
 * counts the video and presents it; the close report settles the outcome from the reward kept
 * since the open, then asks for the next video. The interstitial calls show nothing and only run
 * their completions.
 */
#include "SMSDK/QPAppClient.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/UIKit/ViewController.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/QPClickAdAnalytics.h"
#include "SMSDK/SMAlertHelper.h"

namespace {
std::shared_ptr<QPAppClient>& sharedClient() {
    // The one client lives in this function-local static, and shared hands out a raw pointer to
    // it.
    static std::shared_ptr<QPAppClient> client;
    return client;
}

void storeInteger(int value, const char* key) {
    auto& store = fnd::UserDefaults::standard();
    store.setInteger(value, key);
    store.synchronize();
}

template <class Call>
void tellDelegate(const std::weak_ptr<RewardVideoAdDelegate>& delegate, Call&& call) {
    // A delegate that is gone is skipped without notice.
    if (auto d = delegate.lock()) call(*d);
}

// The amount in its shortest decimal text ("10", "2.5").
std::string decimal(double amount) {
    std::ostringstream out;
    // Default stream formatting gives six significant digits, so 1234567.0 prints as
    // "1.23457e+06".
    out << amount;
    return out.str();
}
} // namespace

QPAppClient* QPAppClient::shared() { return sharedClient().get(); }

QPAppClient& QPAppClient::createShared(const fnd::Dictionary& defaults) {
    // An existing client is destroyed first, which also resets the network.
    if (sharedClient()) destroyShared();
    sharedClient() = std::make_shared<QPAppClient>(defaults);
    // The network reports to the client from now on.
    sharedClient()->rewardBasedVideo = &svc::RewardedVideo::shared();
    sharedClient()->rewardBasedVideo->delegate = sharedClient();
    return *sharedClient();
}

void QPAppClient::destroyShared() {
    sharedClient().reset();
    svc::RewardedVideo::resetShared();
}

QPAppClient::QPAppClient(const fnd::Dictionary& defaults) {
    QPAppConfig::registerDefaults(defaults);
    svc::RemoteConfig::shared().fetch(0, &QPAppConfig::handleRemoteConfigFetch);
    resetDailyCountersIfNeeded();
}

int QPAppClient::storedCount(const char* key) {
    // Stored values outside the int range are clamped, so 3000000000 reads as INT_MAX.
    return int(std::clamp<int64_t>(fnd::UserDefaults::standard().integerForKey(key), INT_MIN, INT_MAX));
}

int QPAppClient::rewardVideoCount() const { return storedCount(userKeyRewardVideoCount); }

int QPAppClient::currentDay() const { return storedCount(userKeyCurrentDay); }

void QPAppClient::resetDailyCountersIfNeeded() {
    int today = int(fnd::Clock::daysSince1970());
    // A stored day equal to or after today changes nothing, so a clock set back does not reset the
    // count. An absent day reads 0, so the first run resets. For example, with a stored day of
    // 19000 and today at 19001, the day becomes 19001 and the count 0.
    if (currentDay() >= today) return;
    storeInteger(today, userKeyCurrentDay);
    storeInteger(0, userKeyRewardVideoCount);
}

std::string QPAppClient::unitId() const {
    if (delegate) return delegate->rewardVideoAdUnitId();
    // Tools and tests run without the application delegate: the bundle's unit.
    return fnd::Bundle::main().objectForInfoDictionaryKey("ZMRewardVideoAdUnitId").stringOr("");
}

void QPAppClient::loadRewardVideo() {
    // Only one request runs at a time; the receive and fail-to-load reports clear this flag.
    if (adRequestInProgress) return;
    // No request is needed when there is no network or a video is already loaded.
    if (!rewardBasedVideo || rewardBasedVideo->isReady()) return;
    rewardBasedVideo->load(unitId());
    adRequestInProgress = true;
}

bool QPAppClient::isRewardVideoAvailable() {
    // Resetting first lets a new day's count apply. With a limit of 3, a count of 3 reports false,
    // and a limit of 0 never limits.
    resetDailyCountersIfNeeded();
    return rewardBasedVideo && rewardBasedVideo->isReady() &&
           (rewardVideoLimit == 0 || rewardVideoCount() < rewardVideoLimit);
}

void QPAppClient::showRewardVideo(std::shared_ptr<ui::ViewController> presenter,
                                  std::function<void(const svc::AdReward&)> success, std::function<void()> failure) {
    rewardVideoSuccess = std::move(success);
    rewardVideoFail = std::move(failure);
    if (!isRewardVideoAvailable()) {
        fnd::consoleLog("Can't show rewarded video");
        // Failure is moved out and success cleared before failure runs, so a show started from
        // inside failure keeps its own continuations.
        auto fail = std::move(rewardVideoFail);
        rewardVideoSuccess = nullptr;
        if (fail) fail();
        return;
    }
    std::weak_ptr<QPAppClient> weak = weak_from_this();
    fnd::DispatchQueue::main().async([weak, presenter = std::move(presenter)] {
        auto self = weak.lock();
        if (!self || !self->rewardBasedVideo) return;
        self->rewardBasedVideo->present(presenter ? presenter : topmostViewController());
    });
    // The count rises when the show is requested, before the network reports the video open.
    auto& store = fnd::UserDefaults::standard();
    store.incrementInteger(userKeyRewardVideoCount);
    store.synchronize();
}

void QPAppClient::showRewardVideo(std::function<void()> success, std::function<void()> failure) {
    // Adapts a continuation that takes no reward; an empty success is never called.
    showRewardVideo(
        nullptr,
        [success = std::move(success)](const svc::AdReward&) {
            if (success) success();
        },
        std::move(failure));
}

bool QPAppClient::showSplashInterstitial() { return false; }

bool QPAppClient::showHomeInterstitial(const std::function<void()>& completion) {
    if (completion) completion();
    return false;
}

bool QPAppClient::showReplayInterstitial(const std::function<void()>& completion) {
    if (completion) completion();
    return false;
}

bool QPAppClient::showEndGameInterstitial(const std::function<void()>& completion) {
    if (completion) completion();
    return false;
}

void QPAppClient::rewardBasedVideoAdDidReceive() {
    // Clearing the flag allows the next loadRewardVideo. The delegate then hears of the load and
    // of availability.
    adRequestInProgress = false;
    tellDelegate(rewardVideoAdDelegate, [](RewardVideoAdDelegate& d) { d.rewardVideoLoadSuccess(); });
    tellDelegate(rewardVideoAdDelegate,
                 [](RewardVideoAdDelegate& d) { d.rewardVideoStatusDidChangedWithVideoAvailableNow(true); });
    fnd::consoleLog("Reward based video ad is received.");
}

void QPAppClient::rewardBasedVideoAdDidFailToLoad(const std::string& error) {
    // Clearing the flag lets a later loadRewardVideo try again; nothing here retries on its own.
    adRequestInProgress = false;
    tellDelegate(rewardVideoAdDelegate, [](RewardVideoAdDelegate& d) { d.rewardVideoLoadFailed(); });
    fnd::EventLog::emit("syslog", {{"text", "rewardBasedVideoAd: didFailToLoadWithError " + error}});
}

void QPAppClient::rewardBasedVideoAdDidOpen() {
    fnd::consoleLog("Opened reward based video ad.");
    rewardVideoIsPresenting = true;
    rewardVideoResult.reset();  // nothing of an earlier video counts for this one
    tellDelegate(rewardVideoAdDelegate, [](RewardVideoAdDelegate& d) { d.rewardVideoDidOpen(); });
}

void QPAppClient::rewardBasedVideoAdDidStartPlaying() {
    fnd::consoleLog("Reward based video ad started playing.");
    tellDelegate(rewardVideoAdDelegate, [](RewardVideoAdDelegate& d) { d.rewardVideoStartPlaying(); });
    // A video that is playing is used up, so availability is reported as false.
    tellDelegate(rewardVideoAdDelegate,
                 [](RewardVideoAdDelegate& d) { d.rewardVideoStatusDidChangedWithVideoAvailableNow(false); });
}

void QPAppClient::rewardBasedVideoAdDidRewardUser(const svc::AdReward& reward) {
    fnd::consoleLog("Reward received with currency: " + reward.type + ", amount " + decimal(reward.amount) + ".");
    // Rewards are kept only between the open and close reports.
    if (!rewardVideoIsPresenting) {
        fnd::consoleLog("The reward came after the video closed; it is dropped.");
        return;
    }
    // The reward is held until the close report decides the outcome.
    rewardVideoResult = reward;
}

void QPAppClient::rewardBasedVideoAdDidClose() {
    fnd::consoleLog("Reward based video ad is closed.");
    // The continuations of this request run once and are let go.
    auto success = std::move(rewardVideoSuccess);
    auto failure = std::move(rewardVideoFail);
    // Both continuations are cleared before either runs, so one that starts a new show keeps that
    // show's continuations.
    rewardVideoSuccess = nullptr;
    rewardVideoFail = nullptr;
    if (rewardVideoResult) {
        svc::AdReward reward = *rewardVideoResult;
        rewardVideoResult.reset();
        if (success) success(reward);
    } else if (failure) {
        failure();
    }
    // rewardVideoIsPresenting stays true while the continuations run, and the next video is
    // requested only afterwards.
    rewardVideoIsPresenting = false;
    loadRewardVideo();
}

void QPAppClient::rewardBasedVideoAdWillLeaveApplication() {
    fnd::consoleLog("Reward based video ad will leave application.");
    QPClickAdAnalytics::shared().recordAdClick(QPClickAdAnalytics::QPAdType::rewardVideo);
}
