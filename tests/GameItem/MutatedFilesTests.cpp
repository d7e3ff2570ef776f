// Files a careless user or an attacker may leave where the game reads: each class of mutated
// level file (as the first level of a run) and of store, and what the run makes of it. The run
// never stalls: a level is either played or counts as cleared and the next one follows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "GameItem/Obstacle/ZMObstacle.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Bundle.h"
#include "Scene/GameRunFixture.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Plays the level file `missing` as the first level, then the bundle's levels.
class MissingFirstLevelNode : public ZMGameNode {
public:
    void readLevelFile(int level, bool isBoss) override {
        if (level != 1) return ZMGameNode::readLevelFile(level, isBoss);
        resetLevelGeometry();
        loadLevel("ZMELevel_Nowhere");
    }
};

class MutatedFilesTest : public GameRunTest {
public:
    void SetUp() override {
        GameRunTest::SetUp();
        savedRoots = fnd::Bundle::main().roots();
        auto roots = savedRoots;
        roots.insert(roots.begin(), scratch.path());
        fnd::Bundle::main().setRoots(roots);
        fs::create_directories(scratch.file("Levels"));
    }
    void TearDown() override {
        GameRunTest::TearDown();
        fnd::Bundle::main().setRoots(savedRoots);
    }

    // Puts a fixture of tests/Fixtures/Levels in place of a bundled level file.
    void replaceLevel(int level, const std::string& fixture) {
        fs::copy_file(std::string(ZM_TEST_FIXTURES) + "/Levels/" + fixture + ".json", levelPath(level),
                      fs::copy_options::overwrite_existing);
    }
    std::string levelPath(int level) const { return scratch.file("Levels/" + ZMLevelFile::classicName(level) + ".json"); }

    int knivesInQueues() {
        int knives = 0;
        for (const auto& q : queues()) knives += q->knifeCount();
        return knives;
    }
    size_t consoleLinesWith(const std::string& part) const {
        const auto lines = events.texts("console");
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::vector<std::string> savedRoots;
    zmtest::TempDir scratch;
    bool missingFirstLevel = false;
};

} // namespace

