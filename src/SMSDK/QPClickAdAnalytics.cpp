/*
 * Counts ad clicks per kind through one shared instance. The constructor loads each kind's counter
 * from UserDefaults. recordAdClick raises the in-memory counter, logs any milestone, writes the
 * counter back, then tells the delegate. counter maps a kind to its int field, and count reads
 * that field for const callers.
 */
#include "SMSDK/QPClickAdAnalytics.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"

QPClickAdAnalytics& QPClickAdAnalytics::shared() { return fnd::SharedSlot<QPClickAdAnalytics>::instance(); }

void QPClickAdAnalytics::resetShared() { fnd::SharedSlot<QPClickAdAnalytics>::reset(); }

QPClickAdAnalytics::QPClickAdAnalytics() {
    for (QPAdType type : kAdTypes) loadCount(type);
}

std::string QPClickAdAnalytics::name(QPAdType type) {
    switch (type) {
        case QPAdType::banner: return "banner";
        case QPAdType::nativeBanner: return "nativeBanner";
        case QPAdType::interstitial: return "interstitial";
        case QPAdType::rewardVideo: return "rewardVideo";
    }
    // Reached only by a value outside the four enumerators, which then gets an empty name and a
    // key ending in "_".
    return "";
}

std::string QPClickAdAnalytics::countKey(QPAdType type) { return "kUserDefaultQPClickAdAnalytics_" + name(type); }

std::vector<std::string> QPClickAdAnalytics::storeKeys() {
    std::vector<std::string> keys;
    for (QPAdType type : kAdTypes) keys.push_back(countKey(type));
    return keys;
}

int& QPClickAdAnalytics::counter(QPAdType type) {
    switch (type) {
        case QPAdType::banner: return bannerCount;
        case QPAdType::nativeBanner: return nativeBannerCount;
        case QPAdType::interstitial: return interstitialCount;
        // rewardVideo, and any value outside the enumerators, fall through to rewardVideoCount.
        case QPAdType::rewardVideo: break;
    }
    return rewardVideoCount;
}

// counter is non-const only because it returns a writable reference; this path only reads through
// it.
int QPClickAdAnalytics::count(QPAdType type) const { return const_cast<QPClickAdAnalytics*>(this)->counter(type); }

void QPClickAdAnalytics::loadCount(QPAdType type) {
    // An integer as stored; anything else through the store's integer reading.
    counter(type) = int(fnd::UserDefaults::standard().integerForKey(countKey(type)));
}

void QPClickAdAnalytics::saveCount(QPAdType type) {
    auto& store = fnd::UserDefaults::standard();
    store.setInteger(counter(type), countKey(type));
    store.synchronize();
}

void QPClickAdAnalytics::recordAdClick(QPAdType type) {
    // n is the count after this click: a counter loaded as 4 becomes 5, and that click is a
    // milestone.
    const int n = ++counter(type);
    fnd::consoleLog("QPClickAdAnalytics: clicked on " + name(type));
    // Milestones fire on exact counts only, so the 5th banner click logs "user_click_ad_banner_5"
    // and the 6th logs nothing.
    logClickMilestone(type, n);
    saveCount(type);
    // The delegate is held weakly; an expired one is skipped.
    if (auto d = delegate.lock()) d->didRecordAdClick(type);
}

void QPClickAdAnalytics::logClickMilestone(QPAdType type, int count) {
    switch (count) {
        case 5:
        case 10:
        case 20:
        case 50:
        case 100: svc::Analytics::logEvent("user_click_ad_" + name(type) + "_" + std::to_string(count)); break;
        default: break;
    }
}
