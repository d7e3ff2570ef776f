// The editor's level model, its level files, the saved list and the mail export.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "EditorTestSupport.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/Services/MailComposer.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

class ZMEModelTest : public EditorTest {
protected:
    ZMEInfo& model() { return ZMEInfo::shared(); }
};

TEST_F(ZMEModelTest, DefaultLevelFile) {
    model().level = 3;
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    fnd::Value file = readLevel(3);
    ASSERT_TRUE(file.isDictionary());
    EXPECT_EQ(file.asDictionary()->size(), 5u);
    ASSERT_EQ(file["targets"].asArray()->size(), 1u);
    const fnd::Value target = (*file["targets"].asArray())[0];
    EXPECT_TRUE(target["angle"].isDouble());
    EXPECT_EQ(target["angle"].doubleOr(0), 270.0);
    EXPECT_TRUE(target["count"].isInteger());
    EXPECT_EQ(target["count"].intOr(0), 1);
    EXPECT_TRUE(file["obstacles"].asArray()->empty());
    EXPECT_TRUE(file["rotate_array"].asArray()->empty());
    EXPECT_TRUE(file["planet_scale"].isDouble());
    EXPECT_EQ(file["planet_scale"].doubleOr(0), 1.0);
    EXPECT_TRUE(file["planet_type"].isInteger());
    EXPECT_EQ(file["planet_type"].intOr(-1), 0);
    // Pretty-printed, one member a line.
    EXPECT_NE(fnd::Files::readText(levelPath(3))->find("\n  \"planet_scale\": 1.0"), std::string::npos);
}

// A level made in the editor goes through its file into the game's own level reader.
TEST_F(ZMEModelTest, RoundTripThroughTheFileIntoTheGamesReader) {
    ZMEInfo& m = model();
    m.level = 12;
    m.targetAngle = -90.5;
    m.targetCount = 9;
    m.planetScale = 1.25;
    m.planetType = *ZMMainCircleType::initRawValue(122);
    auto knife = std::make_shared<ZMEObstacle>();
    knife->angle = 45;
    auto spike = std::make_shared<ZMEObstacle>();
    spike->type = 3;
    spike->angle = 0;
    spike->state = 1;
    spike->timeUp = 0.5;
    spike->timeDown = 0.25;
    spike->delay = 2;
    spike->ratio = 40;
    m.obstacleArr = {knife, spike};
    auto quarter = std::make_shared<ZMERotate>();
    quarter->direction = -1;
    quarter->speed = 2;
    quarter->timingMode = 1;
    auto half = std::make_shared<ZMERotate>();
    half->angle = 180;
    half->speed = 0.5;
    m.rotateArr = {quarter, half};
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);

    ZMEInfo back;
    back.level = 12;
    ASSERT_EQ(back.loadLevel(), ZMELoadResult::loaded);
    EXPECT_EQ(back.targetAngle, -90.5);
    EXPECT_EQ(back.targetCount, 9);
    EXPECT_EQ(back.planetScale, 1.25);
    EXPECT_EQ(back.planetType.rawValue(), 122);
    ASSERT_EQ(back.obstacleArr.size(), 2u);
    // Unset optional values come back as the values written for them.
    EXPECT_EQ(back.obstacleArr[0]->timeUp, 0.0);
    EXPECT_EQ(back.obstacleArr[0]->timeDown, 0.0);
    EXPECT_EQ(back.obstacleArr[0]->delay, 0.0);
    EXPECT_EQ(back.obstacleArr[0]->ratio, 100.0);
    EXPECT_EQ(back.obstacleArr[1]->type, 3);
    EXPECT_EQ(back.obstacleArr[1]->state, 1);
    EXPECT_EQ(back.obstacleArr[1]->delay, 2.0);
    ASSERT_EQ(back.rotateArr.size(), 2u);
    EXPECT_EQ(back.rotateArr[0]->direction, -1);
    EXPECT_EQ(back.rotateArr[1]->angle, 180);
    EXPECT_EQ(fnd::Value(back.levelDictionary()), fnd::Value(m.levelDictionary()));

    auto file = readLevel(12);
    auto level = ZMLevelFile::read(*file.asDictionary());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->rejectedValues, 0);
    EXPECT_EQ(level->targets, (std::vector<ZMLevelTarget>{{-90.5, 9}}));
    EXPECT_EQ(level->planetScale, 1.25);
    EXPECT_EQ(level->planetType.rawValue(), 122);
    ASSERT_EQ(level->obstacles.size(), 2u);
    EXPECT_EQ(level->obstacles[0].type, ZMLevelObstacle::knife);
    EXPECT_EQ(level->obstacles[0].angle, 45);
    EXPECT_EQ(level->obstacles[0].ratio, 100);
    EXPECT_EQ(level->obstacles[1].type, ZMLevelObstacle::spike);
    EXPECT_EQ(level->obstacles[1].ratio, 40);
    EXPECT_EQ(level->rotateArray,
              (std::vector<ZMLevelRotationStep>{{90, -1, 2, ZMLevelRotationStep::easeInEaseOut},
                                                {180, 1, 0.5, ZMLevelRotationStep::linear}}));
    EXPECT_NEAR(level->mainCircleRadius(), 143.33333333333334 * 1.25, 1e-9);
}

