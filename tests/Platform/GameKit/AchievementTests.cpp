// Achievements kept locally: descriptions from the configuration, progress limited and never
// lowered, the completion banner once, reset, and the file across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Platform/GameKit/Achievement.h"
#include "Platform/GameKit/AchievementDescription.h"
#include "Platform/GameKit/GameKitFixture.h"

namespace {

using zmtest::GameKitTest;

class AchievementTest : public GameKitTest {
protected:
    // Reports one achievement of the local player and runs the main queue so its handler answers;
    // returns that error, empty on success.
    gk::OptionalError report(const std::string& id, double percent, bool banner = false) {
        auto a = gk::Achievement::make(id);
        a->percentComplete = percent;
        a->showsCompletionBanner = banner;
        gk::OptionalError result;
        gk::Achievement::reportAchievements({a}, [&](gk::OptionalError error) { result = error; });
        run();
        return result;
    }

    // Maps each identifier the load lists to its percent; an achievement never reported does not
    // appear, so after a reset the map is empty.
    std::map<std::string, double> progress() {
        std::map<std::string, double> map;
        gk::Achievement::loadAchievements([&](std::vector<gk::AchievementPtr> list, gk::OptionalError error) {
            EXPECT_FALSE(error);
            for (const auto& a : list) map[a->identifier] = a->percentComplete;
        });
        run();
        return map;
    }
};

// All three descriptions come in configuration order, the secret one too, each with its achieved
// text rather than its unachieved one; an empty identifier makes no achievement.
TEST_F(AchievementTest, DescriptionsComeFromTheConfigurationInOrder) {
    std::vector<std::string> titles;
    gk::AchievementDescription::loadAchievementDescriptions(
        [&](std::vector<gk::AchievementDescriptionPtr> list, gk::OptionalError error) {
            EXPECT_FALSE(error);
            for (const auto& d : list) titles.push_back(d->title + "|" + d->achievedDescription);
        });
    run();
    EXPECT_EQ(titles, (std::vector<std::string>{"First Blood|You threw your first knife.",
                                                "Centurion|A hundred knives stuck.", "Secret|Found it."}));
    EXPECT_FALSE(gk::Achievement::make(""));
}

// Trace: 40 is stored, 25 is ignored since progress never falls, and 130 is stored as 100;
// reloadForTesting rereads the file, so the map shows what was written.
TEST_F(AchievementTest, ProgressIsLimitedNeverLoweredAndKeptAcrossARestart) {
    EXPECT_FALSE(report("test.hundred", 40));
    EXPECT_FALSE(report("test.hundred", 25));   // lower: kept at 40
    EXPECT_FALSE(report("test.first", 130));    // limited to 100
    gk::LocalGameServices::shared().reloadForTesting();
    auto now = progress();
    EXPECT_EQ(now, (std::map<std::string, double>{{"test.first", 100}, {"test.hundred", 40}}));

    // An identifier outside the configuration fails with InvalidParameter, and a NaN percent is
    // expected to fail too.
    auto error = report("test.unknown", 10);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, gk::ErrorCode::InvalidParameter);
    EXPECT_TRUE(report("test.first", std::nan("")));
}

// 50 with the flag shows nothing and 100 shows the title and achieved text. Running kTotalSeconds
// lets that banner end, so the later checks see only new banners: none for repeating a completed
// achievement, none for completing without the flag.
TEST_F(AchievementTest, CompletingWithTheBannerFlagShowsItsBannerOnce) {
    report("test.first", 50, true);
    EXPECT_FALSE(gk::NotificationBanner::current());
    report("test.first", 100, true);
    auto shown = gk::NotificationBanner::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "First Blood");
    EXPECT_EQ(shown->message, "You threw your first knife.");
    run(gk::NotificationBanner::kTotalSeconds);
    report("test.first", 100, true);  // already completed: no second banner
    EXPECT_FALSE(gk::NotificationBanner::current());
    report("test.hundred", 100, false);
    EXPECT_FALSE(gk::NotificationBanner::current());
}

// Ann's 60 on test.first goes straight to the services; reset must empty the local player's list
// and leave her one achievement.
TEST_F(AchievementTest, ResetForgetsTheLocalPlayersProgressOnly) {
    report("test.first", 100);
    auto other = gk::Player::make("L:ann", "ann");
    gk::LocalGameServices::shared().submitAchievement(other->playerID(), "test.first", 60);
    // Seeded with an error so that EXPECT_FALSE proves the handler ran and cleared it.
    gk::OptionalError result{gk::Error{}};
    gk::Achievement::resetAchievements([&](gk::OptionalError error) { result = error; });
    run();
    EXPECT_FALSE(result);
    EXPECT_TRUE(progress().empty());
    EXPECT_EQ(gk::LocalGameServices::shared().achievementsOf("L:ann").size(), 1u);
}

// Each of the four requests must answer with an error while signed out; the counter adds one per
// failing answer.
TEST_F(AchievementTest, SignedOutEveryRequestFails) {
    gk::LocalPlayer::setSignedInSwitch(false);
    int failures = 0;
    gk::Achievement::loadAchievements([&](auto, gk::OptionalError e) { failures += bool(e); });
    gk::AchievementDescription::loadAchievementDescriptions([&](auto, gk::OptionalError e) { failures += bool(e); });
    gk::Achievement::resetAchievements([&](gk::OptionalError e) { failures += bool(e); });
    failures += bool(report("test.first", 100));
    run();
    EXPECT_EQ(failures, 4);
}

} // namespace
