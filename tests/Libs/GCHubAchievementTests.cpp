// The wrapper's achievements: the caches filled after sign-in, reports with their banners now
// or later, questions answered from the caches, and reset.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Libs/GCHubFixture.h"
#include "Platform/GameKit/NotificationBanner.h"

namespace {

using zmtest::GCHubTest;
using zmtest::Lines;

// Adds two helpers to the shared fixture: one that signs in and fills the caches, and one that
// lists the achievement identifiers handed to the services.
class GCHubAchievementTest : public GCHubTest {
protected:
    // The instance with both caches filled, as a sign-in that reaches the delegate fills them.
    std::shared_ptr<GCHub> filled() {
        // A sign-in that reaches the delegate loads the descriptions asynchronously. ui.step lets
        // that load finish, so the delegate hears "in cache" before the check below.
        auto h = hub();
        h->authenticationChanged();
        ui.step();
        EXPECT_EQ(root->log, (Lines{"authenticated", "in cache"}));
        // Drains the sign-in debug text so the next console() call in a test holds only that
        // test's own lines.
        console();
        // Clears the delegate log so each test's root->log expectations start empty.
        root->log.clear();
        return h;
    }

    // Returns the identifiers of "achievement" events in the order they were sent, using "" when
    // the identifier field is absent. console() clears events, so the list covers only reports
    // since the last console() or events.clear().
    std::vector<std::string> reported() {
        std::vector<std::string> ids;
        for (const auto& e : events.events())
            if (e.kind == "achievement") ids.push_back(fnd::Value(e.fields)["identifier"].stringOr(""));
        return ids;
    }
};

// The progress of 30 is stored with the services before sign-in, so the cache must take it from
// there and not start fresh.
TEST_F(GCHubAchievementTest, SignInFillsBothCachesWithTheStoredProgress) {
    gk::LocalGameServices::shared().submitAchievement(gk::LocalPlayer::localPlayer()->playerID(), "test.hundred", 30);
    auto h = filled();
    // Three descriptions give three cached achievements, one for each description.
    EXPECT_EQ(h->achievementsDescriptionCache.size(), 3u);
    ASSERT_EQ(h->achievementsCache.size(), 3u);
    EXPECT_EQ(h->achievementsCache["test.hundred"]->percentComplete, 30);
    EXPECT_EQ(h->achievementsCache["test.first"]->percentComplete, 0);  // a fresh one until reported
    EXPECT_EQ(GCHub::achievementPercent("test.hundred"), 30);
}

// configure({}, {}) leaves the services with no descriptions. Sign-in must then write the caching
// error, leave both caches empty, start no retry timer and never tell the delegate "in cache".
TEST_F(GCHubAchievementTest, AnEmptyDescriptionListLeavesTheCachesEmptyWithoutRetry) {
    gk::LocalGameServices::shared().configure({}, {});
    auto h = hub();
    h->authenticationChanged();
    ui.step();
    EXPECT_EQ(console(), Lines{"Can' t caching GKAchievement\n( Have you create achievements in ItuneConnect ? )"});
    EXPECT_TRUE(h->achievementsCache.empty());
    EXPECT_TRUE(h->achievementsDescriptionCache.empty());
    EXPECT_FALSE(h->timerNetAndPlayer);
    EXPECT_EQ(root->log, Lines{"authenticated"});  // no "in cache"
}

// Reports add to the cached percentage and are not capped. Worked through: 0 + 50 + 60 = 110, and
// 110 still counts as completed. Each report is also sent on to the services.
TEST_F(GCHubAchievementTest, ProgressAddsUpWithoutALimit) {
    filled();
    GCHub::reportAchievement("test.hundred", 50, false, false);
    GCHub::reportAchievement("test.hundred", 60, false, true);
    EXPECT_EQ(GCHub::achievementPercent("test.hundred"), 110);
    EXPECT_TRUE(GCHub::isAchievementCompleted("test.hundred"));
    EXPECT_EQ(reported(), (Lines{"test.hundred", "test.hundred"}));
}

// The first report brings "test.first" to 100. The second is refused with a message and nothing is
// sent. An unknown identifier and an empty one each get their own text.
TEST_F(GCHubAchievementTest, AnAchievementAlreadyCompletedIsNotSentAgain) {
    filled();
    GCHub::reportAchievement("test.first", 100, false, false);
    events.clear();
    GCHub::reportAchievement("test.first", 100, true, false);
    EXPECT_EQ(console(), Lines{"Achievement is already completed"});
    EXPECT_TRUE(reported().empty());
    GCHub::reportAchievement("test.none", 10, true, false);
    GCHub::reportAchievement("", 10, true, false);
    EXPECT_EQ(console(), (Lines{"No Achievement for identifier", "\nThe parameter is empty"}));
}

// Online with the banner asked for now, the flag is set on the cached achievement and the services
// show a banner with the description's title. Nothing is left pending.
TEST_F(GCHubAchievementTest, CompletingWithTheBannerNowOnlineLetsTheServicesShowIt) {
    auto h = filled();
    GCHub::reportAchievement("test.first", 100, true, false);
    EXPECT_TRUE(h->achievementsCache["test.first"]->showsCompletionBanner);
    EXPECT_EQ(console(), Lines{"Achievement test.first completed"});
    ASSERT_TRUE(gk::NotificationBanner::current());
    EXPECT_EQ(gk::NotificationBanner::current()->title, "First Blood");
    EXPECT_FALSE(GCHub::achievementsWithPendingBanner());
}

// Offline, the services' flag stays off and the wrapper shows its own banner with the
// description's text. The report is still sent.
TEST_F(GCHubAchievementTest, CompletingWithTheBannerNowOfflineShowsTheWrappersOwn) {
    auto h = filled();
    offline();
    GCHub::reportAchievement("test.hundred", 100, true, false);
    EXPECT_FALSE(h->achievementsCache["test.hundred"]->showsCompletionBanner);
    ASSERT_TRUE(gk::NotificationBanner::current());
    EXPECT_EQ(gk::NotificationBanner::current()->message, "A hundred knives stuck.");
    EXPECT_EQ(reported(), Lines{"test.hundred"});  // handed on without a network guard
}

// With the banner deferred, both completions go into the pending list in report order and nothing
// is shown yet.
TEST_F(GCHubAchievementTest, ADeferredBannerWaitsUntilThePendingBannersAreShown) {
    filled();
    GCHub::reportAchievement("test.first", 100, false, false);
    GCHub::reportAchievement("test.hundred", 100, false, false);
    EXPECT_FALSE(gk::NotificationBanner::current());
    auto pending = GCHub::achievementsWithPendingBanner();
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 2u);

