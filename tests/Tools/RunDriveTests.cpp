// The headless driver playing runs: scripts of run, tap, advance, state, autoplay and popup
// commands, each driver a child process with its own data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameItem/ZMLevelFile.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

using zmtest::DriverProcess;
using zmtest::eventsOf;

// Runs the script in a child process named "run" with seed 1, inside a fresh data folder that is
// removed on return. A wrong exit status is reported with the first 2000 characters of output, and
// the parsed lines are returned either way.
std::vector<json> runScriptExpecting(const std::string& script, int expectedStatus = 0) {
    zmtest::TempDir dir;
    auto run = DriverProcess(dir, "run", script, "--seed 1").finish();
    EXPECT_EQ(run.status, expectedStatus) << run.raw.substr(0, 2000);
    return run.lines;
}

// The name (and kind) of every popup request, in order.
std::vector<std::string> popups(const std::vector<json>& lines) {
    std::vector<std::string> names;
    for (const auto& p : eventsOf(lines, "popup"))
        names.push_back(p.value("name", "") + (p.contains("kind") ? ":" + p.value("kind", "") : ""));
    return names;
}

// Returns the first line whose event and field both match, or lines.size() when none does.
// EXPECT_LT(i, lines.size()) therefore checks that a line is present, and comparing two results
// checks their order, with a missing line counting as last.
size_t indexOf(const std::vector<json>& lines, const std::string& kind, const std::string& field, const std::string& value) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].value("event", "") == kind && lines[i].value(field, "") == value) return i;
    return lines.size();
}

} // namespace

TEST(RunDriveTest, ATapSticksTheKnifeAfterATenthAndScoresAfterTheAfterHitStep) {
    auto lines = runScriptExpecting(
        "run classic 1\nadvance 0.3\ntap 0 -300\n"
        "advance 0.034\nstate\n"   // 3 frames after the tap: in flight
        "advance 0.05\nstate\n"    // 6 frames, 0.1 s: stuck, not yet counted
        "advance 0.05\nstate\n"    // 9 frames, 0.15 s
        "advance 0.0167\nstate\n"  // 10 frames, 0.167 s: counted
    );
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["stuck"], 0);
    EXPECT_EQ(states[1]["stuck"], 1);
    EXPECT_EQ(states[1]["score"], 0);
    EXPECT_EQ(states[2]["score"], 0);
    EXPECT_EQ(states[3]["score"], 1);
    // The one queue has one knife fewer than at the start.
    EXPECT_EQ(states[3]["queues"], json::array({states[0]["queues"][0].get<int>() - 1}));
    // The throw's whoosh comes before the wood hit.
    EXPECT_LT(indexOf(lines, "sound", "name", "Short_Whoosh_1.mp3"), indexOf(lines, "sound", "name", "Zeal_Mark_Wood.mp3"));
}