// Zero and negative values are kept on the way out and back.
TEST_F(ZMEModelTest, ZeroAndNegativeValuesRoundTrip) {
    ZMEInfo& m = model();
    m.targetAngle = 0;
    m.targetCount = -3;
    m.planetScale = -2;
    auto o = std::make_shared<ZMEObstacle>();
    o->angle = -720;
    o->timeUp = -1;
    o->ratio = 0;
    m.obstacleArr = {o};
    auto r = std::make_shared<ZMERotate>();
    r->angle = -0.001;
    r->direction = 0;
    r->speed = 0;
    r->timingMode = 7;
    m.rotateArr = {r};
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
    ZMEInfo back;
    back.loadLevel();
    EXPECT_EQ(fnd::Value(back.levelDictionary()), fnd::Value(m.levelDictionary()));
    EXPECT_EQ(back.targetCount, -3);
    EXPECT_EQ(back.rotateArr[0]->timingMode, 7);
    EXPECT_EQ(back.obstacleArr[0]->ratio, 0.0);
}

struct LoadCase {
    const char* name;
    const char* file;
    double angle;
    int count;
    double scale;
    int type;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ZMELoadTable : public EditorTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ZMELoadTable, ReadsWhatItCanTake) {
    const LoadCase& c = GetParam();
    writeLevelText(1, c.file);
    ZMEInfo m;
    EXPECT_EQ(m.loadLevel(), ZMELoadResult::loaded);
    EXPECT_EQ(m.targetAngle, c.angle);
    EXPECT_EQ(m.targetCount, c.count);
    EXPECT_EQ(m.planetScale, c.scale);
    EXPECT_EQ(m.planetType.rawValue(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ZMELoadTable,
    ::testing::Values(
        LoadCase{"LastCompleteTargetWins",
                 R"({"targets":[{"angle":10,"count":2},{"angle":20,"count":3},{"angle":30,"count":4}]})", 30, 4, 1, 0},
        LoadCase{"IncompleteTargetsSkipped", R"({"targets":[{"angle":10,"count":2},{"angle":20},{"count":5}]})", 10, 2, 1,
                 0},
        LoadCase{"ElementNotAnObjectDropsTheArray", R"({"targets":[{"angle":10,"count":2},7]})", 270, 1, 1, 0},
        LoadCase{"WholeFractionIsAnInteger", R"({"targets":[{"angle":5,"count":2.0}]})", 5, 2, 1, 0},
        LoadCase{"FractionIsNotAnInteger", R"({"targets":[{"angle":5,"count":2},{"angle":6,"count":2.5}]})", 5, 2, 1, 0},
        LoadCase{"StringIsAbsent", R"({"targets":[{"angle":"5","count":2}],"planet_scale":"2"})", 270, 1, 1, 0},
        LoadCase{"TypeOutsideTheCodes", R"({"planet_type":500,"planet_scale":0.5})", 270, 1, 0.5, 0},
        LoadCase{"TypeTwelve", R"({"planet_type":12})", 270, 1, 1, 12},
        LoadCase{"TypeAsFraction", R"({"planet_type":12.5})", 270, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZMEModelTest, ObstacleAndStepElements) {
    writeLevelText(1, R"({"obstacles":[{},{"type":2,"angle":33,"state":1.0,"ratio":"x","delay":1}],
                          "rotate_array":[{"angle":45,"direction":0,"timingMode":7.0},{"speed":3}]})");
    ZMEInfo m;
    ASSERT_EQ(m.loadLevel(), ZMELoadResult::loaded);
    ASSERT_EQ(m.obstacleArr.size(), 2u);
    const ZMEObstacle& empty = *m.obstacleArr[0];
    EXPECT_EQ(empty.type, 1);
    EXPECT_EQ(empty.angle, 0);
    EXPECT_EQ(empty.state, 0);
    EXPECT_FALSE(empty.timeUp || empty.timeDown || empty.delay || empty.ratio);
    EXPECT_EQ(m.obstacleArr[1]->type, 2);
    EXPECT_EQ(m.obstacleArr[1]->state, 1);
    EXPECT_FALSE(m.obstacleArr[1]->ratio);
    EXPECT_EQ(m.obstacleArr[1]->delay, 1.0);
    ASSERT_EQ(m.rotateArr.size(), 2u);
    EXPECT_EQ(m.rotateArr[0]->direction, 0);  // kept as read
    EXPECT_EQ(m.rotateArr[0]->timingMode, 7);
    EXPECT_EQ(m.rotateArr[1]->angle, 90);
    EXPECT_EQ(m.rotateArr[1]->speed, 3);
}

// Keys the editor does not keep are gone after a save; only one target is written back.
TEST_F(ZMEModelTest, ResaveDropsForeignKeysAndExtraTargets) {
    writeLevelText(1, R"({"plus_orbit_radius":4,"speed":2,"targets":[{"angle":1,"count":1},{"angle":2,"count":2}]})");
    ZMEInfo m;
    m.loadLevel();
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
    fnd::Value file = readLevel(1);
    EXPECT_TRUE(file["plus_orbit_radius"].isNull());
    EXPECT_TRUE(file["speed"].isNull());
    ASSERT_EQ(file["targets"].asArray()->size(), 1u);
    EXPECT_EQ((*file["targets"].asArray())[0]["count"].intOr(0), 2);
}

TEST_F(ZMEModelTest, MissingFileGivesTheDefaultsUnderItsNumber) {
    ZMEInfo& m = model();
    m.level = 7;
    m.targetCount = 40;
    m.obstacleArr.push_back(std::make_shared<ZMEObstacle>());
    EXPECT_EQ(m.loadLevel(), ZMELoadResult::missing);
    EXPECT_EQ(m.level, 7);
    EXPECT_EQ(m.targetCount, 1);
    EXPECT_TRUE(m.obstacleArr.empty());
    ASSERT_EQ(console().size(), 1u);  // the platform's error, alone
    EXPECT_NE(console()[0].find("ZMELevel_7.json"), std::string::npos);
    EXPECT_NE(console()[0].find("No such file"), std::string::npos);
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
    EXPECT_TRUE(fnd::Files::exists(levelPath(7)));
}

// A file the editor cannot read is reported, and no save replaces it.
TEST_F(ZMEModelTest, UnreadableFileIsLeftInPlace) {
    for (const char* text : {"{not json", "[1, 2]", "42", ""}) {
        SCOPED_TRACE(text);
        writeLevelText(5, text);
        ZMEInfo m;
        m.level = 5;
        m.targetCount = 9;
        EXPECT_EQ(m.loadLevel(), ZMELoadResult::unreadable);
        EXPECT_EQ(m.targetCount, 1);
        events.clear();
        EXPECT_EQ(m.saveLevel(), ZMESaveResult::unreadableFile);
        EXPECT_EQ(*fnd::Files::readText(levelPath(5)), text);
        ASSERT_FALSE(console().empty());
        EXPECT_NE(console().back().find("left as it is"), std::string::npos);
    }
}

// A level file holding more obstacles than the game builds keeps the first ones, said once on
// loading; the next save writes those.
TEST_F(ZMEModelTest, ObstaclesPastTheGamesBoundAreLeftOutOnce) {
    std::string obstacles;
    for (int i = 0; i < 150; ++i) obstacles += std::string(i ? "," : "") + R"({"type": 3, "angle": )" + std::to_string(i) + "}";
    writeLevelText(4, R"({"targets": [{"angle": 270, "count": 3}], "obstacles": [)" + obstacles + "]}");
    ZMEInfo& m = model();
    m.level = 4;
    EXPECT_EQ(m.loadLevel(), ZMELoadResult::loaded);
    ASSERT_EQ(m.obstacleArr.size(), size_t(ZMLevelFile::maxObstacleCount));
    EXPECT_EQ(m.obstacleArr.back()->angle, ZMLevelFile::maxObstacleCount - 1);
    EXPECT_EQ(m.targetCount, 3);
    EXPECT_EQ(console(), std::vector<std::string>{"Level file 'ZMELevel_4.json' has more than 100 obstacles; kept the first 100"});
    events.clear();
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
    EXPECT_TRUE(console().empty());
    EXPECT_EQ(readLevel(4)["obstacles"].asArray()->size(), size_t(ZMLevelFile::maxObstacleCount));
}

// A level file larger than a level can be (here a million and three million obstacles, as a
// mail may bring) is refused before any of it is read: the level opens empty, once said, and
// no save replaces the file.
TEST_F(ZMEModelTest, AHugeLevelFileIsRefusedBeforeItIsRead) {
    for (int obstacles : {1000000, 3000000}) {
        SCOPED_TRACE(obstacles);
        std::string text = R"({"targets": [{"angle": 270, "count": 3}], "obstacles": [)";
        text.reserve(size_t(obstacles) * 23 + 64);
        for (int i = 0; i < obstacles; ++i) text += i ? R"(,{"type":3,"angle":12})" : R"({"type":3,"angle":12})";
        text += "]}";
        writeLevelText(4, text);
        events.clear();
        ZMEInfo m;
        m.level = 4;
        EXPECT_EQ(m.loadLevel(), ZMELoadResult::unreadable);
        EXPECT_TRUE(m.obstacleArr.empty());
        EXPECT_EQ(m.targetCount, 1);
        const std::string why = "too large (" + std::to_string(text.size()) + " bytes; at most " +
                                std::to_string(ZMLevelFile::maxFileBytes) + " are read)";
        EXPECT_EQ(console(), std::vector<std::string>{"The file “ZMELevel_4.json” couldn’t be opened: " + why + "."});
        events.clear();
        EXPECT_EQ(m.saveLevel(), ZMESaveResult::unreadableFile);
        EXPECT_EQ(console(), std::vector<std::string>{"The level file “ZMELevel_4.json” cannot be read by the editor (" +
                                                      why + "); it is left as it is."});
        EXPECT_EQ(std::filesystem::file_size(levelPath(4)), text.size());
    }
}

// What is at a level's name instead of a level file is said with its true reason, once on
// loading and once on saving, and nothing is written into it or through it.
TEST_F(ZMEModelTest, WhatIsNotALevelFileIsSaidWithItsTrueReason) {
    namespace fs = std::filesystem;
    const std::string path = levelPath(6);
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("notes.txt"), "notes\n"));
    fs::create_directories(dir.file("Documents"));
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string loadWhy, saveLine;
    };
    const std::string leftAsItIs = "The level file “ZMELevel_6.json” cannot be read by the editor (";
    const std::string notSaved = "The file “ZMELevel_6.json” couldn’t be saved: ";
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file (a FIFO)",
         leftAsItIs + "not a regular file (a FIFO)); it is left as it is."},
        {"a folder", [&] { fs::create_directory(path); }, "not a regular file (a folder)",
         leftAsItIs + "not a regular file (a folder)); it is left as it is."},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", path); }, "not a regular file (a device)",
         leftAsItIs + "not a regular file (a device)); it is left as it is."},
        {"a link to itself", [&] { fs::create_symlink(path, path); }, std::strerror(ELOOP),
         notSaved + std::strerror(ELOOP) + "."},
        {"a link to nothing", [&] { fs::create_symlink(dir.file("nothing.json"), path); }, "a link to a missing file",
         notSaved + "a link to a missing file."},
        {"a link to another file", [&] { fs::create_symlink(dir.file("notes.txt"), path); },
         "it isn’t in the correct format", leftAsItIs + "it isn’t in the correct format: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        events.clear();
        ZMEInfo m;
        m.level = 6;
        m.loadLevel();
        ASSERT_EQ(console().size(), 1u);
        EXPECT_NE(console()[0].find(c.loadWhy), std::string::npos) << console()[0];
        events.clear();
        EXPECT_NE(m.saveLevel(), ZMESaveResult::saved);
        ASSERT_EQ(console().size(), 1u);
        EXPECT_EQ(console()[0].rfind(c.saveLine, 0), 0u) << console()[0];
        fs::remove(path);
    }
    EXPECT_EQ(fnd::Files::readText(dir.file("notes.txt")), "notes\n");
    EXPECT_FALSE(fs::exists(dir.file("nothing.json")));
}

