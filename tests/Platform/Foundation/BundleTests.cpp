#include <gtest/gtest.h>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"

using fnd::Bundle;
using fnd::substitutePlaceholders;

namespace {

// Points the main bundle at other roots for one test.
struct RootsGuard {
    std::vector<std::string> saved = Bundle::main().roots();
    ~RootsGuard() { Bundle::main().setRoots(saved); }
};

} // namespace

TEST(BundleTest, InfoDictionaryHoldsTheIdentity) {
    auto info = Bundle::main().infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName", "CFBundleVersion", "CFBundleShortVersionString"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(info[key].asString());
        EXPECT_FALSE(info[key].asString()->empty());
    }
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("ZMAppStoreId"), fnd::Value("1234567890"));
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("ZMLeaderboardPrefix"), fnd::Value("com.zealmark.zmknife"));
    auto icons = info["CFBundleIcons"]["CFBundlePrimaryIcon"]["CFBundleIconFiles"].asArray();
    ASSERT_TRUE(icons);
    EXPECT_FALSE(icons->empty());
    EXPECT_TRUE(Bundle::main().objectForInfoDictionaryKey("NoSuchKey").isNull());
}

TEST(BundleTest, StringsTablesFallBackToTheValueThenTheKey) {
    RootsGuard guard;
    zmtest::TempDir dir;
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("Strings/Game.json"),
                                                R"({"Rate %@": "Give %@ stars", "number": 5})"));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("Strings/Broken.json"), "{"));
    Bundle::main().setRoots({dir.path()});
    auto& b = Bundle::main();
    EXPECT_EQ(b.localizedString("Rate %@", "", "Game"), "Give %@ stars");
    EXPECT_EQ(b.localizedString("Missing", "", "Game"), "Missing");
    EXPECT_EQ(b.localizedString("Missing", "Fallback", "Game"), "Fallback");
    EXPECT_EQ(b.localizedString("number", "", "Game"), "number");  // not a text
    EXPECT_EQ(b.localizedString("Rate %@", "", "NoTable"), "Rate %@");
    EXPECT_EQ(b.localizedString("Rate %@", "", "Broken"), "Rate %@");
    EXPECT_TRUE(b.infoDictionary().asDictionary()->empty());  // no Info.json in these roots
}

TEST(BundleTest, RatePrompterTextsAreInTheBundle) {
    auto text = Bundle::main().localizedString("Remind me later", "", "RatePrompterLocalizable");
    EXPECT_EQ(text, "Remind me later");
}

TEST(BundleTest, PlaceholdersAreSubstitutedLiterally) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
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
