// Keyboard-only and controller play through the driver: throws, a lost run through the continue
// offer and the end popup, Escape, fullscreen keys, and the driver's own help.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

} // namespace

TEST(KeyboardDriveTest, ALostRunPlaysThroughWithKeysOnly) {
    auto lines = runScript("run classic 1\nadvance 0.3\n" + dieWith("space") + "state\nadvance 4\n" +  // second chance
                           dieWith("enter") + "advance 1.5\nstate\n" +                                  // continue offer
                           "advance 1.6\nkey tab\nkey enter\nadvance 1.5\nstate\n" +                    // "no thanks"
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
                           "advance 3.1\nkey pad-down\nkey pad-a\nadvance 1.5\nstate\nkey pad-a\nadvance 0.5\nstate\n");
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

// The x of the first node named `name` in a tree event; NaN when there is none.
double nodeX(const json& node, const std::string& name) {
    if (node.is_object()) {
        if (node.value("name", "") == name && node.contains("position")) return node["position"][0].get<double>();
        for (const auto& [key, child] : node.items())
            if (double x = nodeX(child, name); x == x) return x;
    } else if (node.is_array()) {
        for (const auto& child : node)
            if (double x = nodeX(child, name); x == x) return x;
    }
    return std::numeric_limits<double>::quiet_NaN();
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
