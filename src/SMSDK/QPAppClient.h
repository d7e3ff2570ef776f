#pragma once
#include <functional>
#include <memory>

// The rewarded-video client, as far as a run's continue offer uses it: today's video count
// against the daily limit, the day rollover, whether a video can be shown now, and showing one.
// The advertising network behind it is simulated: a video is ready unless told otherwise, and
// a shown video is always watched to its reward.
class QPAppClient {
public:
    static constexpr const char* userKeyRewardVideoCount = "userKeyRewardVideoCount";
    static constexpr const char* userKeyCurrentDay = "userKeyCurrentDay";
    static constexpr const char* userKeyPlayCount = "userKeyPlayCount";

    // The one client, or null before createShared.
    static QPAppClient* shared();
    static QPAppClient& createShared();
    static void destroyShared();

    QPAppClient();

    // Most videos per day; 0 means no limit.
    int rewardVideoLimit = 0;
    // Whether the network has a video loaded and ready.
    bool rewardVideoReady = true;

    // Videos shown on the stored day, and that day (whole days since 1970); 0 when absent.
    int rewardVideoCount() const;
    int currentDay() const;
    // Starts a new day's count (0) when the stored day is before today.
    void resetDailyCountersIfNeeded();
    // A video is ready and the day's limit is not reached.
    bool isRewardVideoAvailable();
    // Counts the video at once and, on the main queue, runs `success` when it has been watched;
    // without an available video prints "Can't show rewarded video" and runs `failure` at once.
    void showRewardVideo(std::function<void()> success, std::function<void()> failure);

    // The rate request at the start of a play: counts the play and runs `continuation` unless it
    // asks for a rating instead (true).
    static bool checkRatePrompt(std::function<void()> continuation);
    static int playCount();
};
