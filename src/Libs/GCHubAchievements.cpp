// Achievements: the two caches (the player's achievements and their descriptions, by
// identifier), filled after each sign-in, reports with their completion banners (now or kept
// for later in achievementsCacheShowAfter), and resets. The caches belong to the instance; the
// delegate hears GCHubInCache once both hold entries. Reads go through the caches only: nothing
// here asks the game services for one achievement alone.
#include "Libs/GCHub.h"

#include "Libs/GCHubShared.h"

using gchub::shared;
using gchub::tell;

// An achievement counts as completed when the services flag it or its percent is exactly 100:
// 100.0 qualifies, 99.9 does not. reportAchievement relies on this to decide on banners.
bool GCHub::completed(const gk::Achievement& achievement) {
    return achievement.isCompleted() || achievement.percentComplete == 100;
}

void GCHub::showAchievements(BoolCompletion completion) {
    if (!screenGuards(completion)) return;
    present(gk::GameCenterViewControllerState::Achievements, std::nullopt, std::move(completion));
}

// First step of the cache fill: every description is loaded and handed to cacheAchievements, which
// then loads the player's own achievements. A failed guard or a load error only prints; no cache
// changes and the delegate hears nothing.
void GCHub::loadAchievementDescriptions() {
    if (!isConnectedToNetwork()) return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    if (!isSignedIn()) return signedOutReport();
    gk::AchievementDescription::loadAchievementDescriptions(
        [](std::vector<gk::AchievementDescriptionPtr> descriptions, gk::OptionalError error) {
            if (error) return debugPrint(GCHubError::error(error->localizedDescription).message());
            cacheAchievements(CacheList(std::move(descriptions)));
        });
}

// A description list fills the description cache, adds an empty achievement for each description
// not yet cached, then loads the player's achievements and comes back here with them. An
// achievement list overwrites those entries with the player's progress and ends the fill through
// notifyCachesReady.
void GCHub::cacheAchievements(const std::optional<CacheList>& list) {
    if (!list) return;
    GCHub* hub = requiredInstance();
    if (!hub) return;
    // Exactly one of these two pointers is non-null, since the variant holds one alternative.
    const auto* achievements = std::get_if<std::vector<gk::AchievementPtr>>(&*list);
    const auto* descriptions = std::get_if<std::vector<gk::AchievementDescriptionPtr>>(&*list);
    if (achievements || descriptions->empty()) {  // an empty list of either kind counts as achievements
        if (!achievements || achievements->empty())
            return debugPrint(GCHubError(GCHubError::Case::cantCachingGKAchievement).message());
        for (const auto& a : *achievements)
            if (a) hub->achievementsCache[a->identifier] = a;
        return notifyCachesReady();
    }
    for (const auto& d : *descriptions) {
        if (!d) continue;
        // An entry already cached is kept, so progress loaded earlier is not replaced by an empty
        // achievement.
        if (!hub->achievementsCache.count(d->identifier)) {
            if (auto a = gk::Achievement::make(d->identifier)) hub->achievementsCache[d->identifier] = a;
        }
        hub->achievementsDescriptionCache[d->identifier] = d;
    }
    gk::Achievement::loadAchievements([](std::vector<gk::AchievementPtr> mine, gk::OptionalError error) {
        // With no progress to merge, the fill ends here, so the delegate can still hear
        // GCHubInCache with the empty achievements made from the descriptions.
        if (error || mine.empty()) return notifyCachesReady();
        cacheAchievements(CacheList(std::move(mine)));
    });
}

void GCHub::notifyCachesReady() {
    GCHub* hub = shared().instance.get();
    // Reads the instance directly and stays silent while either cache is empty. tell calls
    // GCHubInCache only if the view controller adopts GCHubDelegate and has set it.
    if (!hub || hub->achievementsCache.empty() || hub->achievementsDescriptionCache.empty()) return;
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubInCache);
}

void GCHub::loadAchievementWithDescription(const std::string& identifier,
                                           std::function<void(std::optional<AchievementPair>)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        return completion(std::nullopt);
    }
    GCHub* hub = requiredInstance();
    if (!hub) return;
    auto a = hub->achievementsCache.find(identifier);
    auto d = hub->achievementsDescriptionCache.find(identifier);
    // Both caches must hold a non-null entry; an identifier known to only one cache answers
    // nothing. With no instance the completion is not called.
    if (a == hub->achievementsCache.end() || d == hub->achievementsDescriptionCache.end() || !a->second || !d->second)
        return completion(std::nullopt);
    completion(AchievementPair{a->second, d->second});
}