TEST_F(ZMEModelTest, ResetKeepsTheNumber) {
    ZMEInfo& m = model();
    m.level = 9;
    m.targetAngle = 3;
    m.planetType = ZMMainCircleType::sun;
    m.rotateArr.push_back(std::make_shared<ZMERotate>());
    m.resetToDefaults();
    EXPECT_EQ(m.level, 9);
    EXPECT_EQ(fnd::Value(m.levelDictionary()), fnd::Value(ZMEInfo().levelDictionary()));
}

// JSON has no infinities: such a value is written as the field's default, never as null.
TEST_F(ZMEModelTest, NonFiniteValuesAreWrittenAsDefaults) {
    ZMEInfo& m = model();
    m.targetAngle = INFINITY;
    m.planetScale = NAN;
    ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
    ZMEInfo back;
    back.loadLevel();
    EXPECT_EQ(back.targetAngle, 270);
    EXPECT_EQ(back.planetScale, 1);
}

// --- The file store ---------------------------------------------------------------------------

TEST_F(ZMEModelTest, ReadJSONFile) {
    writeLevelText(1, R"({"a": [1, 2.5]})");
    auto value = ZMEJson::readJSONFile("ZMELevel_1");
    ASSERT_TRUE(value);
    EXPECT_TRUE((*(*value)["a"].asArray())[0].isInteger());
    EXPECT_TRUE((*(*value)["a"].asArray())[1].isDouble());
    writeLevelText(2, "[3]");
    EXPECT_TRUE(ZMEJson::readJSONFile("ZMELevel_2"));  // arrays are read too
    writeLevelText(3, "\"text\"");
    events.clear();
    EXPECT_FALSE(ZMEJson::readJSONFile("ZMELevel_3"));
    EXPECT_EQ(console().size(), 1u);
}

