// Keyboard-only and controller play through the driver: throws, a lost run through the continue
// offer and the end popup, Escape, fullscreen keys, and the driver's own help.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;
using zmtest::eventsOf;
using zmtest::runScript;

// Two throws four frames apart: the second hits the first.
std::string dieWith(const std::string& key) {
    return "key " + key + "\nadvance 0.05\nkey " + key + "\nadvance 0.2\n";
}

struct Rhythm {
    const char* name;
    std::vector<std::string> keys;  // tapped in turn
    std::vector<double> gaps;       // seconds between taps, in turn
};

// The keys of `r` tapped in its rhythm for `seconds` through a run from 300 chestnuts, with a
// state about every second. Runs are lost on the way by a second tap of the same key 0.05 s
// after one of the rhythm (a knife into a knife): at the first tap, which spends the second
// chance, and at every tap from 3 s to 6 s, once the run goes on again, which brings the
// continue offer. Then the rhythm alone goes on through the offer and what follows it.
std::string tappedThroughLostRuns(const Rhythm& r, double seconds) {
    std::string script = "shop egg 300\nrun classic 1\nadvance 0.3\n";
    double t = 0, lastState = 0;
    for (size_t i = 0; t < seconds; ++i) {
        const std::string& key = r.keys[i % r.keys.size()];
        const double gap = r.gaps[i % r.gaps.size()];
        script += "key " + key + "\n";
        if (i == 0 || (t >= 3 && t < 6)) script += "advance 0.05\nkey " + key + "\nadvance " + std::to_string(gap - 0.05) + "\n";
        else script += "advance " + std::to_string(gap) + "\n";
        t += gap;
        if (t - lastState >= 1) script += "state\n", lastState = t;
    }
    return script + "state\n";
}

} // namespace

// Throwing keys tapped at any rhythm through lost runs buy nothing, start no video and leave
// nothing: the second chance, the continue offer and the game-over popup come, the offer's
// first focus being its no button, and each lost run ends in game over.
TEST(KeyboardDriveTest, ThrowingKeysAtAnyRhythmSpendNothing) {
    const Rhythm rhythms[] = {
        {"enter 0.3", {"enter"}, {0.3}},      {"enter 0.5", {"enter"}, {0.5}},
        {"enter 0.7", {"enter"}, {0.7}},      {"enter 1.0", {"enter"}, {1.0}},
        {"pad-a 0.3", {"pad-a"}, {0.3}},      {"pad-a 0.5", {"pad-a"}, {0.5}},
        {"pad-a 0.7", {"pad-a"}, {0.7}},      {"pad-a 1.0", {"pad-a"}, {1.0}},
        {"space and enter 0.27", {"space", "enter"}, {0.27}},
        {"space, uneven", {"space"}, {0.05, 0.1, 0.2, 0.3, 0.15, 0.25}},
    };
    zmtest::TempDir dir;
    // All at once: each is a driver of its own.
    std::vector<std::unique_ptr<zmtest::DriverProcess>> drivers;
    for (size_t i = 0; i < std::size(rhythms); ++i)
        drivers.push_back(std::make_unique<zmtest::DriverProcess>(dir, "rhythm" + std::to_string(i),
                                                                  tappedThroughLostRuns(rhythms[i], 12), "--seed 3"));
    for (size_t i = 0; i < std::size(rhythms); ++i) {
        SCOPED_TRACE(rhythms[i].name);
        auto run = drivers[i]->finish();
        ASSERT_TRUE(run.ok()) << run.raw.substr(0, 2000);
        EXPECT_TRUE(run.events("error").empty());
        auto states = run.events("state");
        ASSERT_FALSE(states.empty());
        for (const auto& state : states) EXPECT_GE(state["chestnuts"].get<int>(), 300);
        for (const auto& event : run.events("analytics"))
            for (const char* spent : {"Continue_Egg", "Continue_Reward", "Continue_Heart", "Gameover_Reward"})
                EXPECT_NE(event["name"], spent);
        for (const auto& video : run.events("rewardVideo")) EXPECT_NE(video["action"], "present");
        // The continue offer came, and game over after it.
        std::vector<std::string> popups;
        for (const auto& popup : run.events("popup")) popups.push_back(popup["name"]);
        auto offer = std::find(popups.begin(), popups.end(), "ZMContinueNode");
        ASSERT_NE(offer, popups.end());
        EXPECT_NE(std::find(offer, popups.end(), "ZMGameoverNode"), popups.end());
    }
}

