#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"

using fnd::Files;

namespace {

// Restores the data folder and XDG_DATA_HOME after a test.
struct DataDirGuard {
    std::string xdg;
    bool hadXdg;
    DataDirGuard() {
        const char* v = std::getenv("XDG_DATA_HOME");
        hadXdg = v != nullptr;
        if (v) xdg = v;
    }
    ~DataDirGuard() {
        if (hadXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        Files::setDataDirectory("");
        Files::setApplicationName("");
    }
};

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

    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(Files::dataDirectory().find("/.local/share/zmknife"), std::string::npos);

    Files::setDataDirectory(dir.file("chosen"));
    EXPECT_EQ(Files::dataDirectory(), dir.file("chosen"));
    EXPECT_EQ(Files::documentsDirectory(), dir.file("chosen/Documents"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("chosen/Documents")));
}

TEST(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    zmtest::TempDir dir;
    std::string path = dir.file("a/b/data.bin");
    std::vector<uint8_t> first(100000, 7), second{1, 2, 3};
    ASSERT_TRUE(Files::writeBytesAtomically(path, first));
    EXPECT_EQ(Files::readBytes(path), first);
    ASSERT_TRUE(Files::writeBytesAtomically(path, second));
    EXPECT_EQ(Files::readBytes(path), second);
    EXPECT_EQ(entryCount(dir.file("a/b")), 1u);
    ASSERT_TRUE(Files::writeTextAtomically(path, ""));
    EXPECT_EQ(Files::readText(path), "");
}

TEST(FilesTest, AFailedWriteLeavesTheTargetAsItWas) {
    zmtest::TempDir dir;
    std::string path = dir.file("data.txt");
    ASSERT_TRUE(Files::writeTextAtomically(path, "old"));
    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directories(dir.file("folder/inner"));
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("folder"), "new"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder/inner")));
    EXPECT_FALSE(Files::writeTextAtomically(dir.file("data.txt/child"), "new"));
    EXPECT_EQ(Files::readText(path), "old");
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

TEST(FilesTest, ReadingMissingFilesGivesNothing) {
    zmtest::TempDir dir;
    EXPECT_FALSE(Files::readBytes(dir.file("none")));
    EXPECT_FALSE(Files::readText(dir.file("none")));
    EXPECT_FALSE(Files::exists(dir.file("none")));
    EXPECT_FALSE(Files::removeFile(dir.file("none")));
    EXPECT_EQ(Files::join("a/", "b"), "a/b");
    EXPECT_EQ(Files::join("a", "b"), "a/b");
}