TEST(RunDriveTest, AClearedLevelExplodesAndTheNextStartsASecondAndAHalfLater) {
    auto lines = runScriptExpecting(
        "run classic 2\nadvance 0.3\nautoplay 60 1\nstate\n"
        "advance 1.48\nstate\nadvance 0.03\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["cleared"], true);
    EXPECT_EQ(states[0]["level"], 2);
    EXPECT_EQ(states[0]["queues"], json::array({0}));
    // At 1.48 s after clearing the level, level 2 is still shown. By 1.51 s, level 3 has started,
    // which brackets the 1.5 s delay.
    EXPECT_EQ(states[1]["level"], 2);
    EXPECT_EQ(states[2]["level"], 3);
    EXPECT_EQ(states[2]["cleared"], false);
    EXPECT_EQ(states[2]["file"], "ZMELevel_3");
    EXPECT_LT(indexOf(lines, "sound", "name", "WoodDrop1.wav"), lines.size());
}

// Runs a player starts, from the home menu's Play or the level chooser, are played by the
// autoplayer like the driver's own.
TEST(RunDriveTest, TheAutoplayerPlaysRunsFromPlayAndFromTheChooser) {
    auto lines = runScriptExpecting(
        "tap-node playBtn\nadvance 1.5\nautoplay 30 1\nstate\n"
        "key l\nadvance 0.3\nkey down\nkey enter\nadvance 1\nautoplay 30 1\nstate\n");
    auto played = eventsOf(lines, "autoplay");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(played.size(), 2u);
    ASSERT_EQ(states.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GT(played[i]["taps"], 0);
        EXPECT_EQ(played[i]["levelsCompleted"], 1);
        EXPECT_EQ(states[i]["cleared"], true);
    }
    EXPECT_EQ(states[0]["level"], 1);
    EXPECT_EQ(states[1]["level"], 6);  // the chooser's second row
}

TEST(RunDriveTest, LevelFiveShowsTheFightBannerBeforeItsFileAndTheDefeatBannerAfter) {
    auto lines = runScriptExpecting(
        "run classic 5\nstate\nadvance 2.25\nstate\nautoplay 60 1\nstate\nadvance 2.15\nstate\nadvance 0.1\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states[0]["boss"], true);
    // The fight banner shows before the level file is loaded, so no queues exist yet. By 2.25 s
    // later, the file has been read.
    EXPECT_EQ(states[0]["queues"], json::array());  // the file is not read yet
    EXPECT_EQ(states[0]["popup"]["name"], "ZMBossElertNode");
    EXPECT_EQ(states[0]["popup"]["kind"], "fight");
    EXPECT_EQ(states[1]["file"], "ZMELevel_5");
    EXPECT_EQ(states[1]["queues"].size(), 1u);
    EXPECT_EQ(states[2]["cleared"], true);
    EXPECT_EQ(states[2]["popup"]["kind"], "defeat");
    // The defeat banner keeps level 5 for 2.15 s after clearing, and 0.1 s later level 6 has
    // begun.
    EXPECT_EQ(states[3]["level"], 5);
    EXPECT_EQ(states[4]["level"], 6);
    EXPECT_EQ(popups(lines), (std::vector<std::string>{"ZMBossElertNode:fight", "ZMBossElertNode:defeat"}));
    // The fight banner comes before the level-start sound of the level file.
    EXPECT_LT(indexOf(lines, "popup", "kind", "fight"),
              indexOf(lines, "sound", "name", "Appearing Flash Whoosh (short version).mp3"));
    EXPECT_LT(indexOf(lines, "sound", "name", "Break.mp3"), lines.size());
}

// The free second chance resumes the run within 4 s with no popup command. Accepting the egg offer
// costs 100 chestnuts and raises its price to 150, and a second acceptance raises it to 200. The
// next knock-off offers a video, which video-finish completes, and declining the one after that
// ends on the game-over panel.
TEST(RunDriveTest, KnockOffsAskForTheSecondChanceThenChestnutsThenAVideoThenTheEnd) {
    // Two throws four frames apart land too close: the second hits the first.
    const std::string die = "tap 0 -300\nadvance 0.05\ntap 0 -300\nadvance 0.2\n";
    auto lines = runScriptExpecting("run classic 1\nadvance 0.3\n" + die + "state\nadvance 1.5\nstate\nadvance 2.5\nstate\n" +
                           die + "advance 1.5\nstate\npopup accept\nadvance 0.35\nstate\n" +  //
                           die + "advance 1.5\npopup accept\nadvance 0.35\nstate\n" +          //
                           die + "advance 1.5\nstate\npopup accept\nadvance 0.1\nvideo-finish\nstate\n" + die +
                           "advance 1.5\npopup decline\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 9u);
    EXPECT_EQ(states[0]["gameOver"], true);
    EXPECT_EQ(states[1]["popup"]["name"], "ZMFreeContinueNode");
    EXPECT_EQ(states[2]["gameOver"], false);
    EXPECT_EQ(states[2]["secondChance"], 0);
    EXPECT_EQ(states[3]["popup"]["name"], "ZMContinueNode");
    EXPECT_EQ(states[3]["popup"]["kind"], "egg");
    EXPECT_EQ(states[4]["chestnuts"], states[3]["chestnuts"].get<int>() - 100);
    EXPECT_EQ(states[4]["continueEggCost"], 150);
    EXPECT_EQ(states[4]["gameOver"], false);
    EXPECT_EQ(states[5]["continueEggCost"], 200);
    EXPECT_EQ(states[6]["popup"]["kind"], "reward");
    EXPECT_EQ(states[7]["gameOver"], false);
    EXPECT_EQ(states[8]["popup"]["name"], "ZMGameoverNode");
    EXPECT_TRUE(eventsOf(lines, "error").empty());
    EXPECT_LT(indexOf(lines, "sound", "name", "sword_hit_impact.mp3"), lines.size());
}

TEST(RunDriveTest, ChallengeRunsPlayTheirStagesAndWaitForTheNextChallenge) {
    // Two stages cleared from level 4 reach the boss stage at level 6, which uses the challenge's
    // own file. Clearing it shows the next-challenge popup, and "popup next" moves on to challenge
    // 3 at level 7.
    auto lines = runScriptExpecting("run challenge jungle 2\nstate\nadvance 0.3\nautoplay 120 2\nadvance 4\nstate\n"
                           "autoplay 60 1\nadvance 4\nstate\npopup next\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["mode"], "challenge");
    EXPECT_EQ(states[0]["level"], 4);  // challenge 2 starts at stage 4
    EXPECT_EQ(states[0]["stage"], 1);
    EXPECT_EQ(states[1]["level"], 6);
    EXPECT_EQ(states[1]["boss"], true);
    EXPECT_EQ(states[1]["file"], "ZMELevel_Challenge_Jungle_2");
    EXPECT_EQ(states[2]["popup"]["name"], "ZMNextChallengeNode");
    EXPECT_EQ(states[3]["level"], 7);
    EXPECT_EQ(states[3]["challenge"], 3);
}

TEST(RunDriveTest, TwoQueueLevelsAreCleared) {
    // Only bundled files that load and have exactly two targets are kept.
    std::vector<std::string> twoQueues;
    for (const auto& name : ZMLevelFile::bundledNames())
        if (auto level = ZMLevelFile::load(name); level && level->targets.size() == 2) twoQueues.push_back(name);
    ASSERT_GE(twoQueues.size(), 3u);
    std::string script;
    // Picks three files spread over the list, at indexes 0, n/3 and 2n/3. With 9 files, that gives
    // 0, 3 and 6.
    for (size_t i = 0; i < 3; ++i) script += "run file " + twoQueues[i * twoQueues.size() / 3] + "\nautoplay 120 1\nstate\n";
    auto states = eventsOf(runScriptExpecting(script), "state");
    ASSERT_EQ(states.size(), 3u);
    for (const auto& s : states) {
        EXPECT_EQ(s["cleared"], true) << s.dump();
        // Both queues are emptied.
        EXPECT_EQ(s["queues"], json::array({0, 0})) << s.dump();
    }
}

TEST(RunDriveTest, BadRunCommandsAreReportedAsErrors) {
    // Each of the six commands yields one error: state before any run, level 0, an unknown
    // challenge, an unknown file, an unknown run kind, and popup with no popup shown. The driver
    // exits with status 1.
    auto lines = runScriptExpecting("state\nrun classic 0\nrun challenge moon 1\nrun file ZMELevel_999\nrun sideways\npopup next\n", 1);
    EXPECT_EQ(eventsOf(lines, "error").size(), 6u);
}

// Screenshots of runs for looking at, under <build>/screenshots, with a few pixels checked: a
// level in play, a boss level behind its banner and in play, and a level-end explosion.
class RunScreenshotTest : public ::testing::Test {
protected:
    static std::string shot(const std::string& name) {
        std::filesystem::create_directories(std::string(ZM_BINARY_DIR) + "/screenshots");
        return std::string(ZM_BINARY_DIR) + "/screenshots/" + name + ".png";
    }
    // The pixel at a scene point of a phone screenshot (x -288...288, y -512...512 shown).
    static zmtest::Rgba at(const fnd::Image& image, double x, double y) {
        // Scene x is shifted by 288 and scene y is flipped from 512 before scaling. In a 1152 px
        // wide shot, scene point (0, 150) lands on pixel (576, 724).
        const double scale = image.width / 576.0;
        return zmtest::pixelAt(image, int((x + 288) * scale), int((512 - y) * scale));
    }
    // Counts a colour as backdrop when it is dark with blue above green. The wood, knives and red
    // banner do not pass.
    static bool backdrop(const zmtest::Rgba& c) { return c.r < 110 && c.g < 100 && c.b < 170 && c.b > c.g; }
    static fnd::Image load(const std::string& name) {
        auto image = fnd::Image::readPNG(shot(name));
        EXPECT_TRUE(image) << name;
        return image ? *image : fnd::Image();
    }
};

TEST_F(RunScreenshotTest, ALevelInPlayABossLevelAndAnExplosion) {
    auto lines = runScriptExpecting("run classic 12\nadvance 0.3\nautoplay 0.9\nscreenshot " + shot("game-in-play") + "\n" +
                           "autoplay 30 1\nadvance 0.2\nscreenshot " + shot("game-explosion") + "\n" +
                           "run classic 5\nadvance 1\nscreenshot " + shot("game-boss-banner") + "\n" +
                           "advance 1.5\nautoplay 1.2\nscreenshot " + shot("game-boss") + "\nstate\n");
    ASSERT_TRUE(eventsOf(lines, "error").empty());
    auto state = eventsOf(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["gameOver"], false);
    // At least two knives are stuck in the boss after 1.2 s of autoplay.
    EXPECT_GE(state[0]["stuck"].get<int>(), 2);

    auto play = load("game-in-play");
    EXPECT_FALSE(backdrop(at(play, 0, 150))) << at(play, 0, 150);    // the wooden target
    EXPECT_FALSE(backdrop(at(play, 0, -240))) << at(play, 0, -240);  // the waiting knife
    EXPECT_TRUE(backdrop(at(play, -200, -100))) << at(play, -200, -100);

    // The target is gone: its pieces fly apart, so much of the disc where it stood shows the
    // backdrop (none of it does in play).
    auto explosion = load("game-explosion");
    // Samples a 10-unit grid over the disc of radius 130 centred at (0, 150), where the target
    // stands. It returns the share of samples that show backdrop.
    auto backdropShare = [&](const fnd::Image& image) {
        int inside = 0, open = 0;
        for (int x = -130; x <= 130; x += 10)
            for (int y = 20; y <= 280; y += 10)
                if (x * x + (y - 150) * (y - 150) < 130 * 130) {
                    ++inside;
                    open += backdrop(at(image, x, y));
                }
        return double(open) / inside;
    };
    EXPECT_LT(backdropShare(play), 0.05);
    EXPECT_GT(backdropShare(explosion), 0.25);

    auto banner = load("game-boss-banner");
    const auto red = at(banner, -250, 100);
    // The banner's red shows as a red channel more than twice the blue.
    EXPECT_GT(red.r, 2 * red.b) << red;

    auto boss = load("game-boss");
    EXPECT_FALSE(backdrop(at(boss, 0, 150))) << at(boss, 0, 150);
}

// Every level file, each played as one level by the autoplayer in driver processes running side
// by side; lists the files it cannot clear.
TEST(RunDriveTest, TheAutoplayerClearsEveryLevelFile) {
    const auto names = ZMLevelFile::bundledNames();
    // The count of bundled level files is fixed, so adding or removing one makes this test fail.
    ASSERT_EQ(names.size(), 522u);
    // Uses between 2 and 8 processes. A hardware_concurrency of 0 gives 2.
    const size_t processes = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
    zmtest::TempDir dir;
    std::vector<std::unique_ptr<DriverProcess>> running;
    for (size_t p = 0; p < processes; ++p) {
        std::string script;
        // Deals the files round-robin, so process p plays p, p+processes, and so on. With 4
        // processes, process 1 plays 1, 5, 9 and onward.
        for (size_t i = p; i < names.size(); i += processes)
            script += "run file " + names[i] + "\nautoplay 120 1\nstate\n";
        // Each process starts when it is constructed and is named part<p> in the shared folder, so
        // all of them run at once before any is waited on.
        running.push_back(std::make_unique<DriverProcess>(dir, "part" + std::to_string(p), script, "--seed 1"));
    }
    std::vector<std::string> notCleared;
    size_t played = 0;
    for (auto& process : running) {
        auto run = process->finish();
        EXPECT_TRUE(run.ok()) << run.raw.substr(0, 2000);
        for (const auto& s : run.events("state")) {
            ++played;
            // Records the file name, and adds "(game over)" when the run ended by losing rather
            // than by running out of time.
            if (s["cleared"] != true) notCleared.push_back(s.value("file", "?") + (s["gameOver"] == true ? " (game over)" : ""));
        }
    }
    // Every file must yield exactly one state, so a process that stops early shows up here.
    EXPECT_EQ(played, names.size());
    EXPECT_TRUE(notCleared.empty()) << ::testing::PrintToString(notCleared);
}

// A target that turns thousands of degrees a frame: the autoplayer's sweep of a throw stays
// bounded (one whole turn a frame covers every angle), so its play ends in its time.
TEST(RunDriveTest, TheAutoplayerSweepIsBoundedOnAnExtremeRotation) {
    zmtest::TempDir bundle;
    ASSERT_TRUE(fnd::Files::createDirectories(bundle.file("Levels")));
    // A single level whose rotation angle and speed are both 1000000.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(
        bundle.file("Levels/ZMELevel_Spin.json"),
        R"({"targets": [{"angle": 270, "count": 3}], "obstacles": [],
            "rotate_array": [{"angle": 1000000, "direction": 1, "speed": 1000000, "timingMode": 0}]})"));
    // The temporary bundle is listed first in ZM_BUNDLE_PATH, ahead of the source resources and
    // generated files. The variable is set only around this one run.
    const std::string roots = bundle.path() + ":" + ZM_SOURCE_DIR + "/resources:" + ZM_BINARY_DIR + "/generated";
    ::setenv("ZM_BUNDLE_PATH", roots.c_str(), 1);
    auto lines = runScriptExpecting("run file ZMELevel_Spin\nadvance 0.3\nautoplay 5 1\n");
    ::unsetenv("ZM_BUNDLE_PATH");
    auto played = eventsOf(lines, "autoplay");
    ASSERT_EQ(played.size(), 1u);
    // The sweep took at least one sample but stayed below 100000.
    EXPECT_GT(played[0]["sweepSamples"].get<int64_t>(), 0);
    EXPECT_LT(played[0]["sweepSamples"].get<int64_t>(), 100000);
}