// Without a documents folder (here: the data folder would have to be inside a plain file)
// every operation does nothing and says nothing.
TEST_F(ZMEModelTest, MissingDocumentsFolder) {
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("plain"), "x"));
    zmtest::UiHarness ui;
    auto presenter = ui.launch();
    fnd::Files::setDataDirectory(dir.file("plain/data"));
    events.clear();
    EXPECT_FALSE(ZMEJson::documentsDirectory());
    EXPECT_FALSE(ZMEJson::readJSONFile("ZMELevel_1"));
    EXPECT_FALSE(ZMEJson::writeJSONFile("ZMELevel_1", {}));
    ZMEInfo m;
    m.targetCount = 5;
    EXPECT_EQ(m.loadLevel(), ZMELoadResult::missing);
    EXPECT_EQ(m.targetCount, 1);
    EXPECT_EQ(m.saveLevel(), ZMESaveResult::noDocuments);
    ZMEJson::mailLevelFile(*presenter, "ZMELevel_1");
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_TRUE(console().empty());
    fnd::Files::setDataDirectory(dir.path());
}

TEST_F(ZMEModelTest, SavedListOnAFreshInstall) {
    EXPECT_TRUE(ZMEUserData::shared().levelFiles.empty());
    // The registered default of the list's key is the integer 0.
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(ZMEUserData::kZMEUserDefaultJsonFileNames), 0);
    EXPECT_TRUE(fnd::UserDefaults::standard().storedObjectForKey(ZMEUserData::kZMEUserDefaultJsonFileNames).isNull());
}

