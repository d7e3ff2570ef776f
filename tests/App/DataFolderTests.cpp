// One game per data folder: a second start on a folder in use says so and exits, leaving the
// first one's data alone; a folder whose game ended, however it ended, is free again. The games
// run as child processes.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "App/GameProcess.h"
#include "Platform/Foundation/DataFolderLock.h"
#include "Support/TempDir.h"

TEST(DataFolderTest, ASecondGameOnAFolderInUseSaysSoAndExits) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto first = zmtest::startGame(data);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << first->output();

    auto second = zmtest::startGame(data);
    ASSERT_TRUE(second->waitForExit(15)) << "a second game runs on the folder";
    EXPECT_EQ(second->exitStatus(), 1);
    // One line, and nothing else done: no window, no sound, no store.
    EXPECT_EQ(second->output(), "zmknife: The data folder " + data +
                                    " is in use by another running copy of the game (process " +
                                    std::to_string(first->pid()) +
                                    "). Close that one first, or choose another folder with --data-dir.\n");
    EXPECT_TRUE(first->running());

    first->signal(SIGTERM);
    ASSERT_TRUE(first->waitForExit(15));
    EXPECT_EQ(first->exitStatus(), 0) << first->output();
    auto next = zmtest::startGame(data);
    ASSERT_TRUE(next->waitForOutput("Drawing the window", 30)) << "the folder stayed locked:\n" << next->output();
}

TEST(DataFolderTest, AKilledGameLeavesItsFolderFree) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto killed = zmtest::startGame(data);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << killed->output();
    killed->signal(SIGKILL);
    ASSERT_TRUE(killed->waitForExit(10));
    EXPECT_EQ(fnd::DataFolderLock(data).outcome(), fnd::DataFolderLock::Outcome::Held);

    auto next = zmtest::startGame(data);
    ASSERT_TRUE(next->waitForOutput("Drawing the window", 30)) << next->output();
    next->signal(SIGTERM);
    ASSERT_TRUE(next->waitForExit(15));
    EXPECT_EQ(next->exitStatus(), 0) << next->output();
}

// A link at the lock's name, to a file outside the folder (a symbolic or a hard one), neither
// lets a second game play on the folder nor gets the file it names written.
TEST(DataFolderTest, ALinkAtTheLocksNameNeitherLetsTwoGamesPlayNorIsWrittenThrough) {
    namespace fs = std::filesystem;
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        zmtest::TempDir dir;
        const std::string data = dir.file("data"), outside = dir.file("outside"), text = "someone else's\n";
        const std::string lock = fnd::Files::join(data, fnd::DataFolderLock::kNoteName);
        ASSERT_TRUE(fnd::Files::writeTextAtomically(outside, text));
        fs::create_directories(data);
        if (hard) fs::create_hard_link(outside, lock);
        else fs::create_symlink(outside, lock);

        auto first = zmtest::startGame(data);
        ASSERT_TRUE(zmtest::waitUntilRunning(data)) << first->output();
        auto second = zmtest::startGame(data);
        ASSERT_TRUE(second->waitForExit(15)) << "a second game runs on the folder";
        EXPECT_EQ(second->exitStatus(), 1);
        EXPECT_NE(second->output().find("is in use by another running copy of the game (process " +
                                        std::to_string(first->pid()) + ")"),
                  std::string::npos)
            << second->output();
        first->signal(SIGTERM);
        ASSERT_TRUE(first->waitForExit(15));
        EXPECT_EQ(first->exitStatus(), 0) << first->output();
        EXPECT_EQ(fnd::Files::readText(outside), text);
    }
}
