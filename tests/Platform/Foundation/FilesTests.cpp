/*
 * Tests Files against real paths in a temporary folder: choosing the data folder, atomic writes
 * that leave no temporary behind, opening only regular files, following links only to a file of
 * the caller's kind, passing over taken temporary names, exclusive creation, free names and the
 * cleanup of other processes' temporaries. DataDirGuard saves XDG_DATA_HOME when built; on
 * destruction it restores it and clears the folder and name overrides, so later tests see the
 * defaults.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"

using fnd::Files;

namespace {

// Restores the data folder and XDG_DATA_HOME after a test.
struct DataDirGuard {
    std::string xdg;
    // Kept apart from xdg so that a variable set to an empty string is restored as set, not
    // removed.
    bool hadXdg;
    DataDirGuard() {
        const char* v = std::getenv("XDG_DATA_HOME");
        hadXdg = v != nullptr;
        if (v) xdg = v;
    }
    ~DataDirGuard() {
        if (hadXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        // An empty string clears the override: the data folder then follows XDG_DATA_HOME and the
        // name falls back to the executable's.
        Files::setDataDirectory("");
        Files::setApplicationName("");
    }
};

// Counts the direct entries of a folder, of any type, links and FIFOs included; the tests use it
// to see that no temporary file is left.
size_t entryCount(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

} // namespace

TEST(FilesTest, DataFolderFollowsXdgUnlessSet) {
    DataDirGuard guard;
    zmtest::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    Files::setDataDirectory("");
    EXPECT_EQ(Files::dataDirectory(), dir.file("test_Platform_Foundation"));  // the executable's name
    Files::setApplicationName("zmknife");
    EXPECT_EQ(Files::dataDirectory(), dir.file("zmknife"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("zmknife")));

    // A relative XDG_DATA_HOME is ignored, and the folder falls back under .local/share.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(Files::dataDirectory().find("/.local/share/zmknife"), std::string::npos);

    // An explicit folder wins over XDG_DATA_HOME, and Documents is made inside it.
    Files::setDataDirectory(dir.file("chosen"));
    EXPECT_EQ(Files::dataDirectory(), dir.file("chosen"));
    EXPECT_EQ(Files::documentsDirectory(), dir.file("chosen/Documents"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("chosen/Documents")));
}

TEST(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    zmtest::TempDir dir;
    std::string path = dir.file("a/b/data.bin");
    std::vector<uint8_t> first(100000, 7), second{1, 2, 3};
    // The write also makes the missing folders a/b.
    ASSERT_TRUE(Files::writeBytesAtomically(path, first));
    EXPECT_EQ(Files::readBytes(path), first);
    // A shorter replacement must leave none of the 100000 earlier bytes behind.
    ASSERT_TRUE(Files::writeBytesAtomically(path, second));
    EXPECT_EQ(Files::readBytes(path), second);
    EXPECT_EQ(entryCount(dir.file("a/b")), 1u);
    // An empty write reads back as an empty string, not as nothing.
    ASSERT_TRUE(Files::writeTextAtomically(path, ""));
    EXPECT_EQ(Files::readText(path), "");
}

TEST(FilesTest, AFailedWriteLeavesTheTargetAsItWas) {
    zmtest::TempDir dir;
    std::string path = dir.file("data.txt");
    ASSERT_TRUE(Files::writeTextAtomically(path, "old"));
    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directories(dir.file("folder/inner"));
    // A folder at the target is refused and stays with its contents.
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("folder"), "new"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder/inner")));
    // A file in a parent's place makes the write fail.
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("data.txt/child"), "new"));
    EXPECT_EQ(Files::readText(path), "old");
    // Only data.txt and folder: the failed writes left no temporary file.
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

// Only a regular file or a new one is written: a link is written through to its file, anything
// else is refused and left as it was. Reads refuse what is not a regular file without waiting
// on it.
TEST(FilesTest, WritesLandOnlyInRegularFilesAndReadsNeverBlock) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    ASSERT_TRUE(Files::writeTextAtomically(dir.file("target.txt"), "old"));
    // Both link targets are relative, so they resolve inside the temporary folder.
    fs::create_symlink("target.txt", dir.file("link.txt"));
    fs::create_symlink("later.txt", dir.file("dangling.txt"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);

    std::string error;
    EXPECT_TRUE(Files::writeTextAtomically(dir.file("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(Files::readText(dir.file("target.txt")), "new");
    // The dangling link stays, and its target later.txt is created.
    EXPECT_TRUE(Files::writeTextAtomically(dir.file("dangling.txt"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.txt")));
    EXPECT_EQ(Files::readText(dir.file("later.txt")), "made");

    EXPECT_FALSE(Files::writeTextAtomically(dir.file("fifo"), "x", &error));
    EXPECT_EQ(error, "not a regular file (a FIFO)");
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));
    // A FIFO opened for reading would wait for a writer; these reads return nothing at once
    // instead, and so does the read of a folder.
    EXPECT_FALSE(Files::readText(dir.file("fifo")));
    EXPECT_FALSE(Files::readBytes(dir.file("fifo")));
    EXPECT_FALSE(Files::readText(dir.path()));

    EXPECT_FALSE(Files::writeTextAtomically(dir.file("target.txt/file.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    // target.txt, link.txt, dangling.txt, later.txt and fifo.
    EXPECT_EQ(entryCount(dir.path()), 5u);
}

// Whatever sits at a name, opening it says what it is, once and truly, without waiting on it;
// a file is made only at the name itself, never through a link.
TEST(FilesTest, OpeningSaysWhyAndNeverWaitsOrCreatesThroughALink) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    ASSERT_TRUE(Files::writeTextAtomically(dir.file("file"), "0123456789"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_directory(dir.file("folder"));
    fs::create_symlink("/dev/null", dir.file("device"));
    fs::create_symlink("loop", dir.file("loop"));
    fs::create_symlink("nowhere", dir.file("dangling"));
    fs::create_symlink("file", dir.file("link"));
    fs::create_hard_link(dir.file("file"), dir.file("second-name"));
    struct Case {
        const char* name;
        int flags;
        std::string why;  // empty: opened
        bool shared = false;
    };
    // The cases expect the name reached through a link and the hard-linked second name to be
    // reported shared, and the freshly made file not.
    const Case cases[] = {
        {"fifo", O_RDONLY, "not a regular file (a FIFO)"},
        {"fifo", O_WRONLY | O_APPEND | O_CREAT, "not a regular file (a FIFO)"},
        {"folder", O_RDONLY, "not a regular file (a folder)"},
        {"device", O_RDWR | O_CREAT, "not a regular file (a device)"},
        {"loop", O_RDONLY, std::strerror(ELOOP)},
        {"dangling", O_WRONLY | O_CREAT, "a link to a missing file"},
        {"missing", O_RDONLY, std::strerror(ENOENT)},
        {"made", O_WRONLY | O_CREAT, ""},
        {"link", O_RDONLY, "", true},
        {"second-name", O_RDWR, "", true},
        {"made", O_RDONLY, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // Starts opposite to the expected value, so a success that never sets it fails.
        bool shared = !c.shared;
        const int fd = Files::openRegular(dir.file(c.name), c.flags, &why, &shared);
        EXPECT_EQ(fd >= 0, c.why.empty());
        EXPECT_EQ(fd >= 0 ? std::string() : why, c.why);
        if (fd >= 0) {
            EXPECT_EQ(shared, c.shared);
            // Each descriptor returned here must be close-on-exec.
            EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
            ::close(fd);
        } else if ((c.flags & O_ACCMODE) == O_RDONLY) {
            std::string readWhy;
            EXPECT_FALSE(Files::readText(dir.file(c.name), &readWhy));
            EXPECT_EQ(readWhy, c.why);
        }
    }
    // The dangling link with O_CREAT was refused, not followed to create its target.
    EXPECT_FALSE(fs::exists(dir.file("nowhere"))) << "made through a link";
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));

    std::string why;
    // The third argument caps the size: 10 bytes pass a limit of 10 and fail one of 9.
    EXPECT_EQ(Files::readText(dir.file("file"), &why, 10), "0123456789");
    EXPECT_FALSE(Files::readBytes(dir.file("file"), &why, 9));
    EXPECT_EQ(why, "too large (10 bytes; at most 9 are read)");
}

// Given the kind of its own files, a write goes through a link only to a file of that kind;
// a link to another file, or to nothing, is refused and nothing is written anywhere.
TEST(FilesTest, AWriteFollowsALinkOnlyToAFileOfItsOwnKind) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    // Kind decides whether a link's file is the caller's own; here, a file whose text starts with
    // "mine".
    const Files::Kind mine = [](const std::string& path) { return Files::readText(path).value_or("").rfind("mine", 0) == 0; };
    ASSERT_TRUE(Files::writeTextAtomically(dir.file("own.txt"), "mine 1"));
    ASSERT_TRUE(Files::writeTextAtomically(dir.file("other.txt"), "someone else's"));
    fs::create_symlink("own.txt", dir.file("to-own"));
    fs::create_symlink("other.txt", dir.file("to-other"));
    fs::create_symlink("later.txt", dir.file("to-nothing"));

    std::string why;
    EXPECT_TRUE(Files::writeTextAtomically(dir.file("to-own"), "mine 2", &why, mine)) << why;
    EXPECT_EQ(Files::readText(dir.file("own.txt")), "mine 2");
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("to-other"), "mine 3", &why, mine));
    EXPECT_EQ(why, "a link to a file of another kind");
    EXPECT_EQ(Files::readText(dir.file("other.txt")), "someone else's");
    // Unlike the earlier write through a dangling link without a Kind, this one is refused and
    // later.txt is not made.
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("to-nothing"), "mine 4", &why, mine));
    EXPECT_EQ(why, "a link to a missing file");
    EXPECT_FALSE(fs::exists(dir.file("later.txt")));
    EXPECT_TRUE(fs::is_symlink(dir.file("to-other")) && fs::is_symlink(dir.file("to-nothing")));
    EXPECT_TRUE(Files::writeTextAtomically(dir.file("plain"), "anything", &why, mine)) << "the kind is for links";
}

// Whatever took the names a write's temporary file would have (folders, FIFOs, a link to
// another's file) is passed over and left as it is; the write lands whole.
TEST(FilesTest, AWritePassesOverTemporaryNamesTakenByOthers) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    const std::string target = dir.file("store.json"), outside = dir.file("outside");
    ASSERT_TRUE(Files::writeTextAtomically(outside, "someone else's"));
    // The names of this process's next writes, as far as any test before this one may have come.
    const std::string prefix = target + ".tmp-" + std::to_string(::getpid()) + "-";
    // n % 3 cycles through a folder, a FIFO and a link to outside across names 0 to 999.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (n % 3 == 0) ASSERT_TRUE(fs::create_directory(name));
        else if (n % 3 == 1) ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
        else fs::create_symlink(outside, name);
    }
    std::string why;
    EXPECT_TRUE(Files::writeTextAtomically(target, "mine", &why)) << why;
    EXPECT_EQ(Files::readText(target), "mine");
    EXPECT_EQ(Files::readText(outside), "someone else's");
    // 1000 taken names plus outside and store.json.
    EXPECT_EQ(entryCount(dir.path()), 1002u) << "the taken names stay, and no temporary file is left";
}

TEST(FilesTest, ExclusiveCreationNeverReplacesWhatIsThere) {
    zmtest::TempDir dir;
    const std::string path = dir.file("made/new.txt");  // the folder is made
    // The arguments are the path, the bytes and their count.
    EXPECT_EQ(Files::createBytesExclusively(path, "first", 5), Files::Creation::Created);
    std::string error;
    EXPECT_EQ(Files::createBytesExclusively(path, "second", 6, &error), Files::Creation::Taken);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::readText(path), "first");
    // A link, even one to nothing, is something there: neither it nor what it names is written.
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("made/link").c_str()), 0);
    EXPECT_EQ(Files::createBytesExclusively(dir.file("made/link"), "x", 1), Files::Creation::Taken);
    EXPECT_FALSE(Files::exists(dir.file("nowhere")));
    // new.txt and link.
    EXPECT_EQ(entryCount(dir.file("made")), 2u) << "no temporary file is left";
}

TEST(FilesTest, UnusedPathsAndStaleTemporaries) {
    zmtest::TempDir dir;
    const std::string base = dir.file("f.corrupt-1");
    // A free name comes back as is; once it is taken, -2 is appended, then -3 when that is taken
    // too.
    EXPECT_EQ(Files::unusedPath(base), base);
    ASSERT_TRUE(Files::writeTextAtomically(base, ""));
    EXPECT_EQ(Files::unusedPath(base), base + "-2");
    ASSERT_TRUE(Files::writeTextAtomically(base + "-2", ""));
    EXPECT_EQ(Files::unusedPath(base), base + "-3");

    const std::string own = dir.file("f.tmp-" + std::to_string(::getpid()) + "-9");
    for (const auto& name : {"f.tmp-999999999-0", "f.tmp-999999998-12", "g.tmp-999999999-0"})
        ASSERT_TRUE(Files::writeTextAtomically(dir.file(name), ""));
    ASSERT_TRUE(Files::writeTextAtomically(own, ""));
    // Removes the two f temporaries with another process id; g's has another prefix, and this
    // process's own is kept.
    EXPECT_EQ(Files::removeStaleTemporaries(dir.file("f")), 2);
    EXPECT_TRUE(Files::exists(own));  // a write of this process may be under way
    EXPECT_TRUE(Files::exists(dir.file("g.tmp-999999999-0")));
}

TEST(FilesTest, ReadingMissingFilesGivesNothing) {
    zmtest::TempDir dir;
    EXPECT_FALSE(Files::readBytes(dir.file("none")));
    EXPECT_FALSE(Files::readText(dir.file("none")));
    EXPECT_FALSE(Files::exists(dir.file("none")));
    // Removing a missing file reports failure.
    EXPECT_FALSE(Files::removeFile(dir.file("none")));
    // join gives a single separator whether or not the first part ends in one.
    EXPECT_EQ(Files::join("a/", "b"), "a/b");
    EXPECT_EQ(Files::join("a", "b"), "a/b");
}