TEST_F(ZMEModelTest, SavedListIsStoredAscending) {
    ZMEUserData::shared().levelFiles = {5, 1, 3};
    ZMEUserData::shared().saveLevelFiles();
    EXPECT_EQ(ZMEUserData::shared().levelFiles, (std::vector<int>{1, 3, 5}));
    // Written through at once: a fresh store from the file has it.
    fnd::UserDefaults::standard().resetToFile(dir.preferencesPath());
    ZMEUserData::resetShared();
    EXPECT_EQ(ZMEUserData::shared().levelFiles, (std::vector<int>{1, 3, 5}));
}

TEST_F(ZMEModelTest, StoredListWithAnythingButIntegersLoadsEmpty) {
    auto& store = fnd::UserDefaults::standard();
    for (fnd::Value stored : {fnd::Value(fnd::Array{1, 2.5}), fnd::Value(fnd::Array{1, "2"}), fnd::Value(7),
                              fnd::Value(fnd::Array{int64_t(1) << 40})}) {
        store.setObject(stored, ZMEUserData::kZMEUserDefaultJsonFileNames);
        ZMEUserData::resetShared();
        EXPECT_TRUE(ZMEUserData::shared().levelFiles.empty());
    }
}

// The add button's number: the list is read once, and the files are asked about only for the
// numbers that are not listed, whatever the list's length.
TEST(ZMEFirstFreeLevelNumber, OnePassOverTheList) {
    struct Counted {  // a listed number that counts how often it is read
        int n;
        size_t* reads;
        explicit operator int() const { return ++*reads, n; }
        bool operator==(int other) const { return int(*this) == other; }
    };
    size_t reads = 0;
    std::vector<Counted> listed;
    for (int n = 20000; n >= 1; --n)
        if (n != 7) listed.push_back({n, &reads});
    std::vector<int> asked;
    const int free = firstFreeLevelNumber(listed, [&](int n) {
        asked.push_back(n);
        return n == 7 || n == 20001;  // files without a listed number
    });
    EXPECT_EQ(free, 20002);
    EXPECT_EQ(reads, listed.size());
    EXPECT_EQ(asked, (std::vector<int>{7, 20001, 20002}));
}