TEST_F(MutatedFilesTest, EveryMutatedLevelFileIsPlayedOrCountsAsCleared) {
    constexpr int cleared = -1;
    struct Row {
        const char* what;
        std::function<void(MutatedFilesTest&)> prepare;  // puts the file in place
        int knives;           // knives to throw in the first level, or `cleared`
        size_t obstacles = 0; // obstacles on the target when played
    };
    auto fixture = [](const char* name) { return [name](MutatedFilesTest& t) { t.replaceLevel(1, name); }; };
    const Row rows[] = {
        {"no targets", fixture("ZMELevel_NoTargets"), cleared},
        {"targets missing", fixture("ZMELevel_TargetsMissing"), cleared},
        {"targets not an array", fixture("ZMELevel_TargetsNotArray"), cleared},
        {"an empty object", fixture("ZMELevel_Empty"), cleared},
        {"only counts of 0, negative or fractional", fixture("ZMELevel_ZeroCounts"), cleared},
        {"broken JSON", fixture("ZMELevel_Broken"), cleared},
        {"a top-level array", fixture("ZMELevel_TopLevelArray"), cleared},
        {"a missing file", [](MutatedFilesTest& t) { t.missingFirstLevel = true; }, cleared},
        {"a huge obstacle count", fixture("ZMELevel_ManyObstacles"), 3, size_t(ZMLevelFile::maxObstacleCount)},
        {"huge numbers", fixture("ZMELevel_HugeNumbers"), 3, 1},
        {"wrong types", fixture("ZMELevel_WrongTypes"), 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(scratch.file("Levels"));
        fs::create_directories(scratch.file("Levels"));
        missingFirstLevel = false;
        replaceLevel(2, "ZMELevel_Minimal");
        row.prepare(*this);
        ZMUserData::shared().clearCurrentGame();  // each row starts a run at level 1
        events.clear();
        if (missingFirstLevel)
            start([] { return ZMGameNode::create<MissingFirstLevelNode>(); });
        else
            start();
        ASSERT_TRUE(scene && scene->gameNode);
        auto& run = node();
        advance(0.3);
        if (row.knives == cleared) {
            EXPECT_EQ(knivesInQueues(), 0);
            advance(1.7);
            EXPECT_EQ(run.currentLevel, 2);
            EXPECT_EQ(knivesInQueues(), 7);  // the next level is played
            EXPECT_EQ(consoleLinesWith("counts as cleared"), 1u);
        } else {
            EXPECT_EQ(run.currentLevel, 1);
            EXPECT_EQ(knivesInQueues(), row.knives);
            ASSERT_TRUE(run.mainCircle);
            size_t obstacles = 0;
            for (const auto& child : run.mainCircle->children())
                if (sk::nodeCast<ZMObstacle>(child)) ++obstacles;
            EXPECT_EQ(obstacles, row.obstacles);
            EXPECT_EQ(consoleLinesWith("counts as cleared"), 0u);
        }
    }
}

// Each class of mutated store in place of Preferences.json: the progress it gives, and whether a
// save lands. A save that cannot land is said once on the console and posted once, and the game
// goes on with its values in memory; nothing but a regular file (or a link to one) is written.
TEST_F(MutatedFilesTest, EveryMutatedStoreLoadsWithoutHangingAndFailedSavesAreSaidOnce) {
    auto& store = fnd::UserDefaults::standard();
    const std::string original = store.path();
    const std::string format = R"({"format": "zmknife.preferences", "version": 1, "values": )";
    auto text = [](const std::string& path, const std::string& content) {
        ASSERT_TRUE(fnd::Files::writeTextAtomically(path, content));
    };
    struct Row {
        const char* what;
        // Puts the mutated store in place; returns the path the game is told to use.
        std::function<std::string(const std::string& dir)> prepare;
        int egg, bestLevel, curScore;  // as read
        bool saves;
        std::function<void(const std::string& dir)> after = nullptr;
    };
    const Row rows[] = {
        {"huge numbers",
         [&](const std::string& dir) {
             text(dir + "/Preferences.json",
                  format + R"({"kZMUserDefaultEgg": 9223372036854775807, "kZMUserDefaultBestLevel": -2147483648,
                               "kZMUserDefaultCurrentScore": 9223372036854775807}})");
             return dir + "/Preferences.json";
         },
         ZMUserData::maxCounter, 1, -1, true},
        {"wrong types",
         [&](const std::string& dir) {
             text(dir + "/Preferences.json",
                  format + R"({"kZMUserDefaultEgg": "-40", "kZMUserDefaultBestLevel": [7], "kZMUserDefaultCurrentScore": {}}})");
             return dir + "/Preferences.json";
         },
         0, 1, 0, true},
        {"a FIFO in place of the store",
         [](const std::string& dir) {
             EXPECT_EQ(::mkfifo((dir + "/Preferences.json").c_str(), 0644), 0);
             return dir + "/Preferences.json";
         },
         300, 1, -1, false,
         [](const std::string& dir) {
             struct stat st {};
             ASSERT_EQ(::lstat((dir + "/Preferences.json").c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"a symlink in place of the store",
         [&](const std::string& dir) {
             fs::create_directories(dir + "/real");
             text(dir + "/real/Store.json", format + R"({"kZMUserDefaultEgg": 42}})");
             fs::create_symlink("real/Store.json", dir + "/Preferences.json");
             return dir + "/Preferences.json";
         },
         42, 1, -1, true,
         [](const std::string& dir) {
             EXPECT_TRUE(fs::is_symlink(dir + "/Preferences.json"));
             EXPECT_EQ(fnd::UserDefaults(dir + "/real/Store.json").integerForKey(ZMUserData::kZMUserDefaultEgg), 43);
         }},
        {"an unwritable data folder (a file)",
         [&](const std::string& dir) {
             text(dir + "/data", "not a folder");
             return dir + "/data/Preferences.json";
         },
         300, 1, -1, false,
         [](const std::string& dir) { EXPECT_EQ(fnd::Files::readText(dir + "/data"), "not a folder"); }},
        {"temporary files of a killed save",
         [&](const std::string& dir) {
             text(dir + "/Preferences.json.tmp-999999999-3", "{");
             text(dir + "/Preferences.json.tmp-notapid", "kept");
             return dir + "/Preferences.json";
         },
         300, 1, -1, true,
         [](const std::string& dir) {
             EXPECT_FALSE(fs::exists(dir + "/Preferences.json.tmp-999999999-3"));
             EXPECT_TRUE(fs::exists(dir + "/Preferences.json.tmp-notapid"));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        zmtest::TempDir dir;
        const std::string path = row.prepare(dir.path());
        int posted = 0;
        auto token = fnd::NotificationCenter::defaultCenter().addObserver(
            fnd::UserDefaults::saveFailedNotification, nullptr, [&](const fnd::Notification&) { ++posted; });
        events.clear();
        store.resetToFile(path);
        ZMUserData::resetShared();
        auto& data = ZMUserData::shared();
        EXPECT_EQ(data.egg(), row.egg);
        EXPECT_EQ(data.bestLevel(), row.bestLevel);
        EXPECT_EQ(data.curScore(), row.curScore);
        data.setEgg(data.egg() + 1);
        data.setHeart(data.heart() + 1);
        EXPECT_EQ(data.egg(), std::min(row.egg + 1, ZMUserData::maxCounter));  // kept in memory
        EXPECT_EQ(posted, row.saves ? 0 : 1);
        EXPECT_EQ(consoleLinesWith("Cannot save preferences"), row.saves ? 0u : 1u);
        if (row.saves) {
            EXPECT_EQ(fnd::UserDefaults(path).integerForKey(ZMUserData::kZMUserDefaultHeart), 6);
        }
        if (row.after) row.after(dir.path());
    }
    store.resetToFile(original);
    ZMUserData::resetShared();
}
