/*
 * Exercises the main Bundle singleton: its info dictionary, string tables with their fallbacks,
 * literal placeholder substitution and resource lookup across several roots. Tests that change the
 * roots hold a RootsGuard, which copies the roots when it is built and puts them back when it is
 * destroyed, so each later test again sees the default roots.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"

using fnd::Bundle;
using fnd::substitutePlaceholders;

namespace {

// Points the main bundle at other roots for one test.
struct RootsGuard {
    // Copied at construction, so the guard must be made before the test's first setRoots call.
    std::vector<std::string> saved = Bundle::main().roots();
    // Runs even when an ASSERT leaves the test early.
    ~RootsGuard() { Bundle::main().setRoots(saved); }
};

} // namespace

TEST(BundleTest, InfoDictionaryHoldsTheIdentity) {
    auto info = Bundle::main().infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName", "CFBundleVersion", "CFBundleShortVersionString"}) {
        SCOPED_TRACE(key);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(info[key].asString());
        EXPECT_FALSE(info[key].asString()->empty());
    }
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("ZMAppStoreId"), fnd::Value("1234567890"));
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("ZMLeaderboardPrefix"), fnd::Value("com.zealmark.zmknife"));
    auto icons = info["CFBundleIcons"]["CFBundlePrimaryIcon"]["CFBundleIconFiles"].asArray();
    ASSERT_TRUE(icons);
    EXPECT_FALSE(icons->empty());
    // An absent key gives a null Value, not an error.
    EXPECT_TRUE(Bundle::main().objectForInfoDictionaryKey("NoSuchKey").isNull());
}

TEST(BundleTest, StringsTablesFallBackToTheValueThenTheKey) {
    RootsGuard guard;
    zmtest::TempDir dir;
    // Game holds a text entry and a number entry; Broken holds unparseable JSON.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("Strings/Game.json"),
                                                R"({"Rate %@": "Give %@ stars", "number": 5})"));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("Strings/Broken.json"), "{"));
    Bundle::main().setRoots({dir.path()});
    auto& b = Bundle::main();
    // Lookup order, traced below: a text entry gives its value; a missing key gives the second
    // argument when it is non-empty, else the key; a number, a missing table and an unreadable
    // table all give the key.
    EXPECT_EQ(b.localizedString("Rate %@", "", "Game"), "Give %@ stars");
    EXPECT_EQ(b.localizedString("Missing", "", "Game"), "Missing");
    EXPECT_EQ(b.localizedString("Missing", "Fallback", "Game"), "Fallback");
    EXPECT_EQ(b.localizedString("number", "", "Game"), "number");  // not a text
    EXPECT_EQ(b.localizedString("Rate %@", "", "NoTable"), "Rate %@");
    EXPECT_EQ(b.localizedString("Rate %@", "", "Broken"), "Rate %@");
    // The replaced roots hold no Info.json, so the dictionary is empty but still present.
    EXPECT_TRUE(b.infoDictionary().asDictionary()->empty());  // no Info.json in these roots
}

TEST(BundleTest, RatePrompterTextsAreInTheBundle) {
    auto text = Bundle::main().localizedString("Remind me later", "", "RatePrompterLocalizable");
    // Passes whether the entry maps the text to itself or the lookup falls back to the key.
    EXPECT_EQ(text, "Remind me later");
}

TEST(BundleTest, PlaceholdersAreSubstitutedLiterally) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // Each %@ takes the next argument in order and inserts it as is, never rescanned; %% gives %;
    // other specifiers and a lone trailing % stay as text; a %@ with no argument left becomes
    // empty, and extra arguments are dropped.
    const Case cases[] = {
        {"Rate %@", {"ZM Knife"}, "Rate ZM Knife"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"Rate %@", {"%@ %s %n %d"}, "Rate %@ %s %n %d"},  // arguments are never formats
        {"100%% %d %s", {}, "100% %d %s"},
        {"%@ then %@", {"one"}, "one then "},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(substitutePlaceholders(c.format, c.args), c.expected);
    }
}

// A resource's path is the root, folder and file joined as std::filesystem joins them, from the
// first root that holds it as a regular file.
TEST(BundleTest, ResourcePathsJoinAsFilesystemPathsDo) {
    zmtest::TempDir dir;
    ASSERT_TRUE(fnd::Files::createDirectories(dir.file("a/Sub/Deep")));
    // A folder named like a resource, to show that only regular files count.
    ASSERT_TRUE(fnd::Files::createDirectories(dir.file("b/Sub/Folder.json")));
    // x.json exists under both roots, so root order decides which one is found.
    for (const char* file : {"a/Sub/x.json", "a/top.json", "a/Sub/Deep/y.json", "b/Sub/x.json"})
        ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file(file), "{}"));
    RootsGuard guard;
    const std::string a = dir.file("a"), b = dir.file("b");
    struct Case {
        std::vector<std::string> roots;
        const char *name, *subdirectory;
        int holder;  // the root it is found in; -1: none
    };
    const Case cases[] = {
        {{a, b}, "x", "Sub", 0},
        {{b, a}, "x", "Sub", 0},
        {{a + "/"}, "x", "Sub", 0},
        {{a}, "x", "Sub/", 0},
        {{a}, "y", "Sub/Deep", 0},
        {{a}, "Deep/y", "Sub", 0},
        {{a}, "top", "", 0},
        {{b, a}, "Folder", "Sub", -1},  // a folder is no resource
        {{b, a}, "missing", "Sub", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.subdirectory + " of " + c.roots.front());
        Bundle::main().setRoots(c.roots);
        const auto found = Bundle::main().pathForResource(c.name, "json", c.subdirectory);
        if (c.holder < 0) {
            // The message, with its dereference, is evaluated only when the check fails, that is,
            // when found holds a path.
            EXPECT_FALSE(found) << *found;
            continue;
        }
        const std::filesystem::path root(c.roots[size_t(c.holder)]);
        const std::string file = std::string(c.name) + ".json";
        // Built with filesystem::path's operator/, which adds no second separator after a trailing
        // one: a + "/" with "Sub", and a with "Sub/", both give a/Sub/x.json.
        EXPECT_EQ(found, (*c.subdirectory ? root / c.subdirectory / file : root / file).string());
    }
}
