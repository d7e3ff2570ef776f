// The driver's application commands: alerts shown, read and tapped, the life cycle with its
// waiting overlay, and the kit scene made live with its paging scroll view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// The JSON lines of a driver run over the script (a `present` of the kit scene first) and
// whether every command succeeded.
std::pair<std::vector<json>, bool> driveKit(const zmtest::TempDir& dir, const std::string& script) {
    // ZM_TEST_FIXTURES is a compile definition that points at the fixture scenes.
    const std::string kit = std::string(ZM_TEST_FIXTURES) + "/Scenes/KitScene.json";
    auto run = zmtest::runDriver(dir, "present " + kit + "\n" + script);
    // Every line of output is returned, not one event kind, so each test filters with eventsOf.
    return {run.lines, run.ok()};
}

using zmtest::eventsOf;

// The alert-show fields, split on " | ", are title, message and a comma-separated button list;
// each button takes an optional ":style", and a button without one reads back as "default".
TEST(UiDrive, AnAlertIsShownReadTappedAndSeenInScreenshots) {
    zmtest::TempDir dir;
    const std::string shot = dir.file("alert.png");
    auto [lines, ok] = driveKit(dir, "alert\n"
                                     "alert-show We Need Your Support | Please rate us. | Ok, Later:cancel\n"
                                     "alert\n"
                                     "screenshot " + shot + "\n"
                                     "alert-tap 1\n"
                                     "alert\n");
    ASSERT_TRUE(ok);
    auto alerts = eventsOf(lines, "alert");
    ASSERT_EQ(alerts.size(), 3u);
    // Before alert-show, the query reports no alert present.
    EXPECT_FALSE(alerts[0]["present"].get<bool>());
    EXPECT_EQ(alerts[1]["title"], "We Need Your Support");
    EXPECT_EQ(alerts[1]["message"], "Please rate us.");
    EXPECT_EQ(alerts[1]["buttons"], json::parse(R"([{"title":"Ok","style":"default"},{"title":"Later","style":"cancel"}])"));
    // After the tap, the alert has closed.
    EXPECT_FALSE(alerts[2]["present"].get<bool>());
    auto taps = eventsOf(lines, "alert-tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0]["title"], "Later");
    // Index 1 is the second button, "Later", matching the title the tap reported.
    EXPECT_EQ(eventsOf(lines, "alert-action").at(0)["index"], 1);

    auto image = fnd::Image::readPNG(shot);
    ASSERT_TRUE(image);
    // The card's cream face at the screen's centre, left of the text.
    EXPECT_TRUE(zmtest::pixelAt(*image, 900 / 2 - 250, 1600 / 2).near({255, 247, 230, 255}, 12));
}

TEST(UiDrive, TappingWithoutAnAlertIsAnError) {
    zmtest::TempDir dir;
    auto [lines, ok] = driveKit(dir, "alert-tap 0\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(eventsOf(lines, "error").size(), 1u);
}

TEST(UiDrive, TheWaitingOverlayShowsInTheBackground) {
    zmtest::TempDir dir;
    const std::string shot = dir.file("background.png");
    // Backgrounding twice still leaves the overlay up when the screenshot is taken.
    auto [lines, ok] = driveKit(dir, "background\nbackground\nscreenshot " + shot + "\nforeground\n");
    ASSERT_TRUE(ok);
    auto image = fnd::Image::readPNG(shot);
    ASSERT_TRUE(image);
    // The kit scene's blue (#2F5D8A) under black at 0.8.
    EXPECT_TRUE(zmtest::pixelAt(*image, 10, 1590).near({9, 19, 28, 255}, 4)) << zmtest::pixelAt(*image, 10, 1590);
}

// The drag along y = −250 pages the attached three-page scroll view before the final tap, which
// then reaches page2Button.
TEST(UiDrive, TheLiveKitSceneReportsItsControlsAndPages) {
    zmtest::TempDir dir;
    auto [lines, ok] = driveKit(dir, "kit-live\n"
                                     "scroll-attach pages 3\n"
                                     "advance 0.5\n"
                                     "tap 0 300\n"
                                     "tap 150 170\n"
                                     "touch-down 0 -250\n"
                                     "touch-move 60 -250\n"
                                     "touch-move 140 -250\n"
                                     "touch-move 220 -250\n"
                                     "touch-up 220 -250\n"
                                     "advance 1\n"
                                     "tap 0 -180\n");
    ASSERT_TRUE(ok);
    std::vector<std::string> reported;
    // Each report is flattened to "node.what" so the whole sequence can be compared in order.
    for (const json& e : eventsOf(lines, "kit")) reported.push_back(e["node"].get<std::string>() + "." + e["what"].get<std::string>());
    EXPECT_EQ(reported, (std::vector<std::string>{"musicToggle.valueChanged", "playButton.action", "musicToggle.toggled",
                                                  "musicToggle.valueChanged", "page2Button.action"}));
    EXPECT_EQ(eventsOf(lines, "sound").size(), 2u);  // the two buttons' clicks
}

} // namespace
