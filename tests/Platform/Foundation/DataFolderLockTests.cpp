// One program per data folder: the lock is held by whoever took it first, names its holder, and
// goes with its holder however that one ends; nothing put in the folder turns it off, and
// programs its holder starts do not keep it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "Platform/Foundation/DataFolderLock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/URLOpener.h"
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

// Whatever sits at the note's name, the second of two locks on the folder finds it in use, and
// nothing outside the folder is written.
TEST(DataFolderLockTest, NothingAtTheNotesNameTurnsTheLockOffOrIsWrittenThrough) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    const std::string folder = dir.file("data"), note = dir.file("data/") + DataFolderLock::kNoteName;
    const std::string outside = dir.file("outside"), text = "someone else's\n";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", note); }},
        {"a link to a file", [&] { fs::create_symlink(outside, note); }},
        {"a link to nothing", [&] { fs::create_symlink(dir.file("nothing"), note); }},
        {"a link to itself", [&] { fs::create_symlink(note, note); }},
        {"a hard link to a file", [&] { fs::create_hard_link(outside, note); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(note.c_str(), 0644), 0); }},
        {"a folder", [&] { fs::create_directory(note); }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        fs::create_directories(folder);
        ASSERT_TRUE(fnd::Files::writeTextAtomically(outside, text));
        prepare();
        {
            DataFolderLock first(folder);
            ASSERT_EQ(first.outcome(), DataFolderLock::Outcome::Held) << first.message();
            DataFolderLock second(folder);
            EXPECT_EQ(second.outcome(), DataFolderLock::Outcome::InUse) << second.message();
            // The holder names itself in place of what was there, unless a folder holds the name.
            const bool named = !fs::is_directory(fs::symlink_status(note));
            EXPECT_EQ(second.holder(), named ? std::optional<long>(getpid()) : std::nullopt);
        }
        EXPECT_EQ(fnd::Files::readText(outside), text);
        EXPECT_FALSE(fs::exists(dir.file("nothing")));
        fs::remove_all(folder);
    }
}

// A program the holder starts, the way the page opener starts one (a browser left running by
// it), does not keep the folder locked once the holder lets go.
TEST(DataFolderLockTest, AProgramTheHolderStartsDoesNotKeepTheFolder) {
    zmtest::TempDir dir;
    const std::string folder = dir.file("data"), opener = dir.file("opener"), browser = dir.file("browser");
    ASSERT_TRUE(fnd::Files::writeTextAtomically(
        opener, "#!/bin/sh\nsleep 60 </dev/null >/dev/null 2>&1 &\necho $! > \"" + browser + "\"\n"));
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    svc::URLOpener::setDesktopOpenerProgram(opener);
    svc::URLOpener::setUsesDesktopOpener(true);
    std::optional<bool> opened;
    {
        DataFolderLock held(folder);
        ASSERT_EQ(held.outcome(), DataFolderLock::Outcome::Held);
        svc::URLOpener::openURL("https://example.com/", [&](bool o) { opened = o; });
        fnd::DispatchQueue::global().waitUntilIdle();
        fnd::DispatchQueue::main().drain(fnd::DispatchQueue::main().now());
    }
    svc::URLOpener::setUsesDesktopOpener(false);
    svc::URLOpener::setDesktopOpenerProgram("");
    const long pid = std::strtol(fnd::Files::readText(browser).value_or("0").c_str(), nullptr, 10);
    const auto outcome = DataFolderLock(folder).outcome();
    if (pid > 0) ::kill(pid_t(pid), SIGKILL);
    ASSERT_EQ(opened, true);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(outcome, DataFolderLock::Outcome::Held) << "the started program kept the folder locked";
}

namespace {

// The error of a lock on a folder to be made in a fresh file system mounted with `flags` and
// `options`, taken in a child process with a mount namespace of its own; none when the system
// allows no such mount here.
std::optional<std::string> lockErrorOnAFreshMount(unsigned long flags, const char* options) {
    zmtest::TempDir dir;
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(3);
            auto put = [](const char* file, const std::string& text) {
                const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
                const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
                if (fd >= 0) ::close(fd);
                return ok;
            };
            put("/proc/self/setgroups", "deny");
            if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                _exit(3);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", flags, options) != 0)
            _exit(3);
        DataFolderLock lock(dir.file("data"));
        const std::string said = lock.outcome() == DataFolderLock::Outcome::Unavailable ? lock.error() : "locked";
        const bool written = ::write(out[1], said.data(), said.size()) == ssize_t(said.size());
        _exit(written ? 0 : 4);
    }
    ::close(out[1]);
    std::string said;
    char chunk[256];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return said;
}

} // namespace

// A folder that cannot be made says why: the first step that failed, not a later one.
TEST(DataFolderLockTest, AFolderThatCannotBeMadeSaysTheTrueReason) {
    const auto readOnly = lockErrorOnAFreshMount(MS_RDONLY, "size=1m");
    const auto noInodes = lockErrorOnAFreshMount(0, "size=1m,nr_inodes=1");
    if (!readOnly || !noInodes) GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(*readOnly, std::strerror(EROFS));
    EXPECT_EQ(*noInodes, std::strerror(ENOSPC));
    zmtest::TempDir dir;
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("file"), "x"));
    DataFolderLock under(dir.file("file/data"));
    EXPECT_EQ(under.outcome(), DataFolderLock::Outcome::Unavailable);
    EXPECT_EQ(under.error(), std::strerror(ENOTDIR));
    EXPECT_NE(under.message().find("cannot be locked (Not a directory)"), std::string::npos) << under.message();
}