// A key that moves the focus, brushed while the continue offer comes in (the flash, the panel
// popping in) or while CONTINUE is its only button (no thanks fades in at 1.5 s), leaves the
// focus off CONTINUE: Enter then declines. Once no thanks shows, the same key moves the focus
// onto CONTINUE and Enter buys.
TEST(KeyboardDriveTest, AKeyBrushedDuringTheContinueOffersEntranceBuysNothing) {
    const char* keys[] = {"tab",    "shift+tab", "left",    "right",    "up",
                          "down",   "pad-left",  "pad-right", "pad-up", "pad-down"};
    const std::string offer = "run classic 5\nadvance 1\nshow-popup continue egg\n";
    zmtest::TempDir dir;
    std::vector<std::unique_ptr<zmtest::DriverProcess>> drivers;
    for (const char* key : keys) {
        const std::string k = std::string("key ") + key + "\n";
        drivers.push_back(std::make_unique<zmtest::DriverProcess>(
            dir, std::string("brush-") + key,
            "shop egg 300\n" + offer + "advance 0.3\n" + k + "advance 0.7\n" + k +  // popping in; CONTINUE alone
                "advance 2.3\nkey enter\nadvance 1\nstate\n" +                        // declined
                offer + "advance 2\n" + k + "key enter\nadvance 1\nstate\n",          // moved onto it: bought
            "--seed 3"));
    }
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        auto run = drivers[i]->finish();
        ASSERT_TRUE(run.ok()) << run.raw.substr(0, 2000);
        auto states = run.events("state");
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0]["chestnuts"], 300);
        EXPECT_EQ(states[0]["popup"]["name"], "ZMGameoverNode");
        EXPECT_EQ(states[1]["chestnuts"], 200);
        EXPECT_EQ(states[1]["gameOver"], false);
        int bought = 0;
        for (const auto& event : run.events("analytics")) bought += event["name"] == "Continue_Egg";
        EXPECT_EQ(bought, 1);
    }
}

TEST(KeyboardDriveTest, ALostRunPlaysThroughWithKeysOnly) {
    auto lines = runScript("run classic 1\nadvance 0.3\n" + dieWith("space") + "state\nadvance 4\n" +  // second chance
                           dieWith("enter") + "advance 1.5\nstate\n" +                                  // continue offer
                           "advance 1.6\nkey enter\nadvance 1.5\nstate\n" +                             // "no thanks"
                           "key enter\nadvance 0.5\nstate\n");                                          // "try again"
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["gameOver"], true);
    EXPECT_EQ(states[1]["popup"]["name"], "ZMContinueNode");
    EXPECT_EQ(states[2]["popup"]["name"], "ZMGameoverNode");
    EXPECT_EQ(states[2]["chestnuts"], states[1]["chestnuts"]);  // declined: nothing paid
    EXPECT_EQ(states[3]["gameOver"], false);
    EXPECT_EQ(states[3]["level"], 1);
    EXPECT_EQ(states[3]["score"], 0);
    EXPECT_TRUE(eventsOf(lines, "error").empty());
}