gk::AchievementPtr GCHub::cachedAchievement(const std::string& identifier) {
    if (identifier.empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return nullptr;
    }
    if (!isSignedIn()) {
        signedOutReport();
        return nullptr;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return nullptr;
    auto it = hub->achievementsCache.find(identifier);
    return it == hub->achievementsCache.end() ? nullptr : it->second;
}

bool GCHub::isAchievementCompleted(const std::string& identifier) {
    if (!isSignedIn()) {
        signedOutReport();
        return false;
    }
    auto achievement = cachedAchievement(identifier);
    return achievement && completed(*achievement);
}

void GCHub::reportAchievement(const std::string& identifier, double percent, bool showBannerNow, bool addToCurrent) {
    if (identifier.empty()) return debugPrint(GCHubError(GCHubError::Case::empty).message());
    if (!isSignedIn()) return signedOutReport();
    // isAchievementCompleted goes through cachedAchievement, so an unknown identifier reads as not
    // completed and is caught by the next check instead.
    if (isAchievementCompleted(identifier)) return debugPrint("Achievement is already completed");
    auto achievement = cachedAchievement(identifier);
    if (!achievement) return debugPrint("No Achievement for identifier");
    // With addToCurrent the percent accumulates: 60 cached plus 40 gives 100 and completes it,
    // while 60 plus 30 gives 90. Without it, 40 simply replaces the old value, even a higher one.
    achievement->percentComplete = addToCurrent ? achievement->percentComplete + percent : percent;
    if (completed(*achievement)) {
        if (showBannerNow) {
            debugPrint("Achievement " + identifier + " completed");
            // Online, the services show their own banner once the report below arrives. Offline, a
            // local banner is built from the cached description's title and achieved text.
            if (isConnectedToNetwork()) {
                achievement->showsCompletionBanner = true;
            } else {
                loadAchievementWithDescription(identifier, [](std::optional<AchievementPair> pair) {
                    if (pair) showBanner(pair->second->title, pair->second->achievedDescription);
                });
            }
        } else if (GCHub* hub = requiredInstance()) {
            // The identifier maps to itself, so reporting the same completion twice keeps one
            // pending entry for showPendingAchievementBanners.
            hub->achievementsCacheShowAfter[identifier] = identifier;
        }
    }
    // The changed cached object is reported whether or not it completed. The result is ignored, so
    // the cache keeps the new percent even if sending fails.
    gk::Achievement::reportAchievements({achievement}, [](gk::OptionalError) {});
}

void GCHub::cachedAchievementDescriptions(std::function<void(std::vector<gk::AchievementDescriptionPtr>)> completion) {
    if (!isSignedIn()) return signedOutReport();
    GCHub* hub = requiredInstance();
    if (!hub) return;
    if (hub->achievementsDescriptionCache.empty())
        return debugPrint(GCHubError(GCHubError::Case::noAchievement).message());
    std::vector<gk::AchievementDescriptionPtr> all;
    for (const auto& [id, d] : hub->achievementsDescriptionCache) all.push_back(d);
    completion(std::move(all));
}

std::optional<double> GCHub::achievementPercent(const std::string& identifier) {
    if (identifier.empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return std::nullopt;
    }
    if (!isSignedIn()) {
        signedOutReport();
        return std::nullopt;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return std::nullopt;
    auto it = hub->achievementsCache.find(identifier);
    if (it != hub->achievementsCache.end() && it->second) return it->second->percentComplete;
    debugPrint(GCHubError::error("No Achievement for achievementIdentifier : " + identifier).message());
    debugPrint(GCHubError(GCHubError::Case::noAchievement).message());
    return std::nullopt;
}

std::optional<std::vector<gk::AchievementPtr>> GCHub::achievementsWithPendingBanner() {
    if (!isSignedIn()) {
        signedOutReport();
        return std::nullopt;
    }
    GCHub* hub = requiredInstance();
    // No instance or no pending entry gives nothing, while entries that no longer qualify give an
    // empty list.
    if (!hub || hub->achievementsCacheShowAfter.empty()) return std::nullopt;
    std::vector<gk::AchievementPtr> pending;
    for (const auto& [key, identifier] : hub->achievementsCacheShowAfter) {
        auto it = hub->achievementsCache.find(identifier);
        // Achievements whose banner was handed to the services (showsCompletionBanner set) are
        // left out, as are ones no longer completed, for example after a reset.
        if (it != hub->achievementsCache.end() && it->second && completed(*it->second) && !it->second->showsCompletionBanner)
            pending.push_back(it->second);
    }
    return pending;
}

void GCHub::showPendingAchievementBanners(std::function<void(gk::AchievementPtr)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    auto pending = achievementsWithPendingBanner();
    if (!pending) {
        if (completion) completion(nullptr);
        return;
    }
    // Each banner answers the completion with its achievement when it finishes. An empty list
    // makes no call, so the completion is not answered.
    for (const auto& achievement : *pending) showCompletionBanner(achievement->identifier, completion, achievement);
    // The whole map is cleared, including entries filtered out above, so each waiting banner is
    // offered once.
    if (GCHub* hub = requiredInstance()) hub->achievementsCacheShowAfter.clear();
}

void GCHub::showCompletionBanner(const std::string& identifier, std::function<void(gk::AchievementPtr)> completion,
                                 const gk::AchievementPtr& achievement) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return;
    auto d = hub->achievementsDescriptionCache.find(identifier);
    // Both caches must know the identifier; otherwise the completion gets null and no banner is
    // shown.
    if (!hub->achievementsCache.count(identifier) || d == hub->achievementsDescriptionCache.end() || !d->second) {
        if (completion) completion(nullptr);
        return;
    }
    showBanner(d->second->title, d->second->achievedDescription, [completion, achievement] {
        if (completion) completion(achievement);
    });
}

void GCHub::resetAllAchievements(std::function<void(gk::AchievementPtr)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    // Cached entries are zeroed and their banner flag cleared only after the services accept the
    // reset, and each is passed to the completion; on error the completion is never called.
    gk::Achievement::resetAchievements([completion](gk::OptionalError error) {
        if (error) return debugPrint("Couldn't Reset achievement (Send data error)");
        GCHub* hub = requiredInstance();
        if (!hub) return;
        for (const auto& [identifier, achievement] : hub->achievementsCache) {
            if (!achievement) continue;
            achievement->percentComplete = 0;
            achievement->showsCompletionBanner = false;
            if (completion) completion(achievement);
            debugPrint("Reset achievement (" + identifier + ")");
        }
    });
}
