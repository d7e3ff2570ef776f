// The driver's scene commands: the program starts on the home scene, and `present home|game`
// switches as the game does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

using nlohmann::json;

TEST(SceneDriveTest, TheProgramStartsOnTheHomeSceneAndSwitchesBothWays) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "scene\npresent game\nscene\nadvance 0.4\nscene\nstate\n"
                                      "present home\nadvance 0.4\nscene\n");
    ASSERT_EQ(run.status, 0) << run.raw.substr(0, 2000);
    auto scenes = run.events("scene");
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], json({{"event", "scene"}, {"class", "ZMHomeScene"}, {"current", "ZMHomeScene"}}));
    // While the home scene flashes, the controller already names the game scene.
    EXPECT_EQ(scenes[1]["class"], "ZMHomeScene");
    EXPECT_EQ(scenes[1]["current"], "ZMGameScene");
    EXPECT_EQ(scenes[2]["class"], "ZMGameScene");
    EXPECT_EQ(scenes[3]["class"], "ZMHomeScene");
    ASSERT_EQ(run.events("state").size(), 1u);
    EXPECT_EQ(run.events("state")[0]["level"], 1);
    std::vector<std::string> console;
    for (const auto& e : run.events("console"))  // the scenes' lines, not the services'
        if (e["text"].get<std::string>().find("Deinit") == 0 || e["text"].get<std::string>().find("deinit") == 0)
            console.push_back(e["text"]);
    // Each scene goes with its popups: the home scene's knife shop, settings and gift popup;
    // the game scene's gift popup, pause popup, challenge result popups, continue offer,
    // game-over popup with the settings and knife shop it holds, and level chooser.
    EXPECT_EQ(console, (std::vector<std::string>{"Deinit page dot", "Deinit Home scene", "Deinit Setting",
                                                 "Deinit knife shop", "Deinit Receive gift", "Deinit page dot",
                                                 "deinit Game Scene", "Deinit Receive gift", "Deinit Pause",
                                                 "Deinit Failed challenge node", "Deinit Next challenge node",
                                                 "Deinit Continue", "Deinit Gameover", "Deinit Setting",
                                                 "Deinit knife shop", "deinit JJ Level Node"}));
}

TEST(SceneDriveTest, HomeAndGameSwitchAfterASceneFileTookTheViewAndOtherNamesAreFiles) {
    zmtest::TempDir dir;
    const std::string fixture = std::string(ZM_TEST_FIXTURES) + "/Scenes/DriveFixture.json";
    auto run = zmtest::runDriver(dir, "present " + fixture + "\nscene\npresent game\nadvance 0.1\nscene\n"
                                      "present NoSuchScene\nscene extra\n");
    EXPECT_EQ(run.status, 1);
    auto scenes = run.events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["class"], "SKScene");
    EXPECT_EQ(scenes[1]["class"], "ZMGameScene");  // no flash on a scene that is not shown
    auto errors = run.events("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["text"], "cannot load scene 'NoSuchScene'");
    EXPECT_EQ(errors[1]["line"], 7);
}