TEST(KeyboardDriveTest, AControllerPlaysTheSameWay) {
    auto lines = runScript("run classic 1\nadvance 0.3\n" + dieWith("pad-a") + "advance 4\n" + dieWith("pad-a") +
                           "advance 3.1\nkey pad-a\nadvance 1.5\nstate\nkey pad-a\nadvance 0.5\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["popup"]["name"], "ZMGameoverNode");
    EXPECT_EQ(states[1]["gameOver"], false);
}

TEST(KeyboardDriveTest, EscapeAndFullscreenKeysNeverThrow) {
    auto lines = runScript("run classic 1\nadvance 0.3\nstate\nkey escape\nkey pad-start\nkey alt+enter\nkey f11\n"
                           "advance 0.5\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1]["queues"], states[0]["queues"]);  // no knife left the queue
    EXPECT_EQ(states[1]["gameOver"], false);
    EXPECT_EQ(eventsOf(lines, "fullscreen").size(), 2u);
}

TEST(KeyboardDriveTest, HelpListsTheCommandsAndAnUnwritableScreenshotIsAnError) {
    // A folder can never be made under a file, not even by root.
    zmtest::TempDir dir;
    const std::string script = "help\nscreenshot " + dir.file("data.txt") + "/shot.png\n";
    auto run = zmtest::runDriver(dir, script);
    EXPECT_EQ(run.status, 1);
    const auto& lines = run.lines;
    auto commands = eventsOf(lines, "command");
    bool sawKey = false;
    for (const auto& c : commands) sawKey = sawKey || (c["name"] == "key" && c["usage"] == "NAME");
    EXPECT_TRUE(sawKey);
    EXPECT_GT(commands.size(), 20u);
    auto errors = eventsOf(lines, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["line"], 2);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("cannot write"), std::string::npos);

    FILE* pipe = popen((std::string("'") + ZM_DRIVE_EXE + "' --help").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    for (const char* part : {"--data-dir", "--seed", "--device", "--script", "\n  key NAME", "\n  screenshot FILE"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

namespace {

// The first node named `name` (with a position) in a tree event; null when there is none.
const json* findNode(const json& node, const std::string& name) {
    if (node.is_object()) {
        if (node.value("name", "") == name && node.contains("position")) return &node;
        for (const auto& [key, child] : node.items())
            if (const json* found = findNode(child, name)) return found;
    } else if (node.is_array()) {
        for (const auto& child : node)
            if (const json* found = findNode(child, name)) return found;
    }
    return nullptr;
}

// The x of the first node named `name` in a tree event; NaN when there is none.
double nodeX(const json& node, const std::string& name) {
    const json* found = findNode(node, name);
    return found ? (*found)["position"][0].get<double>() : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// Back is answered once: the scene's own popups first, and the pause popup opens only when none
// is shown.
TEST(KeyboardDriveTest, EscapeOpensThePausePopupAndTheNextOneClosesIt) {
    auto lines = runScript("home\ntap-node playBtn\nadvance 2\nkey escape\nadvance 1\ntree\nstate\n"
                           "key escape\nadvance 1\ntree\nkey space\nadvance 0.5\nstate\n");
    auto trees = eventsOf(lines, "tree");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(trees.size(), 2u);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(nodeX(trees[0], "PauseNode"), 0.0);    // shown
    EXPECT_EQ(nodeX(trees[1], "PauseNode"), 768.0);  // hidden
    EXPECT_EQ(states[0]["queues"][0], 6);
    EXPECT_EQ(states[1]["queues"][0], 5);  // play goes on: Space throws again
}

// L opens the level chooser however the game scene came in, also right after start-up.
TEST(KeyboardDriveTest, LOpensTheLevelChooserHoweverTheGameSceneCameIn) {
    for (const char* start : {"present game\nadvance 1\n", "run classic 3\nadvance 1\n",
                              "home\ntap-node playBtn\nadvance 2\n"}) {
        SCOPED_TRACE(start);
        auto trees = eventsOf(runScript(std::string(start) + "tree\nkey l\nadvance 1\ntree\n"), "tree");
        ASSERT_EQ(trees.size(), 2u);
        const json* before = findNode(trees[0], "LevelNode");
        const json* after = findNode(trees[1], "LevelNode");
        ASSERT_TRUE(before && after);
        EXPECT_EQ((*before)["hidden"], true);
        EXPECT_EQ((*after)["hidden"], false);
    }
}

// L opens nothing over a popup: the continue offer stays in front with its clock in sight, and
// game over too.
TEST(KeyboardDriveTest, LOpensNoChooserOverAPopup) {
    const std::string offer = "run classic 1\nadvance 0.3\n" + dieWith("space") + "advance 4\n" + dieWith("enter") + "advance 1.5\n";
    const std::pair<std::string, const char*> cases[] = {{offer, "ZMContinueNode"}, {offer + "advance 5\n", "ZMGameoverNode"}};
    for (const auto& [start, popup] : cases) {
        SCOPED_TRACE(popup);
        auto lines = runScript(start + "key l\nadvance 0.5\ntree\nstate\n");
        auto trees = eventsOf(lines, "tree");
        auto states = eventsOf(lines, "state");
        ASSERT_EQ(trees.size(), 1u);
        ASSERT_EQ(states.size(), 1u);
        const json* levels = findNode(trees[0], "LevelNode");
        ASSERT_TRUE(levels);
        EXPECT_EQ((*levels)["hidden"], true);
        EXPECT_EQ(states[0]["popup"]["name"], popup);
    }
}

// The challenge-completed popup has no back button: Escape goes home, as its home button does.
TEST(KeyboardDriveTest, EscapeOnTheChallengeCompletedPopupGoesHome) {
    auto lines = runScript("advance 2\nkey tab\nkey enter\nadvance 1.2\nchallenge-start 1\nautoplay 120 3\nadvance 6\n"
                           "state\nkey escape\nadvance 2\nscene\n");
    EXPECT_EQ(eventsOf(lines, "state").at(0)["popup"]["name"], "ZMNextChallengeNode");
    EXPECT_EQ(eventsOf(lines, "scene").at(0)["class"], "ZMHomeScene");
}

// With a saved game, Play asks whether to resume: yes is focused first, no one Tab further.
TEST(KeyboardDriveTest, TheResumePromptIsAnsweredWithKeys) {
    const std::pair<const char*, int> cases[] = {{"key enter", 5}, {"key tab\nkey enter", 1}, {"key pad-a", 5}};
    for (const auto& [answer, level] : cases) {
        SCOPED_TRACE(answer);
        auto lines = runScript("run classic 5\nadvance 0.5\nhome\nadvance 1.5\nkey enter\nadvance 1\ntree\n" +
                               std::string(answer) + "\nadvance 2\nstate\n");
        auto trees = eventsOf(lines, "tree");
        auto states = eventsOf(lines, "state");
        ASSERT_EQ(trees.size(), 1u);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(nodeX(trees[0], "YesNoNode"), 0.0);
        EXPECT_EQ(states[0]["level"], level);
    }
}

// Tab walks from the back button onto the switches (sound, music, left hand: vibration is off
// and untouchable without a controller's rumble); Enter flips each, saved at once.
TEST(KeyboardDriveTest, TheSwitchesOfThePauseAndTheSettingsFlipWithKeys) {
    const char* opens[] = {"run classic 1\nadvance 0.5\nkey escape\n",                               // pause
                           "home\nadvance 1.5\nkey tab\nkey tab\nkey tab\nkey tab\nkey tab\nkey enter\n"};  // settings
    for (const char* open : opens) {
        SCOPED_TRACE(open);
        zmtest::TempDir dir;
        auto run = zmtest::runDriver(dir, std::string(open) + "advance 1\n" +
                                              "key tab\nkey enter\nkey tab\nkey enter\nkey tab\nkey enter\nadvance 0.5\n");
        ASSERT_TRUE(run.ok()) << run.raw.substr(0, 2000);
        auto saved = nlohmann::json::parse(fnd::Files::readText(dir.file("data/Preferences.json")).value_or("{}"), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        const auto& values = saved["values"];
        EXPECT_EQ(values["kZMUserDefaultSoundOn"], false);
        EXPECT_EQ(values["kZMUserDefaultMusicOn"], false);
        EXPECT_EQ(values["kZMUserDefaultLeftHandOn"], true);
        int slides = 0;
        for (const auto& sound : run.events("sound")) slides += sound["name"] == "Slide.mp3";
        EXPECT_EQ(slides, 3);  // each press sounds as a tap does (muted once sound is off)
    }
}

namespace {

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line + "\n";
    return lines;
}

} // namespace

// The chooser, opened with L on level 1, reaches its last level by the wheel (and a click), by
// the arrows and by Page Down (and Enter); the focused button is always in the window.
TEST(KeyboardDriveTest, TheChooserScrollsToItsLastLevelByWheelAndByKeys) {
    struct Case {
        const char* name;
        std::string moves, start;
        int focused, lastVisible;
    };
    const Case cases[] = {
        {"wheel", repeated("wheel 0 -1", 20), "tap-node 101", 86, 101},  // the focus follows into the window
        {"arrows", repeated("key down", 20), "key enter", 101, 101},
        {"page keys", repeated("key pagedown", 5), "key enter", 101, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = runScript("home\nrun classic 1\nadvance 0.5\nkey l\nchooser\n" + c.moves + "chooser\n" + c.start +
                               "\nadvance 0.5\nchooser\nstate\n");
        auto choosers = eventsOf(lines, "chooser");
        auto states = eventsOf(lines, "state");
        ASSERT_EQ(choosers.size(), 3u);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(choosers[0]["shown"], true);
        EXPECT_EQ(choosers[0]["focused"], 1);
        EXPECT_EQ(choosers[0]["firstVisible"], 1);
        EXPECT_EQ(choosers[1]["focused"], c.focused);
        EXPECT_EQ(choosers[1]["lastVisible"], c.lastVisible);
        EXPECT_LE(choosers[1]["firstVisible"].get<int>(), c.focused);
        EXPECT_EQ(choosers[2]["shown"], false);
        EXPECT_EQ(states[0]["level"], 101);
    }
}

// A minimised window stops game time: a run waits where it was, its pause popup opened by the
// lost focus, and a continue offer's clock does not move on unseen.
TEST(KeyboardDriveTest, AMinimisedRunWaitsWhereItWas) {
    auto lines = runScript("run classic 1\nadvance 0.3\nkey space\nadvance 0.5\nstate\n"
                           "background\nadvance 30\nforeground\nstate\nadvance 1\ntree\n"
                           "key escape\nadvance 1\nkey space\nadvance 0.5\nstate\n");
    auto states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NEAR(states[1]["time"].get<double>(), states[0]["time"].get<double>(), 0.05);
    EXPECT_EQ(states[1]["queues"], states[0]["queues"]);
    EXPECT_EQ(states[1]["gameOver"], false);
    EXPECT_EQ(nodeX(eventsOf(lines, "tree").at(0), "PauseNode"), 0.0);
    EXPECT_EQ(states[2]["queues"][0].get<int>(), states[1]["queues"][0].get<int>() - 1);  // on again

    // The offer shows 2 s of its 4.7 s, waits 30 s unseen, and times out 2.7 s after the return.
    lines = runScript("run classic 1\nadvance 0.3\n" + dieWith("space") + "advance 4\n" + dieWith("enter") +
                      "advance 1.5\nstate\nadvance 2\nbackground\nadvance 30\nforeground\nadvance 2.5\nstate\n"
                      "advance 0.5\nstate\n");
    states = eventsOf(lines, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["popup"]["name"], "ZMContinueNode");
    EXPECT_EQ(states[1]["popup"]["name"], "ZMContinueNode");
    EXPECT_EQ(states[2]["popup"]["name"], "ZMGameoverNode");
}

namespace {

// Whether the tree shows the keys' focus ring.
bool ringShown(const json& node) {
    if (node.is_object()) {
        if (node.value("name", "") == "keyFocusRing") return !node.value("hidden", false);
        for (const auto& [key, child] : node.items())
            if (ringShown(child)) return true;
    } else if (node.is_array()) {
        for (const auto& child : node)
            if (ringShown(child)) return true;
    }
    return false;
}

} // namespace

// Keys show the ring on the focused switch, resume-prompt button or level; a click hides it.
TEST(KeyboardDriveTest, KeysShowTheFocusRingAndAClickHidesIt) {
    const char* cases[] = {
        "run classic 1\nadvance 0.5\nkey escape\nadvance 1\nkey tab\n",             // a switch of the pause
        "run classic 5\nadvance 0.5\nhome\nadvance 1.5\nkey enter\nadvance 1\n",    // the resume prompt's yes
        "home\nrun classic 1\nadvance 0.5\nkey l\nkey down\n",                      // a level of the chooser
    };
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        auto lines = runScript(std::string(keys) + "advance 0.1\ntree\ntap 360 500\nadvance 0.1\ntree\n");
        auto trees = eventsOf(lines, "tree");
        ASSERT_EQ(trees.size(), 2u);
        EXPECT_TRUE(ringShown(trees[0]));
        EXPECT_FALSE(ringShown(trees[1]));
    }
}

// A locked knife picked with the mouse: Enter presses Buy, shown in Play's place, also when
// keys had moved the focus before the click.
TEST(KeyboardDriveTest, EnterInTheShopPressesTheShownDefaultAfterAClick) {
    for (const char* keys : {"", "key tab\nkey tab\n"}) {
        SCOPED_TRACE(keys);
        auto lines = runScript(std::string("advance 2\nshop egg 2000\nshop open\nadvance 1.2\nshop page 1\nadvance 0.5\n") +
                               keys + "tap 0 150\nadvance 0.5\nshop\nkey enter\nadvance 2\nshop\n");
        auto shops = eventsOf(lines, "shop");  // opened, turned, picked, after Enter
        ASSERT_EQ(shops.size(), 4u);
        EXPECT_EQ(shops[2]["buy"], "egg");
        EXPECT_EQ(shops[2]["play"], false);
        EXPECT_EQ(shops[3]["open"], true);
        EXPECT_EQ(shops[3]["egg"], 1000);  // bought
    }
}

// The ring goes with the gift popup as its buttons shrink away at the claim, and comes back on
// the menu once the popup is gone.
TEST(KeyboardDriveTest, TheRingLeavesWithTheGiftPopup) {
    auto trees = eventsOf(runScript("advance 2\n" + repeated("key tab", 6) + "key enter\nadvance 1.5\nkey enter\n"
                                    "advance 0.2\ntree\nadvance 1\ntree\nadvance 2\ntree\n"),
                          "tree");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_FALSE(ringShown(trees[0]));
    EXPECT_FALSE(ringShown(trees[1]));
    EXPECT_TRUE(ringShown(trees[2]));
}

// In the chooser Space starts nothing; after a click Enter first brings the ring back onto the
// focused level, and only the next Enter starts it.
TEST(KeyboardDriveTest, TheChooserStartsOnlyALevelTheRingShows) {
    auto lines = runScript("home\nrun classic 1\nadvance 0.5\nkey l\nkey down\nkey space\nadvance 0.5\nchooser\nstate\n"
                           "tap 300 -560\ntouch-down 0 0\ntouch-move 0 300\ntouch-move 0 600\ntouch-up 0 600\nadvance 0.5\n"
                           "chooser\nkey enter\nadvance 0.5\nchooser\ntree\nkey enter\nadvance 0.5\nchooser\nstate\n");
    auto choosers = eventsOf(lines, "chooser");
    auto states = eventsOf(lines, "state");
    auto trees = eventsOf(lines, "tree");
    ASSERT_EQ(choosers.size(), 4u);
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(choosers[0]["shown"], true);
    EXPECT_EQ(choosers[0]["focused"], 6);
    EXPECT_EQ(states[0]["queues"][0], 6);  // no throw
    EXPECT_GT(choosers[1]["firstVisible"].get<int>(), 6);  // scrolled away from the focus
    EXPECT_EQ(choosers[2]["shown"], true);
    EXPECT_EQ(choosers[2]["focused"], 6);
    EXPECT_LE(choosers[2]["firstVisible"].get<int>(), 6);
    EXPECT_TRUE(ringShown(trees[0]));
    EXPECT_EQ(choosers[3]["shown"], false);
    EXPECT_EQ(states[1]["level"], 6);
}

// A tap on the band under the level chooser's window, where its grid is masked out, starts no
// level; a level in the window starts as tapped.
TEST(KeyboardDriveTest, TheChoosersMaskedOutGridTakesNoTap) {
    auto lines = runScript("run classic 1\nadvance 1.5\nkey l\nadvance 0.3\ntap 0 -450\nadvance 0.5\nstate\nchooser\n"
                           "tap -225 145\nadvance 0.5\nstate\n");
    auto states = eventsOf(lines, "state");
    auto choosers = eventsOf(lines, "chooser");
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(states[0]["level"], 1);
    EXPECT_EQ(choosers[0]["shown"], true);
    EXPECT_EQ(states[1]["level"], 6);
}

// Escape closes the settings popup opened from the game-over and the challenge-failed popups,
// leaving the end popup in front.
TEST(KeyboardDriveTest, EscapeClosesTheSettingsOpenedFromAnEndPopup) {
    const std::pair<const char*, const char*> ends[] = {{"classic 1", "GameoverNode"},
                                                        {"challenge jungle 2", "FailedChallengeNode"}};
    // Taps one frame apart: the next knife meets the one before it.
    const std::string die = "tap 0 -300\ntap 0 -300\ntap 0 -300\nadvance 0.2\n";
    for (const auto& [run, end] : ends) {
        SCOPED_TRACE(end);
        auto lines = runScript(std::string("run ") + run + "\nadvance 0.3\n" + die + "advance 4\n" + die +
                               "advance 1.7\npopup decline\nadvance 1.5\ntap-node /" + end +
                               "/node/HomeButtons/settingBtn\nadvance 1\ntree\nkey escape\nadvance 1\ntree\n");
        auto trees = eventsOf(lines, "tree");
        ASSERT_EQ(trees.size(), 2u);
        EXPECT_EQ(nodeX(trees[0], "Setting"), 0.0);
        EXPECT_EQ(nodeX(trees[1], "Setting"), 768.0);
        EXPECT_EQ(nodeX(trees[1], end), 0.0);
    }
}

// The gift popup opened by keys (the free gift box) shows its ring at once, and takes Enter only
// once it has popped in: the x2 offer is seen before a claim.
TEST(KeyboardDriveTest, TheGiftPopupTakesKeysOnceItHasPoppedIn) {
    auto lines = runScript("advance 2\n" + repeated("key tab", 6) + "key enter\nadvance 0.05\ntree\nkey enter\n"
                           "advance 0.05\ngift-state\nadvance 0.5\nkey enter\nadvance 0.05\ngift-state\n");
    auto trees = eventsOf(lines, "tree");
    auto gifts = eventsOf(lines, "gift");
    ASSERT_EQ(trees.size(), 1u);
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_TRUE(ringShown(trees[0]));
    EXPECT_EQ(gifts[0]["shown"], true);
    EXPECT_EQ(gifts[0]["claimed"], false);
    EXPECT_EQ(gifts[1]["claimed"], true);
}
