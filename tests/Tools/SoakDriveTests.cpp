// A long classic run in the driver, its memory read at milestones. By default it is short,
// for the test run; ZM_SOAK_LEVELS=5000 makes it a soak (a few minutes in an optimised build)
// that prints each milestone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

int soakLevels() {
    const char* text = std::getenv("ZM_SOAK_LEVELS");
    const int levels = text ? std::atoi(text) : 0;
    return levels > 0 ? levels : 40;
}

} // namespace

// Nothing of a level outlives it: the nodes alive outside the shown tree stay as many however
// many levels are played, and over the second half of a long soak the heap stays level once
// every texture has been seen and the caches are full.
TEST(SoakDriveTest, AClassicRunKeepsNoNodesOfPastLevelsAndItsHeapLevels) {
    const int levels = soakLevels();
    const int milestones = levels >= 1000 ? 10 : 4;
    const int step = levels / milestones;
    std::string script = "events off\nrun classic 1\nmemory\n";
    for (int i = 0; i < milestones; ++i) script += "autoplay 3600 " + std::to_string(step) + "\nmemory\n";

    zmtest::TempDir dir;
    zmtest::DriverProcess driver(dir, "soak", script, "--seed 11");
    const zmtest::DriverRun run = driver.finish();
    ASSERT_EQ(run.status, 0) << run.raw.substr(0, 2000);
    const auto memory = run.events("memory");
    const auto plays = run.events("autoplay");
    ASSERT_EQ(memory.size(), size_t(milestones + 1));
    ASSERT_EQ(plays.size(), size_t(milestones));

    int played = 0;
    auto detached = [](const json& m) { return m["liveNodes"].get<int64_t>() - m["nodes"].get<int64_t>(); };
    for (int i = 1; i <= milestones; ++i) {
        ASSERT_FALSE(plays[size_t(i - 1)]["gameOver"].get<bool>()) << "the autoplayer lost at milestone " << i;
        played += plays[size_t(i - 1)]["levelsCompleted"].get<int>();
        const json& m = memory[size_t(i)];
        if (levels >= 1000)
            std::cout << "levels " << played << ": rss " << m["rss"].get<int64_t>() / 1000000 << " MB, peak rss "
                      << m["peakRss"].get<int64_t>() / 1000000 << " MB, heap in use "
                      << m["heapInUse"].get<int64_t>() / 1000000 << " MB, nodes " << m["nodes"] << " of "
                      << m["liveNodes"] << " alive\n";
        EXPECT_LE(detached(m), detached(memory[1]) + 2) << "milestone " << i;
    }
    EXPECT_EQ(played, step * milestones);

    // The heap's second half, where the allocator reports it (not under the address sanitizer).
    const int64_t half = memory[size_t(milestones / 2)]["heapInUse"].get<int64_t>();
    const int64_t end = memory.back()["heapInUse"].get<int64_t>();
    if (levels >= 1000 && half > 0) {
        EXPECT_LE(end - half, int64_t(4) << 20) << "heap " << half << " -> " << end;
    }
}