TEST(ZMEQuickSort, Table) {
    struct Case {
        std::vector<int> in, out;
    };
    for (const Case& c : {Case{{}, {}}, Case{{7}, {7}}, Case{{2, 1}, {1, 2}}, Case{{4, 4, 1}, {1, 4, 4}},
                          Case{{5, -1, 3, 3, 0, 9}, {-1, 0, 3, 3, 5, 9}}, Case{{3, 2, 1, 2, 3}, {1, 2, 2, 3, 3}}})
        EXPECT_EQ(quickSortLevelNumbers(c.in), c.out);
}

// An order that makes a quicksort on the middle element take out one number at each step: each
// step's middle element (index count / 2 of what is left, in input order) is the largest left.
std::vector<int> middlePivotKiller(int count) {
    std::vector<int> tree(size_t(count) + 1, 0);  // a Fenwick tree of the positions still left
    for (int i = 1; i <= count; ++i)
        for (int j = i; j <= count; j += j & -j) ++tree[size_t(j)];
    int top = 1;
    while (top * 2 <= count) top *= 2;
    std::vector<int> order(static_cast<size_t>(count));
    for (int left = count; left > 0; --left) {
        int rank = left / 2 + 1, at = 0;  // the rank-th position left, 1-based
        for (int step = top; step > 0; step /= 2)
            if (at + step <= count && tree[size_t(at + step)] < rank) rank -= tree[size_t(at += step)];
        order[size_t(at)] = left;
        for (int j = at + 1; j <= count; j += j & -j) --tree[size_t(j)];
    }
    return order;
}

