// The driver's game services commands: the switches, scores of game overs in the stored boards,
// and the Game Center screen opened, walked with keys and closed.
#include <gtest/gtest.h>

#include <string>

#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using zmtest::json;

// A classic run from level 1 lost at once: knives thrown into each other.
std::string loseARun() {
    std::string script = "run classic 1\n";
    for (int i = 0; i < 12; ++i) script += "tap 0 -300\nadvance 0.05\n";
    return script + "advance 3\n";
}

TEST(GameCenterDrive, GameOversFillTheBoardsOnlyWhileSignedInAndReachable) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "gc-reachable off\n" + loseARun() + "gc\n" +
                                          "gc-reachable on\ngc-signed-in off\n" + loseARun() + "gc\ngc-open leaderboards\n" +
                                          "gc-signed-in on\n" + loseARun() + "gc\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    auto gc = run.events("gc");
    ASSERT_EQ(gc.size(), 3u);
    EXPECT_FALSE(gc[0]["reachable"].get<bool>());
    EXPECT_TRUE(gc[0]["boards"][0]["scores"].empty());
    EXPECT_FALSE(gc[1]["signedIn"].get<bool>());
    EXPECT_EQ(gc[1]["alias"], "");
    EXPECT_TRUE(gc[1]["boards"][1]["scores"].empty());
    EXPECT_FALSE(run.events("gc-open").at(0)["shown"].get<bool>());
    ASSERT_EQ(gc[2]["boards"][1]["scores"].size(), 1u);
    EXPECT_EQ(gc[2]["boards"][1]["identifier"], "com.zealmark.zmknife.BestLevel");
    EXPECT_EQ(gc[2]["boards"][1]["scores"][0]["value"], 1);
    EXPECT_EQ(gc[2]["boards"][1]["scores"][0]["rank"], 1);
}

TEST(GameCenterDrive, TheScreenOpensWalksWithKeysAndCloses) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "gc-reachable on\n" + loseARun() +
                                          "gc-open leaderboards\ngc\ngc-key enter\ngc\ngc-key right\ngc\n"
                                          "gc-key escape\ngc\ngc-open leaderboards nothing.here\ngc\ngc-tap done\ngc\n"
                                          "gc-key escape\n");
    EXPECT_FALSE(run.ok());  // the last key finds no screen
    auto gc = run.events("gc");
    ASSERT_EQ(gc.size(), 6u);
    json list = gc[0]["screen"];
    EXPECT_EQ(list["tab"], "leaderboards");
    EXPECT_EQ(list["viewState"], 0);
    EXPECT_EQ(list["focus"], "row 1");  // the board reported last is the default
    ASSERT_EQ(list["rows"].size(), 2u);
    EXPECT_EQ(list["rows"][1]["value"], 1);
    EXPECT_EQ(gc[1]["screen"]["board"], "com.zealmark.zmknife.BestLevel");
    EXPECT_EQ(gc[1]["screen"]["rows"][0]["localPlayer"], true);
    EXPECT_EQ(gc[2]["screen"]["tab"], "achievements");
    EXPECT_EQ(gc[2]["screen"]["notice"], "No achievements");
    EXPECT_TRUE(gc[3]["screen"].is_null());
    EXPECT_EQ(gc[4]["screen"]["notice"], "No leaderboard with identifier nothing.here.");
    EXPECT_TRUE(gc[5]["screen"].is_null());
    EXPECT_EQ(run.events("error").size(), 1u);
}

} // namespace
