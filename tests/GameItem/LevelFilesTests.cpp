// The committed level files: every name the game asks for exists, parses, loses nothing to
// validation, can be cleared, and is exactly what levelgen makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../../tools/levelgen/LevelCapacity.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/Foundation/Json.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Directory of the committed level JSON files. Both the name-set check and the levelgen comparison
// walk it, so any extra file placed here makes both tests fail.
const std::string kLevelDir = std::string(ZM_SOURCE_DIR) + "/resources/Levels";

// Keeps the raw JSON dictionary next to its parsed level, so tests can compare parsed counts with
// the array lengths in the source file.
struct LevelFile {
    fnd::Dictionary raw;
    ZMLevel level;
};

// Every level file, read once.
const std::map<std::string, LevelFile>& levels() {
    // A function-local static filled by an immediately invoked lambda, so all tests share a single
    // parse. A name is left out of the map when its JSON is absent or empty, or when
    // ZMLevelFile::read rejects it. EveryFileParsesWhole then reports it as missing, and
    // levels().at throws for it in other tests.
    static const std::map<std::string, LevelFile> all = [] {
        std::map<std::string, LevelFile> files;
        for (const auto& name : ZMLevelFile::bundledNames()) {
            auto raw = loadBundledJSON(name);
            if (!raw || raw->empty()) continue;
            if (auto level = ZMLevelFile::read(*raw)) files[name] = {*raw, *level};
        }
        return files;
    }();
    return all;
}

// Gives 0 both when the key is absent and when its value is not an array. A file that omits
// "obstacles" therefore matches a parsed level with none; for {"targets": 3}, asking for "targets"
// gives 0.
size_t arraySize(const fnd::Dictionary& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() || !it->second.isArray() ? 0 : it->second.asArray()->size();
}

// Each bundled name must parse with no rejected values and keep every entry of its three arrays.
// It must also have at least one rotation step and at least one knife.
TEST(LevelFiles, EveryFileParsesWhole) {
    for (const auto& name : ZMLevelFile::bundledNames()) {
        SCOPED_TRACE(name);
        auto it = levels().find(name);
        ASSERT_NE(it, levels().end()) << "missing or unreadable";
        const auto& [raw, level] = it->second;
        EXPECT_EQ(level.rejectedValues, 0);
        EXPECT_EQ(level.obstacles.size(), arraySize(raw, "obstacles"));
        EXPECT_EQ(level.targets.size(), arraySize(raw, "targets"));
        EXPECT_EQ(level.rotateArray.size(), arraySize(raw, "rotate_array"));
        EXPECT_FALSE(level.rotateArray.empty());
        EXPECT_GT(level.allKnifeCount(), 0);
    }
    // Compares the file stems on disk with the bundled names as sets. This catches both a file
    // that is not listed and a listed name that has no file.
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(kLevelDir)) onDisk.insert(entry.path().stem().string());
    const auto names = ZMLevelFile::bundledNames();
    EXPECT_EQ(onDisk, std::set<std::string>(names.begin(), names.end()));
}

TEST(LevelFiles, EveryLevelCanBeCleared) {
    for (const auto& [name, file] : levels()) {
        // On failure the message prints "placed of queued", so it shows how far short of its queue
        // the level falls.
        const auto capacity = levelcheck::checkCapacity(file.level);
        EXPECT_TRUE(capacity.clearable) << name << ": " << capacity.knivesPlaced << " of " << capacity.knivesQueued;
    }
}

// The check itself: a full rim refuses one knife more, a spike takes room, chestnuts do not.
TEST(LevelFiles, CapacityCheck) {
    // Each step changes one field of the same level and keeps the others, so the order of steps
    // matters. One target of {270, 18} is clearable and {270, 19} is not. With 18 knives, two
    // chestnuts still leave it clearable, but one spike does not. Two targets of 8 fit until
    // planetScale drops to 0.5.
    ZMLevel level;
    level.targets = {{270, 18}};
    EXPECT_TRUE(levelcheck::checkCapacity(level).clearable);
    level.targets = {{270, 19}};
    EXPECT_FALSE(levelcheck::checkCapacity(level).clearable);
    level.targets = {{270, 18}};
    level.obstacles = {{0, ZMLevelObstacle::chestnut, 100}, {90, ZMLevelObstacle::chestnut, 100}};
    EXPECT_TRUE(levelcheck::checkCapacity(level).clearable);
    level.obstacles = {{0, ZMLevelObstacle::spike, 100}};
    EXPECT_FALSE(levelcheck::checkCapacity(level).clearable);
    level.targets = {{250, 8}, {290, 8}};  // pairs 40 degrees apart
    level.obstacles = {};
    EXPECT_TRUE(levelcheck::checkCapacity(level).clearable);
    level.planetScale = 0.5;
    EXPECT_FALSE(levelcheck::checkCapacity(level).clearable);
}

