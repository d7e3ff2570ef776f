// Files a careless user or an attacker may leave where the game reads: each class of mutated
// level file (as the first level of a run) and of store, and what the run makes of it. The run
// never stalls: a level is either played or counts as cleared and the next one follows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GameItem/Obstacle/ZMObstacle.h"
#include "GameItem/ZMLevelFile.h"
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
