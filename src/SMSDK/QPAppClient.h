#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Value.h"
#include "Platform/Services/RewardedVideo.h"

namespace ui {
class ViewController;
}

// Told about the rewarded video's progress and availability; every requirement is optional.
class RewardVideoAdDelegate {
public:
    virtual ~RewardVideoAdDelegate() = default;
    virtual void rewardVideoLoadSuccess() {}
    virtual void rewardVideoLoadFailed() {}
    virtual void rewardVideoDidOpen() {}
    virtual void rewardVideoStartPlaying() {}
    virtual void rewardVideoStatusDidChangedWithVideoAvailableNow(bool /*available*/) {}
};

// Supplies the rewarded-video unit identifier (the application delegate).
class QPAppClientDelegate {
public:
    virtual ~QPAppClientDelegate() = default;
    virtual std::string rewardVideoAdUnitId() = 0;
};

// The one object through which the game deals with rewarded videos: whether one can be shown
// now, showing one with a success and a failure continuation, the count of videos shown per
// calendar day (UTC days since 1970, from fnd::Clock), reloading after each video, and clicks
// through a video counted by QPClickAdAnalytics. Creating it registers the remote-configuration
// defaults and starts the first fetch. Everything runs on the main thread.
//
// The outcome of a show is decided when the video closes: success exactly when the network
// reported a reward while it was on screen. A reward reported after the close is dropped, so it
// never counts for a later video.
class QPAppClient : public svc::RewardedVideoDelegate, public std::enable_shared_from_this<QPAppClient> {
public:
    static constexpr const char* userKeyRewardVideoCount = "userKeyRewardVideoCount";
    static constexpr const char* userKeyCurrentDay = "userKeyCurrentDay";
    static constexpr const char* userKeyPlayCount = "userKeyPlayCount";
    static constexpr const char* notificationInterstitialDidFailToPresent = "notificationInterstitialDidFailToPresent";

    // The one client, or null before createShared.
    static QPAppClient* shared();
    // Creates the client with the game's remote-configuration defaults (full key -> value).
    static QPAppClient& createShared(const fnd::Dictionary& defaults = {});
    // Drops the client and resets the network (tests).
    static void destroyShared();

    explicit QPAppClient(const fnd::Dictionary& defaults);

    bool adRequestInProgress = false;
    svc::RewardedVideo* rewardBasedVideo = nullptr;
    // Most videos per day; 0 means no limit.
    int rewardVideoLimit = 0;
    std::function<void(const svc::AdReward&)> rewardVideoSuccess;
    std::function<void()> rewardVideoFail;
    std::optional<svc::AdReward> rewardVideoResult;
    std::weak_ptr<RewardVideoAdDelegate> rewardVideoAdDelegate;
    bool rewardVideoIsPresenting = false;
    std::shared_ptr<QPAppClientDelegate> delegate;

    // Videos shown on the stored day, and that day (whole days since 1970); 0 when absent. The
    // stored count stops at its largest value and reads clamped to int, as the play count does.
    int rewardVideoCount() const;
    int currentDay() const;
    // Starts a new day's count (0) when the stored day is before today.
    void resetDailyCountersIfNeeded();
    // Asks the network for a video unless a request is outstanding or one is ready.
    void loadRewardVideo();
    // A video is ready and the day's limit is not reached.
    bool isRewardVideoAvailable();
    // Counts the video at once and presents it on the main queue (from `presenter`, else the
    // top-most controller); `success` runs with the reward when it closes rewarded, `failure`
    // otherwise. Without an available video prints "Can't show rewarded video" and runs
    // `failure` before returning.
    void showRewardVideo(std::shared_ptr<ui::ViewController> presenter, std::function<void(const svc::AdReward&)> success,
                         std::function<void()> failure);
    void showRewardVideo(std::function<void()> success, std::function<void()> failure);

    // Advertisement breaks: none is ever shown. The three with a completion run it at once.
    static bool showSplashInterstitial();
    static bool showHomeInterstitial(const std::function<void()>& completion);
    static bool showReplayInterstitial(const std::function<void()>& completion);
    static bool showEndGameInterstitial(const std::function<void()>& completion);

    // The rate request at the start of a play: counts the play and, from the sixth, with the
    // remote percentage's chance and unless the player has rated, asks for a rating (the
    // five-star overlay or an alert; true) instead of running `continuation` at once (false).
    static bool checkRatePrompt(std::function<void()> continuation);
    // Plays counted so far; the stored count stops at its largest value and reads clamped to int.
    static int playCount();
    // The rate alert's buttons: 0 "Ok" rates (the continuation does not run), 1 "Later" runs it.
    static void handleRateAlertButton(size_t index, const std::function<void()>& continuation);

    // Network reports.
    void rewardBasedVideoAdDidReceive() override;
    void rewardBasedVideoAdDidFailToLoad(const std::string& error) override;
    void rewardBasedVideoAdDidOpen() override;
    void rewardBasedVideoAdDidStartPlaying() override;
    void rewardBasedVideoAdDidRewardUser(const svc::AdReward& reward) override;
    void rewardBasedVideoAdDidClose() override;
    void rewardBasedVideoAdWillLeaveApplication() override;

private:
    std::string unitId() const;
    // A stored counter read clamped to int (0 when absent).
    static int storedCount(const char* key);
};
