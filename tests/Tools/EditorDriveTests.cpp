// The level editor driven through zmknife-drive: a level made from an empty data folder, its
// play-test cleared by the autoplayer, and its export by mail.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Services/MailComposer.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// Level 1: three knives, two obstacles (a knife at 90 degrees, a spike at 200) and one rotation
// step; level 2: one knife, saved by its play row, which plays it (the game scene comes in place
// of the home scene). Then level 1 is play-tested, cleared by the autoplayer and followed by
// level 2, and level 1 is mailed.
const char* kScript = R"(editor
editor-button add
editor-field targetCount 3
editor-button obstacles
editor-button add
editor-field obAngle 90
editor-button ok
editor-button add
editor-pick obType 2
editor-field obAngle 200
editor-button ok
editor-tree
editor-back
editor-button rotation
editor-button add
editor-pick rotDirection 1
editor-field rotSpeed 0.5
editor-button ok
editor-back
editor-back
editor-button add
editor-tap 6
advance 1
editor
editor-tree
editor-tap 0
editor-tap 6
state
autoplay 30 1
advance 3
state
editor
editor-tap 0
editor-tap 7
sheet-tap send
editor-tree
)";

TEST(EditorDriveTest, MakePlayAndMailALevel) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, kScript, "--seed 1");
    ASSERT_TRUE(run.ok()) << run.raw.substr(0, 3000);
    EXPECT_TRUE(run.events("error").empty());

    // The obstacle list as the designer saw it.
    auto trees = run.events("editor");
    ASSERT_GE(trees.size(), 3u);
    const json& obstacles = trees[1];
    EXPECT_EQ(obstacles["stack"].back(), "ZMEObstaclesViewController");
    ASSERT_EQ(obstacles["rows"].size(), 2u);
    EXPECT_EQ(obstacles["rows"][1]["texts"][0], "Loại: Mấu tam giác");
    // Both levels are listed.
    EXPECT_EQ(trees[2]["rowCount"], 2);

    // The play-test of level 1: cleared by the autoplayer, then level 2 of the saved list.
    auto states = run.events("state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["level"], 1);
    EXPECT_EQ(states[0]["allKnifeCount"], 3);
    auto autoplay = run.events("autoplay");
    ASSERT_EQ(autoplay.size(), 1u);
    EXPECT_EQ(autoplay[0]["levelsCompleted"], 1);
    EXPECT_FALSE(autoplay[0]["gameOver"].get<bool>());
    EXPECT_EQ(states[1]["level"], 2);
    EXPECT_EQ(states[1]["allKnifeCount"], 1);

    // The level file and the mail that carries it.
    const std::string data = dir.file("data");
    auto file = fnd::Files::readBytes(data + "/Documents/ZMELevel_1.json");
    ASSERT_TRUE(file);
    auto level = json::parse(std::string(file->begin(), file->end()));
    EXPECT_EQ(level["targets"][0]["count"], 3);
    EXPECT_EQ(level["obstacles"].size(), 2u);
    EXPECT_EQ(level["rotate_array"][0]["direction"], -1.0);
    auto finished = run.events("mail-finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["outcome"], "sent");
    std::vector<std::string> outbox;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/Outbox")) outbox.push_back(entry.path());
    ASSERT_EQ(outbox.size(), 1u);
    auto eml = fnd::Files::readText(outbox[0]);
    ASSERT_TRUE(eml);
    EXPECT_NE(eml->find("ZMELevel_1.json"), std::string::npos);
    EXPECT_NE(eml->find("application/json"), std::string::npos);
    EXPECT_NE(eml->find(svc::MailComposer::base64(*file)), std::string::npos);
    // The editor is still open after the mail.
    EXPECT_EQ(trees.back()["stack"].back(), "ZMELevelViewController");
}

// "Play this level" from the home scene, with the editor opened as --editor opens it (over the
// scene the program starts on) or by F2 on the home menu after a classic game was left: the
// game scene comes with the play-test of the editor's level, not the saved game.
TEST(EditorDriveTest, PlayThisLevelPlaysFromEveryWayIn) {
    for (const std::string opener : {"editor\n", "run classic 5\nhome\nkey f2\neditor-tree\n"}) {
        SCOPED_TRACE(opener);
        zmtest::TempDir dir;
        auto run = zmtest::runDriver(dir,
                                     opener + "editor-button add\neditor-field targetCount 2\neditor-tap 6\n"
                                              "advance 1\nstate\neditor-tree\n",
                                     "--seed 1");
        ASSERT_TRUE(run.ok()) << run.raw.substr(0, 3000);
        auto trees = run.events("editor");
        ASSERT_EQ(trees.size(), 2u);
        EXPECT_EQ(trees[0]["stack"][0], "ZMELevelListViewController");
        EXPECT_FALSE(trees[1]["shown"].get<bool>());
        EXPECT_TRUE(trees[1]["playAsEditor"].get<bool>());
        auto states = run.events("state");
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["level"], 1);
        EXPECT_EQ(states[0]["allKnifeCount"], 2);
        EXPECT_EQ(states[0]["queues"], json::array({2}));
        EXPECT_EQ(states[0]["gameStarted"], true);
    }
}

TEST(EditorDriveTest, CommandsCheckTheirArguments) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir,
                                 "editor-tree\n"
                                 "editor-tap 0\n"          // the editor is not shown
                                 "editor\n"
                                 "editor-tap 0\n"          // no rows yet
                                 "editor-button add\n"
                                 "editor-field nothing 1\n"
                                 "editor-field levelTf 3\n"  // shown only
                                 "editor-pick planetPicker 123\n"
                                 "editor-button ok\n"
                                 "editor-back\n"
                                 "editor-back\n"           // closes the editor
                                 "editor-tree\n");
    EXPECT_EQ(run.status, 1);
    auto errors = run.events("error");
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0]["line"], 2);
    EXPECT_NE(errors[3]["text"].get<std::string>().find("cannot be edited"), std::string::npos);
    EXPECT_NE(errors[4]["text"].get<std::string>().find("rows 0 to 122"), std::string::npos);
    auto trees = run.events("editor");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_FALSE(trees[0]["shown"].get<bool>());
    EXPECT_FALSE(trees.back()["shown"].get<bool>());
}

} // namespace
