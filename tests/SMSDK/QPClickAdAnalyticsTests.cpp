// Ad-click counters per kind, kept in the store, with milestone events.
#include "SMSDK/SdkTestSupport.h"

namespace {

using Kind = QPClickAdAnalytics::QPAdType;

class ClickAnalyticsTest : public zmtest::SdkTest {};

// The loop runs to 101 to show that no event follows the hundredth click. A click is logged only
// when it made the analytics list grow.
TEST_F(ClickAnalyticsTest, MilestonesAreLoggedAtFiveTenTwentyFiftyAndAHundredOnly) {
    events.clear();
    std::vector<int> logged;
    for (int click = 1; click <= 101; ++click) {
        size_t before = analytics().size();
        QPClickAdAnalytics::shared().recordAdClick(Kind::rewardVideo);
        if (analytics().size() > before) logged.push_back(click);
        if (click == 1) {
            // Each click is written to the store at once, under a key that ends in the ad kind.
            EXPECT_EQ(store().integerForKey("kUserDefaultQPClickAdAnalytics_rewardVideo"), 1);
        }
    }
    EXPECT_EQ(logged, (std::vector<int>{5, 10, 20, 50, 100}));
    EXPECT_EQ(analytics().front(), "user_click_ad_rewardVideo_5");
    EXPECT_EQ(analytics().back(), "user_click_ad_rewardVideo_100");
    EXPECT_EQ(console().front(), "QPClickAdAnalytics: clicked on rewardVideo");
}

TEST_F(ClickAnalyticsTest, StoredCountsAreReadAsIntegersAndKindsStayApart) {
    // The count is stored as the text "4". Because it is still read as the integer 4, the next
    // click makes 5 and reaches the first milestone.
    store().setString("4", "kUserDefaultQPClickAdAnalytics_rewardVideo");  // digits in a text
    store().setInteger(9, "kUserDefaultQPClickAdAnalytics_banner");
    // Rebuilds the shared instance so that it reloads its counts from the store.
    QPClickAdAnalytics::resetShared();
    QPClickAdAnalytics::shared().recordAdClick(Kind::rewardVideo);
    EXPECT_EQ(analytics(), std::vector<std::string>{"user_click_ad_rewardVideo_5"});
    EXPECT_EQ(store().integerForKey("kUserDefaultQPClickAdAnalytics_banner"), 9);
    // Clicking one kind leaves the other kinds' keys untouched.
    EXPECT_TRUE(store().objectForKey("kUserDefaultQPClickAdAnalytics_interstitial").isNull());

    // Reloading the store from its file shows that the count of 5 was saved to disk, not only kept
    // in memory.
    store().resetToFile(dir.preferencesPath());  // the next start reads what was saved
    QPClickAdAnalytics::resetShared();
    EXPECT_EQ(QPClickAdAnalytics::shared().rewardVideoCount, 5);
    EXPECT_EQ(QPClickAdAnalytics::shared().bannerCount, 9);
}

} // namespace