// A number that counts what sorting it costs: comparisons, and how many are alive at once (a
// sort that copies its list again and again throws once more than `mostAlive` live).
struct Tally {
    size_t comparisons = 0, alive = 0, mostAlive = 0;
};
struct TalliedNumber {
    int n;
    Tally* tally;
    TalliedNumber(int value, Tally* t) : n(value), tally(t) { born(); }
    TalliedNumber(const TalliedNumber& other) : n(other.n), tally(other.tally) { born(); }
    TalliedNumber& operator=(const TalliedNumber&) = default;
    ~TalliedNumber() { --tally->alive; }
    void born() const {
        if (++tally->alive > tally->mostAlive) throw std::length_error("too many numbers alive at once");
    }
    bool operator<(const TalliedNumber& other) const { return ++tally->comparisons, n < other.n; }
    bool operator==(const TalliedNumber& other) const { return ++tally->comparisons, n == other.n; }
};

// A stored list in any order, however crafted, is saved in O(n log n) comparisons and with the
// list held about twice at the most. The size is that of a 400 KB store.
TEST_F(ZMEModelTest, AnyOrderOfTheStoredListSortsInNLogNWithTheListHeldTwiceAtMost) {
    const int count = 32000;
    const std::vector<int> killer = middlePivotKiller(count);
    {
        // Each step of the middle-element quicksort takes out the largest number.
        std::vector<int> left = killer;
        for (int largest = count; largest > count - 3; --largest) {
            EXPECT_EQ(left[left.size() / 2], largest);
            left.erase(left.begin() + std::ptrdiff_t(left.size() / 2));
        }
    }
    Tally tally;
    tally.mostAlive = 2 * size_t(count) + 64;
    std::vector<TalliedNumber> numbers;
    numbers.reserve(killer.size());
    for (int n : killer) numbers.emplace_back(n, &tally);
    std::vector<TalliedNumber> sorted;
    ASSERT_NO_THROW(sorted = quickSortLevelNumbers(numbers));
    ASSERT_EQ(sorted.size(), size_t(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[size_t(i)].n, i + 1);
    EXPECT_LE(tally.comparisons, size_t(4 * count * std::log2(count)));  // introsort's worst case

    // The whole way: stored in that order, loaded, saved sorted.
    fnd::Array stored(killer.begin(), killer.end());
    fnd::UserDefaults::standard().setObject(fnd::Value(std::move(stored)), ZMEUserData::kZMEUserDefaultJsonFileNames);
    ZMEUserData::resetShared();
    ZMEUserData::shared().saveLevelFiles();
    std::vector<int> ascending(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) ascending[size_t(i)] = i + 1;
    EXPECT_EQ(ZMEUserData::shared().levelFiles, ascending);
}

// --- Mail export ------------------------------------------------------------------------------

class MailPresenter : public ui::ViewController, public ui::MailComposeViewControllerDelegate {
public:
    std::vector<ui::MailComposeResult> results;
    void mailComposeControllerDidFinish(ui::MailComposeViewController& sheet, ui::MailComposeResult result,
                                        const std::optional<std::string>&) override {
        results.push_back(result);
        sheet.dismissViewController(true);
    }
};

TEST_F(ZMEModelTest, MailOfASavedLevelAttachesTheFile) {
    zmtest::UiHarness ui;
    auto presenter = std::make_shared<MailPresenter>();
    ui.launch(presenter);
    model().level = 12;
    model().targetCount = 4;
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    model().targetCount = 8;  // unsaved: not in the mail
    events.clear();
    ZMEJson::mailLevelFile(*presenter, "ZMELevel_12");
    auto sheet = std::dynamic_pointer_cast<ui::MailComposeViewController>(presenter->presentedViewController());
    ASSERT_TRUE(sheet);
    const svc::MailMessage& mail = sheet->message();
    EXPECT_EQ(mail.subject, "File json từ game Zeal Mark");
    EXPECT_EQ(mail.body, "File json ZMELevel_12 từ zeal mark");
    EXPECT_FALSE(mail.bodyIsHTML);
    ASSERT_EQ(mail.toRecipients.size(), 1u);
    EXPECT_NE(mail.toRecipients[0].find("@example.com"), std::string::npos);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].mimeType, "application/json");
    EXPECT_EQ(mail.attachments[0].fileName, "ZMELevel_12.json");
    EXPECT_EQ(mail.attachments[0].data, *fnd::Files::readBytes(levelPath(12)));
    EXPECT_EQ(console(), (std::vector<std::string>{"Can send email.", "File data loaded."}));

    // Send writes the mail into the outbox; the presenter, as delegate, closes the sheet.
    ASSERT_TRUE(sheet->confirm());
    EXPECT_EQ(presenter->results, (std::vector<ui::MailComposeResult>{ui::MailComposeResult::Sent}));
    EXPECT_FALSE(presenter->presentedViewController());
    ASSERT_TRUE(sheet->sentPath());
    auto eml = fnd::Files::readText(*sheet->sentPath());
    ASSERT_TRUE(eml);
    EXPECT_NE(eml->find("ZMELevel_12.json"), std::string::npos);
    EXPECT_NE(eml->find("application/json"), std::string::npos);
}

