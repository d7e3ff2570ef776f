// The SDK's remote-configuration keys, defaults, typed getters and fetch completion.
#include "Platform/Foundation/Files.h"
#include "SMSDK/SdkTestSupport.h"

namespace {

class QPAppConfigTest : public zmtest::SdkTest {
protected:
    svc::RemoteConfig& config() { return svc::RemoteConfig::shared(); }
    // The value is activated at once, so a getter read right after this call sees it without any
    // fetch.
    void set(const std::string& key, const fnd::Value& value) { config().setFetchedValueAndActivate(key, value); }
};

// Each registered default is read back by numberForKey as a double, so 3 becomes 3.0. Keys with no
// fetched value fall back to built-in values: forceRatePercent gives 0, newGame gives
// kDefaultNewGame, and moreGames gives four entries.
TEST_F(QPAppConfigTest, DefaultsStandUntilAFetchSucceedsAndOverridesWin) {
    QPAppConfig::registerDefaults({{"ZM_MinRateStar", 3}, {"ZM_GoFBGift", 20}});
    EXPECT_EQ(QPAppConfig::forceRatePercent(), 0);
    EXPECT_EQ(config().numberForKey(QPAppConfig::minRateStarKey()), 3.0);
    EXPECT_EQ(config().numberForKey("ZM_GoFBGift"), 20.0);
    EXPECT_EQ(QPAppConfig::newGame(), QPAppConfig::kDefaultNewGame);
    EXPECT_EQ(QPAppConfig::moreGames()->size(), 4u);
    EXPECT_EQ(QPAppConfig::nativeRatePopupEnable(), std::nullopt);  // no default is registered
    EXPECT_EQ(QPAppConfig::minRateStarKey(), "ZM_MinRateStar");
    EXPECT_EQ(QPAppConfig::moreGamesKey(), "ZM_MoreGames");
}

TEST_F(QPAppConfigTest, TextsSplitAtEveryCommaUntrimmed) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Splitting keeps empty pieces and spaces. For example, "a,,b" gives three pieces with an
    // empty middle one, and an empty text gives one empty piece rather than none.
    const Case cases[] = {{"a,,b", {"a", "", "b"}}, {"", {""}}, {" a , b", {" a ", " b"}}, {"a,", {"a", ""}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        set("ZM_MoreGames", c.text);
        set("ZM_NewGame", c.text);
        EXPECT_EQ(QPAppConfig::moreGames(), c.pieces);
        // newGame is the first piece of the same split, so " a , b" gives " a " with its spaces.
        EXPECT_EQ(QPAppConfig::newGame(), c.pieces.front());
    }
    set("ZM_MoreGames", fnd::Array{"a"});  // no text
    // A value that is not text makes moreGames return nullopt rather than an empty list.
    EXPECT_EQ(QPAppConfig::moreGames(), std::nullopt);
}

TEST_F(QPAppConfigTest, NumbersReadAsIntegersAndFlags) {
    set("ZM_ForceRatePercent", 37.9);
    // The number is truncated, not rounded: 37.9 reads as 37, not 38.
    EXPECT_EQ(QPAppConfig::forceRatePercent(), 37);
    set("ZM_ForceRatePercent", "a lot");
    // Text that is not a number makes the integer getter return nullopt.
    EXPECT_EQ(QPAppConfig::forceRatePercent(), std::nullopt);
    set("ZM_NativeRatePopupEnable", 1);
    // A stored number counts as a flag, so 1 reads as true.
    EXPECT_EQ(QPAppConfig::nativeRatePopupEnable(), true);
    set("ZM_NativeRatePopupEnable", false);
    EXPECT_EQ(QPAppConfig::nativeRatePopupEnable(), false);
}

TEST_F(QPAppConfigTest, TheFetchCompletionActivatesOnlyWithoutAnError) {
    // The fetch reads this local file, so 40 is the value a successful fetch would bring in.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(svc::RemoteConfig::localFilePath(), R"({"ZM_ForceRatePercent": 40})"));
    events.clear();
    config().fetch(0, [](svc::RemoteConfigFetchStatus status, const std::optional<std::string>&) {
        // An error text is passed whatever the status is, so the completion only logs and never
        // activates the fetched 40.
        QPAppConfig::handleRemoteConfigFetch(status, std::string("The network is down."));
    });
    // Runs the fetch's background work and its completion before anything is checked.
    drainWorkers();
    EXPECT_EQ(console(), std::vector<std::string>{"Uh-oh. Got an error fetching remote values: The network is down."});
    // Still 0, because nothing was activated after the failed fetch.
    EXPECT_EQ(QPAppConfig::forceRatePercent(), 0);
    // This time the real handler is passed with no error text, so the fetched 40 is activated.
    config().fetch(0, &QPAppConfig::handleRemoteConfigFetch);
    drainWorkers();
    EXPECT_EQ(console().back(), "Hooray. Retrieved values from the cloud!");
    EXPECT_EQ(QPAppConfig::forceRatePercent(), 40);
}

} // namespace