TEST(LevelFiles, BossFilesNameTheirBosses) {
    // classicName(5 * (i + 1)) walks levels 5, 10, …, 100, and each must carry the planet type at
    // the same index. For example, i = 0 gives level 5 with type 3, and i = 19 gives level 100
    // with type 32.
    const int classicBosses[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30, 31, 32};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(levels().at(ZMLevelFile::classicName(5 * (i + 1))).level.planetType.rawValue(), classicBosses[i]);
    // Jungle boss g must have type 72 + g. Ancient boss g has 19 + g up to g = 10 and 22 + g after
    // that, so g = 10 gives 29 and g = 11 gives 33. rfind(prefix, 0) == 0 is a starts-with test on
    // the editor name.
    for (int g = 1; g <= 50; ++g) {
        const auto jungle = levels().at(ZMLevelFile::challengeBossName("Jungle", g)).level.planetType;
        const auto ancient = levels().at(ZMLevelFile::challengeBossName("Ancient", g)).level.planetType;
        EXPECT_EQ(jungle.rawValue(), 72 + g);
        EXPECT_EQ(ancient.rawValue(), g <= 10 ? 19 + g : 22 + g);
        EXPECT_EQ(jungle.editorName().rfind("Boss Jungle", 0), 0u);
        EXPECT_EQ(ancient.editorName().rfind("Boss Ancient", 0), 0u);
    }
    // Levels past the last file replay files 10...102, boss levels among them: each names a boss.
    for (int n = 10; n <= ZMGameConstant::levelCount; ++n)
        EXPECT_GE(levels().at(ZMLevelFile::classicName(n)).level.planetType.rawValue(), 3) << n;
}

// Sums per-level figures so callers can divide by count to get averages. Blockers counts every
// obstacle that is not a chestnut. Fastest adds up, for each level, the largest angle * speed
// product among its rotation steps.
struct Measure {
    double knives = 0, blockers = 0, fastest = 0;
    int count = 0;
    void add(const ZMLevel& l) {
        ++count;
        knives += l.allKnifeCount();
        for (const auto& o : l.obstacles) blockers += o.type != ZMLevelObstacle::chestnut;
        double top = 0;
        for (const auto& s : l.rotateArray) top = std::max(top, s.angle * s.speed);
        fastest += top;
    }
};

// Uses levels().at, so a name missing from the parsed set throws instead of being skipped quietly.
Measure measure(const std::vector<std::string>& names) {
    Measure m;
    for (const auto& n : names) m.add(levels().at(n).level);
    return m;
}

// Keeps levels from..to inclusive: multiples of 5 when bosses is true, the rest otherwise. For
// example, classic(1, 10, true) gives levels 5 and 10.
std::vector<std::string> classic(int from, int to, bool bosses) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n)
        if ((n % 5 == 0) == bosses) names.push_back(ZMLevelFile::classicName(n));
    return names;
}