// A file at the level's name that the editor would not read (one larger than a level can be,
// sparse here so that it takes no disk, or a FIFO) is not attached, and the console says why; the
// mail is offered all the same.
TEST_F(ZMEModelTest, MailOfAFileNoLevelCanBeHasNoAttachmentAndSaysWhy) {
    zmtest::UiHarness ui;
    auto presenter = ui.launch();
    const uint64_t huge = uint64_t(64) << 30;
    struct Case {
        std::function<void(const std::string& path)> make;
        std::string why;
    };
    const Case cases[] = {
        {[](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file (a FIFO)"},
        {[&](const std::string& path) {
             ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "{}"));
             ASSERT_EQ(::truncate(path.c_str(), off_t(huge)), 0);
         },
         "too large (" + std::to_string(huge) + " bytes; at most " + std::to_string(ZMLevelFile::maxFileBytes) +
             " are read)"},
    };
    ASSERT_TRUE(ZMEJson::documentsDirectory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(levelPath(5));
        c.make(levelPath(5));
        events.clear();
        ZMEJson::mailLevelFile(*presenter, "ZMELevel_5");
        auto sheet = std::dynamic_pointer_cast<ui::MailComposeViewController>(presenter->presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->message().attachments.empty());
        EXPECT_EQ(console(), (std::vector<std::string>{"Can send email.",
                                                       "The file “ZMELevel_5.json” is not attached: " + c.why + "."}));
        sheet->cancel();
    }
}

TEST_F(ZMEModelTest, MailOfAnUnsavedLevelHasNoAttachment) {
    zmtest::UiHarness ui;
    auto presenter = ui.launch();  // no delegate: the sheet closes itself
    ZMEJson::mailLevelFile(*presenter, "ZMELevel_3");
    auto sheet = std::dynamic_pointer_cast<ui::MailComposeViewController>(presenter->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->message().attachments.empty());
    EXPECT_EQ(console(), (std::vector<std::string>{"Can send email."}));
    sheet->cancel();
    EXPECT_FALSE(presenter->presentedViewController());

    svc::MailComposer::setMailAccountConfigured(false);
    events.clear();
    ZMEJson::mailLevelFile(*presenter, "ZMELevel_3");
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_TRUE(console().empty());
}

} // namespace
