/*
 * Tests for reading level dictionaries into ZMLevel and for loading level files through the main
 * bundle. readText parses JSON text and hands its top-level dictionary to ZMLevelFile::read, so
 * most tests drive the reader from literal text. The ZMLevelFileLoader fixture swaps the bundle
 * roots for the fixtures directory and a scratch directory, so load finds prepared files. The
 * recurring rule is that a bad value is counted in rejectedValues and then replaced by a default
 * or dropped. A level whose obstacles or targets array is missing or malformed is refused as a
 * whole. Console lines captured by the events helper show when a load reports a problem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

#include "GameItem/ZMLevelFile.h"
#include "GameItemTestSupport.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Json.h"

namespace {

// Main circle radius at planet_scale 1, which is 430/3. The other expected distances are derived
// from it: extraCircleDistance is this less 12, and 0.75 times it gives 107.5.
constexpr double kBase = 143.33333333333334;

// Returns nullopt when the text isn't JSON or its top level isn't a dictionary, so a nullopt here
// can come from the parser as well as from read.
std::optional<ZMLevel> readText(const std::string& text) {
    auto value = fnd::Json::parse(text);
    if (!value || !value->isDictionary()) return std::nullopt;
    return ZMLevelFile::read(*value->asDictionary());
}

// Builds a level with an empty obstacles array and the given targets. extra is spliced in after
// the targets, so it must start with a comma, as in , "speed": 4.
std::string withTargets(const std::string& targets, const std::string& extra = "") {
    return R"({"obstacles": [], "targets": )" + targets + extra + "}";
}

// Defaults when only targets are given: scale 1 gives the base radius, extraCircleDistance sits 12
// inside it, and speed and direction default to 1 with nothing refused.
TEST(ZMLevelFileReader, MinimalLevel) {
    auto level = readText(withTargets(R"([{"angle": 270, "count": 7}])"));
    ASSERT_TRUE(level);
    EXPECT_DOUBLE_EQ(level->mainCircleRadius(), kBase);
    EXPECT_DOUBLE_EQ(level->extraCircleDistance(), kBase - 12);
    EXPECT_DOUBLE_EQ(level->queuDistance(), 426 + 1.0 / 3);
    EXPECT_EQ(level->planetType, ZMMainCircleType(ZMMainCircleType::wood1));
    EXPECT_TRUE(level->obstacles.empty());
    EXPECT_TRUE(level->rotateArray.empty());
    EXPECT_EQ(level->targets, (std::vector<ZMLevelTarget>{{270, 7}}));
    // allKnifeCount sums the target counts, so one target of 7 gives 7.
    EXPECT_EQ(level->allKnifeCount(), 7);
    EXPECT_DOUBLE_EQ(level->mainCircleSpeed(), 1);
    EXPECT_EQ(level->rotDirection(), 1);
    EXPECT_EQ(level->rejectedValues, 0);
}

// One row per rule of the format: what a value gives, and how many values were refused.
TEST(ZMLevelFileReader, ValuesAndFallbacks) {
    // One valid target, reused by the rows that test other keys so that only the key under test
    // can add a rejection.
    const std::string one = R"([{"angle": 270, "count": 7}])";
    // A valid first rotation step ending in a comma. Rows append a second step and the closing
    // bracket, so a refused second step leaves rotateArray at size 1.
    const std::string steps = R"(, "rotate_array": [)"
                              R"({"angle": 90, "direction": 1, "speed": 2, "timingMode": 0},)";
    struct Row {
        std::string name, text;
        // Refusals expected across the whole text. planet_scale 0, -2, 11 or "big" each cost one
        // and leave planetScale at 1, while 10 is kept. planet_type 33.0 is taken as 33, but 2.5,
        // true or 500 fall back to 0.
        int rejected;
        // A target whose angle or count is refused is dropped whole. Count 2.5 removes only its
        // own target. Of two targets of 60, the second is dropped and allKnifeCount stays 60.
        // Counts 0 and 3.0 are kept.
        std::function<void(const ZMLevel&)> check;
    } rows[] = {
        {"scale 0.75", withTargets(one, R"(, "planet_scale": 0.75)"), 0,
         [](const ZMLevel& l) {
             // 0.75 × 430/3 = 107.5. extraCircleDistance keeps its gap of 12 (95.5), while
             // queuDistance ignores the scale.
             EXPECT_DOUBLE_EQ(l.mainCircleRadius(), 107.5);
             EXPECT_DOUBLE_EQ(l.extraCircleDistance(), 95.5);
             EXPECT_DOUBLE_EQ(l.queuDistance(), 426 + 1.0 / 3);
         }},
        {"plus orbit 5", withTargets(one, R"(, "plus_orbit_radius": 5)"), 0,
         [](const ZMLevel& l) {
             // plus_orbit_radius 5 moves both extraCircleDistance and queuDistance out by 12 from
             // the minimal level's values.
             EXPECT_DOUBLE_EQ(l.extraCircleDistance(), kBase);
             EXPECT_DOUBLE_EQ(l.queuDistance(), 438 + 1.0 / 3);
         }},
        {"scale 0", withTargets(one, R"(, "planet_scale": 0)"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.planetScale, 1); }},
        {"scale -2", withTargets(one, R"(, "planet_scale": -2)"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.planetScale, 1); }},
        {"scale 11", withTargets(one, R"(, "planet_scale": 11)"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.planetScale, 1); }},
        {"scale 10", withTargets(one, R"(, "planet_scale": 10)"), 0,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.planetScale, 10); }},
        {"plus orbit 2e6", withTargets(one, R"(, "plus_orbit_radius": 2e6)"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.plusOrbitRadius, 0); }},
        {"target angle 2e6", withTargets(R"([{"angle": 2e6, "count": 7}])"), 1,
         [](const ZMLevel& l) { EXPECT_TRUE(l.targets.empty()); }},
        {"scale text", withTargets(one, R"(, "planet_scale": "big")"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.planetScale, 1); }},
        {"type 500", withTargets(one, R"(, "planet_type": 500)"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.planetType.rawValue(), 0); }},
        {"type 33.0", withTargets(one, R"(, "planet_type": 33.0)"), 0,
         [](const ZMLevel& l) { EXPECT_EQ(l.planetType.rawValue(), 33); }},
        {"type 2.5", withTargets(one, R"(, "planet_type": 2.5)"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.planetType.rawValue(), 0); }},
        {"type true", withTargets(one, R"(, "planet_type": true)"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.planetType.rawValue(), 0); }},
        {"speed 4", withTargets(one, R"(, "speed": 4)"), 0,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.mainCircleSpeed(), 0.25); }},
        {"speed 0", withTargets(one, R"(, "speed": 0)"), 1,
         [](const ZMLevel& l) { EXPECT_DOUBLE_EQ(l.mainCircleSpeed(), 1); }},
        {"count 2.5", withTargets(R"([{"angle": 270, "count": 2.5}, {"angle": 250, "count": 3}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.targets, (std::vector<ZMLevelTarget>{{250, 3}})); }},
        {"count -4", withTargets(R"([{"angle": 270, "count": -4}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.allKnifeCount(), 0); }},
        {"count 1e9", withTargets(R"([{"angle": 270, "count": 1000000000}])"), 1,
         [](const ZMLevel& l) { EXPECT_TRUE(l.targets.empty()); }},
        {"knives over 100", withTargets(R"([{"angle": 250, "count": 60}, {"angle": 290, "count": 60}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.allKnifeCount(), 60); }},
        {"count 0 and 3.0", withTargets(R"([{"angle": 250, "count": 0}, {"angle": 290, "count": 3.0}])"), 0,
         [](const ZMLevel& l) { EXPECT_EQ(l.targets, (std::vector<ZMLevelTarget>{{250, 0}, {290, 3}})); }},
        {"target lacks angle", withTargets(R"([{"count": 5}, {"angle": "270", "count": 5}])"), 2,
         [](const ZMLevel& l) { EXPECT_TRUE(l.targets.empty()); }},
        {"direction 0.5", withTargets(one, steps + R"({"angle": 90, "direction": 0.5, "speed": 2, "timingMode": 0}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.rotateArray.size(), 1u); }},
        {"timing 3", withTargets(one, steps + R"({"angle": 90, "direction": -1, "speed": 2, "timingMode": 3}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.rotateArray.size(), 1u); }},
        {"step speed 0", withTargets(one, steps + R"({"angle": 90, "direction": -1, "speed": 0, "timingMode": 1}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.rotDirection(), 1); }},
        {"step speed -1", withTargets(one, steps + R"({"angle": 90, "direction": -1, "speed": -1, "timingMode": 1}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.rotateArray.size(), 1u); }},
        {"step speed 61 lasts a frame", withTargets(one, steps + R"({"angle": 90, "direction": -1, "speed": 61, "timingMode": 1}])"), 0,
         [](const ZMLevel& l) {
             // Step speed 61 is kept, but its duration is held to one frame at 1/60 rather than
             // 1/61.
             ASSERT_EQ(l.rotateArray.size(), 2u);
             EXPECT_DOUBLE_EQ(l.rotateArray[1].duration(), 1.0 / 60);
         }},
        {"step speed 1e6 lasts a frame", withTargets(one, steps + R"({"angle": 1e6, "direction": 1, "speed": 1e6, "timingMode": 0}])"), 0,
         [](const ZMLevel& l) {
             ASSERT_EQ(l.rotateArray.size(), 2u);
             // The speed stays as read even though the duration is clamped. A step angle of 1e6 is
             // accepted, unlike a target angle of 2e6.
             EXPECT_DOUBLE_EQ(l.rotateArray[1].speed, 1e6);
             EXPECT_DOUBLE_EQ(l.rotateArray[1].duration(), 1.0 / 60);
         }},
        {"step speed 60", withTargets(one, steps + R"({"angle": 90, "direction": -1, "speed": 60, "timingMode": 1}])"), 0,
         [](const ZMLevel& l) {
             ASSERT_EQ(l.rotateArray.size(), 2u);
             // At speed 60 the duration is exactly 1/60, the edge of the clamp.
             EXPECT_DOUBLE_EQ(l.rotateArray[1].duration(), 1.0 / 60);
         }},
        {"step lacks angle", withTargets(one, steps + R"({"direction": -1, "speed": 1, "timingMode": 1}])"), 1,
         [](const ZMLevel& l) { EXPECT_EQ(l.rotateArray.size(), 1u); }},
        {"two steps", withTargets(one, steps + R"({"angle": 45, "direction": -1, "speed": 4, "timingMode": 2}])"), 0,
         [](const ZMLevel& l) {
             ASSERT_EQ(l.rotateArray.size(), 2u);
             // rotDirection gives -1, the second step's direction, although the first step turns
             // with 1.
             EXPECT_EQ(l.rotDirection(), -1);
             // Second step speed 4 gives a duration of 0.25 here.
             EXPECT_DOUBLE_EQ(l.rotateArray[1].duration(), 0.25);
             // timingMode 2 reads as easeOut, while 3 is refused, as the timing 3 row shows.
             EXPECT_EQ(l.rotateArray[1].timingMode, ZMLevelRotationStep::easeOut);
         }},
        {"steps not an array", withTargets(one, R"(, "rotate_array": {"angle": 90})"), 1,
         [](const ZMLevel& l) { EXPECT_TRUE(l.rotateArray.empty()); }},
        {"steps with a number", withTargets(one, R"(, "rotate_array": [1])"), 1,
         [](const ZMLevel& l) { EXPECT_TRUE(l.rotateArray.empty()); }},
    };
    // Each row is read on its own, and SCOPED_TRACE tags failures with the row name. ASSERT_TRUE
    // ends the whole test at the first row whose text gives no level.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto level = readText(r.text);
        ASSERT_TRUE(level);
        // Every row, including those with refused values, must still produce a level; only
        // rejectedValues counts the refusals.
        EXPECT_EQ(level->rejectedValues, r.rejected);
        r.check(*level);
    }
}

// Nine entries, of which three are kept: type 1 as knife, 2.0 as chestnut with ratio -1 and the
// timing keys, and 3 as spike. Types 4, 0 and true, a missing ratio or angle, and a ratio given as
// text each drop their entry.
TEST(ZMLevelFileReader, Obstacles) {
    auto level = readText(R"({"targets": [], "obstacles": [
        {"angle": 0, "type": 1, "ratio": 100},
        {"angle": 90, "type": 2.0, "ratio": -1, "state": 2, "timeUp": 1.5, "timeDown": 0.5, "delay": 2},
        {"angle": 180, "type": 3, "ratio": 50, "state": "x"},
        {"angle": 10, "type": 4, "ratio": 100},
        {"angle": 20, "type": 0, "ratio": 100},
        {"angle": 30, "type": 1},
        {"type": 1, "ratio": 100},
        {"angle": 40, "type": true, "ratio": 100},
        {"angle": 50, "type": 1, "ratio": "100"}]})");
    ASSERT_TRUE(level);
    // Six refusals in all. The text state on the third entry doesn't drop it; that obstacle stays
    // with state 0.
    EXPECT_EQ(level->rejectedValues, 6);
    ASSERT_EQ(level->obstacles.size(), 3u);
    EXPECT_EQ(level->obstacles[0].type, ZMLevelObstacle::knife);
    // Expects the second entry's values in the order its keys appear, with the type given as 2.0
    // read as chestnut.
    EXPECT_EQ(level->obstacles[1], (ZMLevelObstacle{90, ZMLevelObstacle::chestnut, -1, 2, 1.5, 0.5, 2}));
    EXPECT_EQ(level->obstacles[2].type, ZMLevelObstacle::spike);
    EXPECT_EQ(level->obstacles[2].state, 0);
}

// Obstacles are bounded like knives: the first ones are kept and the rest counted as refused.
TEST(ZMLevelFileReader, ObstaclesBeyondTheBoundAreDropped) {
    // Builds maxObstacleCount + 50 spike entries whose angles count up from 0, so the kept ones
    // can be told apart by angle.
    std::string entries;
    for (int i = 0; i < ZMLevelFile::maxObstacleCount + 50; ++i)
        entries += std::string(i ? "," : "") + R"({"angle": )" + std::to_string(i) + R"(, "type": 3, "ratio": 100})";
    auto level = readText(R"({"targets": [{"angle": 270, "count": 3}], "obstacles": [)" + entries + "]}");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->obstacles.size(), size_t(ZMLevelFile::maxObstacleCount));
    // The kept obstacles are the first ones in file order, with angles 0 through maxObstacleCount
    // − 1.
    EXPECT_EQ(level->obstacles.front().angle, 0);
    EXPECT_EQ(level->obstacles.back().angle, ZMLevelFile::maxObstacleCount - 1);
    // Each dropped obstacle counts once in rejectedValues and once in droppedObstacles.
    EXPECT_EQ(level->rejectedValues, 50);
    EXPECT_EQ(level->droppedObstacles, 50);
}

// read returns nullopt when either array is missing, null, not an array, or holds a non-object.
// rotate_array differs: its bad shapes only add a rejection.
TEST(ZMLevelFileReader, WithoutObstaclesAndTargetsArraysNothingIsBuilt) {
    for (const char* text : {R"({"targets": []})", R"({"obstacles": []})", R"({"obstacles": {}, "targets": []})",
                             R"({"obstacles": [], "targets": [[]]})", R"({"obstacles": [1], "targets": []})",
                             R"({"obstacles": null, "targets": []})"})
        EXPECT_FALSE(readText(text)) << text;
}

// These values lie beyond the range of a double, beyond a 64-bit integer, or far below any planet
// type. The parser may refuse them; if it doesn't, read must refuse each one and still give finite
// geometry within the knife bound.
TEST(ZMLevelFileReader, NumbersBeyondRangeNeverCrash) {
    for (const char* text : {R"({"obstacles": [], "targets": [{"angle": 1e400, "count": 3}]})",
                             R"({"obstacles": [], "targets": [{"angle": 270, "count": 3}], "planet_scale": 1e400})",
                             R"({"obstacles": [], "targets": [{"angle": 270, "count": 99999999999999999999}]})",
                             R"({"obstacles": [], "targets": [{"angle": 270, "count": 3}], "planet_type": -1e300})"}) {
        auto level = readText(text);
        if (!level) continue;  // the parser may refuse them itself
        EXPECT_TRUE(std::isfinite(level->mainCircleRadius())) << text;
        for (const auto& t : level->targets) EXPECT_TRUE(std::isfinite(t.angle)) << text;
        EXPECT_LE(level->allKnifeCount(), ZMLevelFile::maxKnifeCount);
        EXPECT_GE(level->rejectedValues, 1) << text;
    }
}

// Every optional key is set to a valid non-default value, so dictionary() must write each one for
// read to give it back. Zero rejections shows that nothing written is refused.
TEST(ZMLevelFileReader, WritingAndReadingAgainGivesTheSameLevel) {
    auto level = readText(R"({"targets": [{"angle": 250, "count": 4}, {"angle": 290.5, "count": 4}],
        "obstacles": [{"angle": 12.25, "type": 2, "ratio": -1}], "planet_scale": 0.9, "planet_type": 40,
        "plus_orbit_radius": 2, "speed": 3,
        "rotate_array": [{"angle": 180, "direction": -1, "speed": 0.5, "timingMode": 1}]})");
    ASSERT_TRUE(level);
    // Reads the level's own dictionary output directly, without going through JSON text.
    auto again = ZMLevelFile::read(level->dictionary());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->targets, level->targets);
    EXPECT_EQ(again->obstacles, level->obstacles);
    EXPECT_EQ(again->rotateArray, level->rotateArray);
    EXPECT_EQ(again->planetScale, level->planetScale);
    EXPECT_EQ(again->planetType, level->planetType);
    EXPECT_EQ(again->plusOrbitRadius, level->plusOrbitRadius);
    EXPECT_EQ(again->speed, level->speed);
    EXPECT_EQ(again->rejectedValues, 0);
}

// The loader over the bundle of bad files in the fixtures.
class ZMLevelFileLoader : public GameItemTest {
protected:
    // Saves the bundle roots before replacing them so TearDown can restore them for later tests.
    // The new roots are the fixtures directory and the scratch directory, which tests fill with
    // files at run time.
    void SetUp() override {
        GameItemTest::SetUp();
        savedRoots = fnd::Bundle::main().roots();
        fnd::Bundle::main().setRoots({ZM_TEST_FIXTURES, scratch.path()});
    }
    void TearDown() override {
        fnd::Bundle::main().setRoots(savedRoots);
        GameItemTest::TearDown();
    }
    // Roots of the main bundle as found before the test.
    std::vector<std::string> savedRoots;
    // Temporary directory for files a test writes; tests that need its Levels subdirectory create
    // it themselves.
    zmtest::TempDir scratch;
};

// Missing files, ZMELevel_Empty, a targets value that isn't an array, and a name reaching out
// through ".." all fail without a console line. Only text that isn't a JSON dictionary logs, with
// one line per file.
TEST_F(ZMLevelFileLoader, GoodMissingAndBadFiles) {
    auto good = ZMLevelFile::load("ZMELevel_Minimal");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->allKnifeCount(), 7);
    EXPECT_TRUE(events.texts("console").empty());

    // A missing file gives an empty dictionary, which read then refuses for lacking both arrays.
    EXPECT_EQ(loadBundledJSON("ZMELevel_Nowhere"), fnd::Dictionary{});
    EXPECT_FALSE(ZMLevelFile::load("ZMELevel_Nowhere"));
    EXPECT_FALSE(ZMLevelFile::load("ZMELevel_Empty"));
    EXPECT_FALSE(ZMLevelFile::load("ZMELevel_TargetsNotArray"));
    EXPECT_FALSE(ZMLevelFile::load("../Levels/ZMELevel_Minimal"));
    EXPECT_TRUE(events.texts("console").empty());

    // Unparsable text and a top-level array both give a false result and log once each.
    EXPECT_FALSE(loadBundledJSON("ZMELevel_Broken"));
    EXPECT_FALSE(loadBundledJSON("ZMELevel_TopLevelArray"));
    const auto lines = events.texts("console");
    ASSERT_EQ(lines.size(), 2u);
    // rfind(prefix, 0) == 0 checks only that the line starts with the prefix, since the parser's
    // own message follows it.
    EXPECT_EQ(lines[0].rfind("Level file 'ZMELevel_Broken' is not valid JSON: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Level file 'ZMELevel_TopLevelArray' is not valid JSON: ", 0), 0u) << lines[1];
}

// A file over the obstacle bound still loads, with exactly one console line naming the bound.
TEST_F(ZMLevelFileLoader, AFileBeyondTheObstacleBoundSaysSoOnce) {
    auto level = ZMLevelFile::load("ZMELevel_ManyObstacles");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->obstacles.size(), size_t(ZMLevelFile::maxObstacleCount));
    EXPECT_EQ(events.texts("console"),
              std::vector<std::string>{"Level file 'ZMELevel_ManyObstacles' has more than 100 obstacles; kept the first 100"});
}

// A file larger than a level file can be is refused before it is read, with one line; one at
// the bound is read.
TEST_F(ZMLevelFileLoader, AFileOverTheSizeBoundIsRefusedBeforeItIsRead) {
    fnd::Files::createDirectories(scratch.file("Levels"));
    const std::string level = R"({"obstacles": [], "targets": [{"angle": 270, "count": 7}]})";
    // Checks the bound from both sides: a file of exactly maxFileBytes loads, and one byte more is
    // refused with a line giving its size.
    for (size_t size : {ZMLevelFile::maxFileBytes, ZMLevelFile::maxFileBytes + 1}) {
        SCOPED_TRACE(size);
        // Pads the valid JSON with trailing spaces to make the file exactly size bytes.
        // maxFileBytes must be at least the text's length, or the size_t subtraction wraps.
        fnd::Files::writeTextAtomically(scratch.file("Levels/ZMELevel_Big.json"),
                                        level + std::string(size - level.size(), ' '));
        // Clears the previous pass's lines so each size sees only its own.
        events.clear();
        auto loaded = ZMLevelFile::load("ZMELevel_Big");
        EXPECT_EQ(bool(loaded), size == ZMLevelFile::maxFileBytes);
        const std::vector<std::string> refused{"Could not load level file: ZMELevel_Big, error: too large (" +
                                               std::to_string(size) + " bytes; at most " +
                                               std::to_string(ZMLevelFile::maxFileBytes) + " are read)"};
        EXPECT_EQ(events.texts("console"), loaded ? std::vector<std::string>{} : refused);
    }
}

// A hundred thousand nested arrays under an unused key make the file invalid JSON, and it is
// refused with one line.
TEST_F(ZMLevelFileLoader, DeeplyNestedTextIsRefused) {
    fnd::Files::createDirectories(scratch.file("Levels"));
    const int depth = 100000;  // within the bound on a level file's size
    fnd::Files::writeTextAtomically(scratch.file("Levels/ZMELevel_Deep.json"),
                                    R"({"obstacles": [], "targets": [], "x": )" + std::string(depth, '[') +
                                        std::string(depth, ']') + "}");
    EXPECT_FALSE(loadBundledJSON("ZMELevel_Deep"));
    ASSERT_EQ(events.texts("console").size(), 1u);
    EXPECT_EQ(events.texts("console")[0].rfind("Level file 'ZMELevel_Deep' is not valid JSON: ", 0), 0u);
}

TEST_F(ZMLevelFileLoader, UnreadableFile) {
    fnd::Files::createDirectories(scratch.file("Levels"));
    const std::string path = scratch.file("Levels/ZMELevel_Locked.json");
    fnd::Files::writeTextAtomically(path, R"({"obstacles": [], "targets": []})");
    // Removes all permissions so that opening the file fails.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    if (std::ifstream(path).good()) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(loadBundledJSON("ZMELevel_Locked"));
    ASSERT_EQ(events.texts("console").size(), 1u);
    // An unreadable file logs the load-error line, not the invalid-JSON one.
    EXPECT_EQ(events.texts("console")[0].rfind("Could not load level file: ZMELevel_Locked, error: ", 0), 0u);
}

// challengePoolName doesn't double the underscore when the suffix already starts with one.
// bundledNames lists 522 names, all distinct.
TEST(ZMLevelFileNames, NamesOfEveryFile) {
    EXPECT_EQ(ZMLevelFile::classicName(12), "ZMELevel_12");
    EXPECT_EQ(ZMLevelFile::challengeBossName("Ancient", 12), "ZMELevel_Challenge_Ancient_12");
    EXPECT_EQ(ZMLevelFile::challengePoolName("_Easy", 57), "ZMELevel_Challenge_Easy_57");
    const auto names = ZMLevelFile::bundledNames();
    EXPECT_EQ(names.size(), 522u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 522u);
}

} // namespace
