// Challenges played from the home scene's menu, and the free-gift box, through the driver.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;
using zmtest::DriverProcess;
using zmtest::eventsOf;
using zmtest::runScript;

} // namespace

// Opens the challenge menu, starts challenge 1, lets autoplay run through its stages, then taps
// the completed popup's next button. It then goes home and reads the menu again. The three state
// lines are read at the start, at the popup and after the tap.
TEST(ChallengeDriveTest, AChallengeStartedFromTheMenuIsPlayedToItsCompletedPopupAndGoesOn) {
    auto lines = runScript("home\ntap-node playChallengeBtn\nadvance 1\nchallenge-menu\nchallenge-start 1\nstate\n"
                           "autoplay 120 3\nadvance 4.7\nstate\ntap-node //NextChallengeNode/node/nextBtn\n"
                           "advance 0.5\nstate\nhome\ntap-node playChallengeBtn\nadvance 1\nchallenge-menu\n");
    // The script has two menu lines, so there are two menu events: one before the challenge and
    // one after returning home.
    auto menus = eventsOf(lines, "challenge-menu");
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_TRUE(menus[0]["shown"]);
    EXPECT_EQ(menus[0]["cards"][0]["progress"], "CHALLENGE 0/50");
    EXPECT_EQ(menus[0]["cards"][2]["live"], false);
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["mode"], "challenge");
    EXPECT_EQ(states[0]["package"], "Jungle");
    EXPECT_EQ(states[0]["level"], 1);
    // The boss stage of challenge 1 beaten: the completed popup.
    EXPECT_EQ(states[1]["level"], 3);
    EXPECT_EQ(states[1]["boss"], true);
    EXPECT_EQ(states[1]["file"], "ZMELevel_Challenge_Jungle_1");
    EXPECT_EQ(states[1]["popup"]["name"], "ZMNextChallengeNode");
    // Next: the first stage of challenge 2.
    EXPECT_EQ(states[2]["level"], 4);
    EXPECT_EQ(states[2]["challenge"], 2);
    // Back home, the card counts the challenge passed.
    EXPECT_EQ(menus[1]["cards"][0]["progress"], "CHALLENGE 1/50");
}

// The two clock jumps total 7201 seconds, one second past two hours, so the box is ready again
// only at the last read. Right after the claim it counts down from 02:00, and an hour later it
// shows 01:00.
TEST(ChallengeDriveTest, TheFreeGiftBoxCountsDownAfterAClaimAndIsReadyAgainAfterTwoHours) {
    auto lines = runScript("home\nadvance 1\ngift-timer\ntap-node giftBtn\nadvance 1\ngift-timer\n"
                           "clock-advance 3600\nadvance 1\ngift-timer\nclock-advance 3601\nadvance 1\ngift-timer\n");
    auto timers = eventsOf(lines, "gift-timer");
    ASSERT_EQ(timers.size(), 4u);
    EXPECT_TRUE(timers[0]["ready"]);
    EXPECT_EQ(timers[0]["label"], "");
    EXPECT_FALSE(timers[1]["ready"]);
    EXPECT_FALSE(timers[1]["enabled"]);
    // Only the first five characters are compared, so the rest of the label is not checked.
    EXPECT_EQ(timers[1]["label"].get<std::string>().substr(0, 5), "02:00");
    EXPECT_EQ(timers[2]["label"].get<std::string>().substr(0, 5), "01:00");
    EXPECT_TRUE(timers[3]["ready"]);
    EXPECT_TRUE(timers[3]["enabled"]);
}