    std::vector<std::string> shown;
    // Takes the whole pending list: one banner shows at once and the next waits, so the callback
    // is not called yet.
    GCHub::showPendingAchievementBanners([&](gk::AchievementPtr a) { shown.push_back(a ? a->identifier : "none"); });
    EXPECT_FALSE(GCHub::achievementsWithPendingBanner());  // emptied
    EXPECT_EQ(gk::NotificationBanner::waitingCount(), 1u);
    // Two banners shown one after another at 60 steps per second, plus a margin of 4 steps. The
    // callback fires for each achievement as its banner leaves.
    ui.step(int(gk::NotificationBanner::kTotalSeconds * 2 * 60) + 4);
    EXPECT_EQ(shown, (Lines{"test.first", "test.hundred"}));  // each once its banner has gone

    shown.clear();
    // With the list now empty, the callback is still called exactly once, with no achievement.
    GCHub::showPendingAchievementBanners([&](gk::AchievementPtr a) { shown.push_back(a ? a->identifier : "none"); });
    EXPECT_EQ(shown, Lines{"none"});
}

// Reset calls back once per cached achievement, in identifier order. It sets each cached
// percentage back to zero, empties the services' stored progress and writes one debug line per
// identifier.
TEST_F(GCHubAchievementTest, ResetAnswersOncePerCachedAchievement) {
    auto h = filled();
    GCHub::reportAchievement("test.first", 100, false, false);
    std::vector<std::string> reset;
    GCHub::resetAllAchievements([&](gk::AchievementPtr a) { reset.push_back(a->identifier); });
    ui.step();
    EXPECT_EQ(reset, (Lines{"test.first", "test.hundred", "test.secret"}));
    EXPECT_EQ(GCHub::achievementPercent("test.first"), 0);
    EXPECT_FALSE(GCHub::isAchievementCompleted("test.first"));
    EXPECT_TRUE(gk::LocalGameServices::shared().achievementsOf(gk::LocalPlayer::localPlayer()->playerID()).empty());
    EXPECT_EQ(console(), (Lines{"Reset achievement (test.first)", "Reset achievement (test.hundred)",
                                "Reset achievement (test.secret)"}));

    // With the cache emptied, reset has nothing to walk, so the callback never runs.
    h->achievementsCache.clear();
    reset.clear();
    GCHub::resetAllAchievements([&](gk::AchievementPtr a) { reset.push_back(a->identifier); });
    ui.step();
    EXPECT_TRUE(reset.empty());
}

// Signed in, the questions are answered straight from the caches: the pair is set before any
// ui.step.
TEST_F(GCHubAchievementTest, QuestionsAnsweredFromTheCaches) {
    filled();
    std::optional<GCHub::AchievementPair> pair;
    GCHub::loadAchievementWithDescription("test.first", [&](auto p) { pair = p; });
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->second->title, "First Blood");
    std::vector<gk::AchievementDescriptionPtr> all;
    GCHub::cachedAchievementDescriptions([&](auto list) { all = list; });
    EXPECT_EQ(all.size(), 3u);
    // An unknown identifier gives no percentage and writes both the lookup text and the caching
    // hint.
    EXPECT_FALSE(GCHub::achievementPercent("test.nothing"));
    EXPECT_EQ(console(), (Lines{"No Achievement for achievementIdentifier : test.nothing",
                                "No GKAchievement and GKAchievementDescription\n\n( Have you create achievements in ItuneConnect ? )"}));

    // Signed out, each of the three calls tells the delegate "not authenticated".
    gk::LocalPlayer::setSignedInSwitch(false);
    root->log.clear();
    bool called = false;
    GCHub::cachedAchievementDescriptions([&](auto) { called = true; });
    // Of the three, only the load calls back, and with no pair, so called turns true. The
    // description list gives no answer.
    GCHub::loadAchievementWithDescription("test.first", [&](auto p) { called = !p; });
    EXPECT_FALSE(GCHub::cachedAchievement("test.first"));
    EXPECT_TRUE(called);  // only the load answers, with none
    EXPECT_EQ(root->log, (Lines{"not authenticated", "not authenticated", "not authenticated"}));
}

} // namespace