TEST(LevelFiles, DifficultyRises) {
    // Both windows span 30 levels and hold 24 non-boss levels each, so their averages are
    // comparable. Late levels must average more than 2 extra knives and 1.5 extra blockers, and
    // more than 1.8 times the early top speed.
    const Measure early = measure(classic(1, 30, false)), late = measure(classic(73, 102, false));
    EXPECT_GT(late.knives / late.count, early.knives / early.count + 2);
    EXPECT_GT(late.blockers / late.count, early.blockers / early.count + 1.5);
    EXPECT_GT(late.fastest / late.count, early.fastest / early.count * 1.8);
    const Measure bosses = measure(classic(1, 102, true)), others = measure(classic(1, 102, false));
    EXPECT_GT(bosses.knives / bosses.count, others.knives / others.count + 1);

    std::vector<std::string> easy, hard, firstBosses, lastBosses;
    for (int k = 1; k <= 160; ++k) {
        easy.push_back(ZMLevelFile::challengePoolName("_Easy", k));
        hard.push_back(ZMLevelFile::challengePoolName("_Hard", k));
    }
    for (int g = 1; g <= 10; ++g) firstBosses.push_back(ZMLevelFile::challengeBossName("Jungle", g));
    for (int g = 41; g <= 50; ++g) lastBosses.push_back(ZMLevelFile::challengeBossName("Jungle", g));
    const Measure e = measure(easy), h = measure(hard), f = measure(firstBosses), l = measure(lastBosses);
    EXPECT_GT(h.blockers / h.count, e.blockers / e.count + 1);
    EXPECT_GT(h.fastest / h.count, e.fastest / e.count * 1.4);
    // The last ten jungle bosses must beat the first ten on a combined score. The score weighs one
    // average blocker as 50 units of angle * speed, so either faster rotation or more blockers can
    // carry it.
    EXPECT_GT(l.fastest / l.count + l.blockers / l.count * 50, f.fastest / f.count + f.blockers / f.count * 50);
}

TEST(LevelFiles, TheDesignUsesEveryKindOfMotionAndLayout) {
    // Each level adds at most 1 to twoQueues, reversals and smallTargets. The obstacle tallies add
    // 1 per obstacle.
    std::set<int> timings;
    int twoQueues = 0, reversals = 0, smallTargets = 0, placed = 0, spikes = 0, chestnuts = 0;
    for (const auto& [name, file] : levels()) {
        const auto& l = file.level;
        for (const auto& s : l.rotateArray) timings.insert(s.timingMode);
        twoQueues += l.targets.size() == 2;
        // A level counts as reversing when any rotation step turns in a different direction from
        // its first step.
        reversals += std::any_of(l.rotateArray.begin(), l.rotateArray.end(),
                                 [&](const auto& s) { return s.direction != l.rotateArray[0].direction; });
        smallTargets += l.planetScale < 1;
        for (const auto& o : l.obstacles) {
            placed += o.type == ZMLevelObstacle::knife;
            spikes += o.type == ZMLevelObstacle::spike;
            chestnuts += o.type == ZMLevelObstacle::chestnut;
        }
    }
    // Across all files, the timingMode values seen must be exactly 0, 1 and 2: none missing and
    // none extra.
    EXPECT_EQ(timings, (std::set<int>{0, 1, 2}));
    EXPECT_GT(twoQueues, 30);
    EXPECT_GT(reversals, 100);
    EXPECT_GT(smallTargets, 20);
    EXPECT_GT(placed, 100);
    EXPECT_GT(spikes, 100);
    EXPECT_GT(chestnuts, 100);
    // No two-queue level in the first classic levels; the first level is gentle.
    for (int n = 1; n < 40; ++n) EXPECT_EQ(levels().at(ZMLevelFile::classicName(n)).level.targets.size(), 1u) << n;
    // Level 1 may hold chestnuts, but no other kind of obstacle.
    const auto& first = levels().at(ZMLevelFile::classicName(1)).level;
    EXPECT_TRUE(std::none_of(first.obstacles.begin(), first.obstacles.end(),
                             [](const auto& o) { return o.type != ZMLevelObstacle::chestnut; }));
}

// Reads the whole file as raw bytes, with no newline translation, so the comparison below is byte
// for byte.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the built levelgen with a fixed seed into a temporary folder. Every committed file must
// then match its generated twin exactly.
TEST(LevelFiles, LevelgenMakesExactlyTheCommittedFiles) {
    const std::string tool = std::string(ZM_BINARY_DIR) + "/tools/levelgen/levelgen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    zmtest::TempDir out;
    // The paths are single-quoted so that spaces in the build or temp path survive the shell. The
    // tool's stdout is discarded.
    const std::string command = "'" + tool + "' --out '" + out.path() + "' --seed 1 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : fs::directory_iterator(kLevelDir)) {
        const fs::path made = fs::path(out.path()) / entry.path().filename();
        ASSERT_TRUE(fs::exists(made)) << made;
        EXPECT_EQ(slurp(made), slurp(entry.path())) << entry.path().filename();
        ++compared;
    }
    // Checks 522 in both directions: every committed file was compared, and levelgen made no extra
    // files.
    EXPECT_EQ(compared, 522u);
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator())), 522u);
}

} // namespace
