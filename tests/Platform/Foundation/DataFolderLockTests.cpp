// One program per data folder: the lock is held by whoever took it first, names its holder, and
// goes with its holder however that one ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Foundation/DataFolderLock.h"
#include "Support/TempDir.h"

using fnd::DataFolderLock;

TEST(DataFolderLockTest, TheFirstHoldsTheFolderAndASecondIsToldWhoHasIt) {
    zmtest::TempDir dir;
    const std::string folder = dir.file("data");  // made by the lock
    {
        DataFolderLock first(folder);
        ASSERT_EQ(first.outcome(), DataFolderLock::Outcome::Held) << first.message();
        DataFolderLock second(folder);
        EXPECT_EQ(second.outcome(), DataFolderLock::Outcome::InUse);
        EXPECT_EQ(second.holder(), long(getpid()));
        EXPECT_NE(second.message().find("in use"), std::string::npos) << second.message();
        EXPECT_NE(second.message().find("process " + std::to_string(getpid())), std::string::npos);
        EXPECT_EQ(DataFolderLock(dir.file("other")).outcome(), DataFolderLock::Outcome::Held) << "folders are apart";
    }
    EXPECT_EQ(DataFolderLock(folder).outcome(), DataFolderLock::Outcome::Held) << "released with its holder";
}

TEST(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    zmtest::TempDir dir;
    const std::string folder = dir.file("data");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held(folder);
        const char byte = held.outcome() == DataFolderLock::Outcome::Held ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();  // until killed
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');
    {
        DataFolderLock meanwhile(folder);
        EXPECT_EQ(meanwhile.outcome(), DataFolderLock::Outcome::InUse);
        EXPECT_EQ(meanwhile.holder(), long(child));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DataFolderLock(folder).outcome(), DataFolderLock::Outcome::Held) << "the lock file left behind is no lock";
}
