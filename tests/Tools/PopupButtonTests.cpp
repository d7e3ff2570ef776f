// The popups around a run answered by tapping their buttons, as a player in the window does.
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


int throwsIn(const std::vector<json>& lines) {
    int throws = 0;
    for (const auto& sound : eventsOf(lines, "sound"))
        if (sound.value("name", "") == "Short_Whoosh_1.mp3") ++throws;
    return throws;
}

} // namespace

TEST(PopupButtonTest, ContinueDeclineAndTryAgainButtonsAnswerTheLostRunsWithoutThrowing) {
    // Two throws four frames apart land too close: the second hits the first.
    const std::string die = "tap 0 -300\nadvance 0.05\ntap 0 -300\nadvance 0.2\n";
    auto lines = runScript("run classic 1\nadvance 0.3\nstate\n" + die + "advance 4\n" +  // the free second chance
                           die + "advance 2.2\nstate\n" +                                  // the continue offer
                           "tap-node //ContinueNode/node/continueEggBtn\nadvance 0.35\nstate\n" +           //
                           die + "advance 3.2\ntap-node //ContinueNode/node/noBtn\nadvance 0.7\nstate\n" +
                           "tap-node //GameoverNode/node/restartBtn\nadvance 0.3\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states[1]["popup"]["name"], "ZMContinueNode");
    EXPECT_EQ(states[1]["gameOver"], true);
    // Accepted: chestnuts paid, the run goes on.
    EXPECT_EQ(states[2]["gameOver"], false);
    EXPECT_EQ(states[2]["chestnuts"], states[1]["chestnuts"].get<int>() - 100);
    EXPECT_EQ(states[2]["continueEggCost"], 150);
    // Declined: the game-over panel.
    EXPECT_EQ(states[3]["popup"]["name"], "ZMGameoverNode");
    EXPECT_EQ(states[3]["gameOver"], true);
    // Try again: a fresh run at level 1.
    EXPECT_EQ(states[4]["gameOver"], false);
    EXPECT_EQ(states[4]["level"], 1);
    EXPECT_EQ(states[4]["score"], 0);
    EXPECT_EQ(states[4]["queues"], states[0]["queues"]);
    EXPECT_EQ(states[4]["stuck"], states[0]["stuck"]);
    // Only the six taps on the play field threw knives.
    EXPECT_EQ(throwsIn(lines), 6);
}

TEST(PopupButtonTest, TheNextButtonGoesOnToTheNextChallenge) {
    auto lines = runScript("run challenge jungle 2\nadvance 0.3\nautoplay 120 2\nadvance 4\n"
                           "autoplay 60 1\nadvance 4.7\nstate\ntap-node //NextChallengeNode/node/nextBtn\nadvance 0.35\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["popup"]["name"], "ZMNextChallengeNode");
    EXPECT_EQ(states[1]["level"], 7);
    EXPECT_EQ(states[1]["challenge"], 3);
}

TEST(PopupButtonTest, TheRetryButtonRestartsAFailedChallengeAtItsFirstStage) {
    // Throws one frame apart: the next knife meets the one before it.
    const std::string die = "tap 0 -300\ntap 0 -300\ntap 0 -300\nadvance 0.2\n";
    auto lines = runScript("run challenge jungle 2\nadvance 0.3\nautoplay 120 1\nadvance 4\nstate\n" + die +
                           "advance 4\n" + die + "advance 3.2\ntap-node //ContinueNode/node/noBtn\nadvance 0.7\nstate\n" +
                           "tap-node //FailedChallengeNode/node/restartBtn\nadvance 0.3\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["level"], 5);
    EXPECT_EQ(states[1]["popup"]["name"], "ZMFailedChallengeNode");
    EXPECT_EQ(states[2]["gameOver"], false);
    EXPECT_EQ(states[2]["level"], 4);
    EXPECT_EQ(states[2]["stage"], 1);
}
