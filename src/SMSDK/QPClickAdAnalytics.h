#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

// Counts the player's clicks through advertisements, per kind, kept in the store across launches
// ("kUserDefaultQPClickAdAnalytics_<kind>"); the 5th, 10th, 20th, 50th and 100th click of a kind
// log the event "user_click_ad_<kind>_<n>".
class QPClickAdAnalytics {
public:
    enum class QPAdType { banner, nativeBanner, interstitial, rewardVideo };
    static constexpr std::array<QPAdType, 4> kAdTypes{QPAdType::banner, QPAdType::nativeBanner, QPAdType::interstitial,
                                                      QPAdType::rewardVideo};

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didRecordAdClick(QPAdType type) = 0;
    };

    // Made on first use and kept for the process.
    static QPClickAdAnalytics& shared();
    // Forgets the instance (tests); the next use loads the counters again.
    static void resetShared();

    QPClickAdAnalytics();

    std::weak_ptr<Delegate> delegate;
    int bannerCount = 0;
    int nativeBannerCount = 0;
    int interstitialCount = 0;
    int rewardVideoCount = 0;

    static std::string name(QPAdType type);
    static std::string countKey(QPAdType type);
    // The count keys of every kind.
    static std::vector<std::string> storeKeys();
    int count(QPAdType type) const;

    void loadCount(QPAdType type);
    void saveCount(QPAdType type);
    void recordAdClick(QPAdType type);
    static void logClickMilestone(QPAdType type, int count);

private:
    int& counter(QPAdType type);
};
