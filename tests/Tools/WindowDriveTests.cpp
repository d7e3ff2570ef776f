// The driver's window on SDL's dummy video driver (no display needed), drawn by the CPU drawer
// as on a virtual display: every screen a player stands on, once it has settled, is drawn whole
// in every frame, on each device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// Each screen: how to get there from the one before, and the command whose event shows it is
// there (none where the frames alone tell).
struct Screen {
    const char* name;
    const char* setup;
    const char* check;
};

const Screen kScreens[] = {
    {"home", "", "home"},
    {"settings", "tap-node settingBtn", "home"},
    {"gift over home", "key escape\nadvance 1\nshow-popup gift egg 50", "gift-state"},
    {"challenge menu", "key escape\nadvance 2\ntap-node playChallengeBtn", "challenge-menu"},
    {"knife shop, first page", "key escape\nadvance 1\nshop open", ""},  // shop commands print the shop
    {"knife shop, last page", "shop page 9", ""},
    {"pause", "run classic 1\nadvance 1\ntap-node pauseBtn", ""},
    {"gift over a run", "run classic 1\nadvance 1\nshow-popup gift egg 50", "gift-state"},
    {"level chooser", "run classic 1\nadvance 1\nkey l", "chooser"},
    {"game over", "run classic 1\nadvance 1\nshow-popup gameover", "state"},
};
constexpr int kFrames = 180;

class WindowScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Named, so that the window opens where nobody sees it; the drawer a virtual display gets.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ZM_WINDOW_DRAWER", "cpu", 1);
    }
};

TEST_P(WindowScreens, StaticScreensAreDrawnWholeInEveryFrameOnceSettled) {
    std::string script = "events off\nwindow open\n";
    for (const Screen& screen : kScreens) {
        script += std::string(screen.setup) + "\nadvance 1\nwindow settle 20\n";
        if (*screen.check) script += std::string(screen.check) + "\n";
        script += "window frames " + std::to_string(kFrames) + " unpaced\n";
    }
    zmtest::TempDir dir;
    const auto run = zmtest::DriverProcess(dir, "window", script, std::string("--seed 3 --device ") + GetParam()).finish();
    ASSERT_EQ(run.status, 0) << run.raw.substr(0, 3000);
    const auto settled = run.events("settled");
    const auto frames = run.events("frames");
    ASSERT_EQ(frames.size(), std::size(kScreens));
    ASSERT_EQ(settled.size(), std::size(kScreens));
    for (size_t i = 0; i < std::size(kScreens); ++i) {
        SCOPED_TRACE(kScreens[i].name);
        EXPECT_TRUE(settled[i]["settled"].get<bool>());
        EXPECT_EQ(frames[i]["count"], kFrames);
        EXPECT_EQ(frames[i]["missing"], 0) << frames[i].dump();
        EXPECT_EQ(frames[i]["held"], 0);
    }
    // The screens were the ones named.
    EXPECT_TRUE(run.events("home")[1]["settings"].get<bool>());
    for (const auto& gift : run.events("gift")) EXPECT_TRUE(gift["shown"].get<bool>());
    EXPECT_TRUE(run.events("challenge-menu").at(0)["shown"].get<bool>());
    const auto shop = run.events("shop");
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_TRUE(shop[0]["open"].get<bool>());
    EXPECT_EQ(shop[0]["page"], 0);
    EXPECT_EQ(shop[1]["page"], 9);
    EXPECT_TRUE(run.events("chooser").at(0)["shown"].get<bool>());
    EXPECT_EQ(run.events("state").at(0)["popup"]["name"], "ZMGameoverNode");
}

// The images of a scene's popups are ready before they are asked for: each popup, tapped once
// its scene has settled, shows in the first frame after the tap, whole (no frame held).
TEST_P(WindowScreens, PopupsShowWholeInTheFirstFrameAfterTheirTap) {
    const std::string script =
        "events off\nwindow open\nwindow settle 20\n"
        "window time tap-node giftBtn\n"
        "tap-node claimBtn\nadvance 3\nwindow settle 20\n"
        "tap-node selectKnifeBtn\nwindow frames 60 unpaced\n"
        "key escape\nadvance 1\nwindow settle 20\n"
        "tap-node playBtn\nadvance 1\nwindow settle 20\n"
        "window time tap-node pauseBtn\n";
    zmtest::TempDir dir;
    const auto run = zmtest::DriverProcess(dir, "popups", script, std::string("--seed 3 --device ") + GetParam()).finish();
    ASSERT_EQ(run.status, 0) << run.raw.substr(0, 3000);
    const auto timed = run.events("timed");
    ASSERT_EQ(timed.size(), 2u);
    for (const auto& popup : timed) {
        EXPECT_EQ(popup["heldFrames"], 0) << popup.dump();
        EXPECT_EQ(popup["missing"], 0);
    }
    const auto shop = run.events("frames");
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0]["held"], 0) << shop[0].dump();
    EXPECT_EQ(shop[0]["missing"], 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowScreens, ::testing::Values("phone", "tall", "tablet"));

} // namespace

// A player clicking through runs, continuing them by watching videos, makes new texts all the
// time (scores, counts, countdowns): the text images kept for them level off within the first
// two minutes of play, and so does the heap.
TEST(WindowClickPlay, TheTextsOfLongPlayLevelOffWithinTwoMinutes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ZM_WINDOW_DRAWER", "cpu", 1);
    const std::string script = "events off\nwindow open\nwindow clickplay 120 unpaced\nmemory\n"
                               "window clickplay 240 unpaced\nmemory\n";
    zmtest::TempDir dir;
    const auto run = zmtest::DriverProcess(dir, "clicks", script, "--seed 5").finish();
    ASSERT_EQ(run.status, 0) << run.raw.substr(0, 3000);
    const auto played = run.events("clickplay");
    const auto memory = run.events("memory");
    ASSERT_EQ(played.size(), 2u);
    ASSERT_EQ(memory.size(), 2u);
    EXPECT_GT(played[1]["videos"].get<int>(), 5) << "it watches videos";
    const int64_t before = memory[0]["textLayoutBytes"].get<int64_t>(), after = memory[1]["textLayoutBytes"].get<int64_t>();
    EXPECT_LE(after - before, int64_t(256) << 10) << before << " -> " << after;
    const int64_t heapBefore = memory[0]["heapInUse"].get<int64_t>(), heapAfter = memory[1]["heapInUse"].get<int64_t>();
    if (heapBefore > 0) {  // where the allocator reports it (not under the address sanitizer)
        EXPECT_LE(heapAfter - heapBefore, int64_t(3) << 20) << heapBefore << " -> " << heapAfter;
    }
}
