/*
 * Turns a bundled level file into a ZMLevel in two stages. parseFile reads the file within
 * maxFileBytes and parses its JSON, keeping only the first maxObstacleCount "obstacles". read then
 * checks each field of the top-level object, skipping bad entries or keeping ZMLevel's defaults
 * and counting each in rejectedValues, so a malformed file yields a level or none, never an error.
 * load joins the two stages, adds the obstacles dropped during parsing to the counts, and logs one
 * console line for each kind of truncation. The name builders form the resource names, and
 * bundledNames lists them all in classic, boss, pool order.
 */
#include "GameItem/ZMLevelFile.h"

#include <cmath>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"

namespace {

// A JSON number of magnitude up to ZMLevelFile::maxMagnitude. Booleans are not numbers here.
std::optional<double> number(const fnd::Value& v) {
    // Integers are widened to double first, so both JSON number kinds pass the same finite and
    // magnitude test.
    std::optional<double> d;
    if (v.isInteger()) d = double(*v.asInt());
    if (v.isDouble()) d = *v.asDouble();
    if (d && std::isfinite(*d) && std::fabs(*d) <= ZMLevelFile::maxMagnitude) return d;
    return std::nullopt;
}

// A JSON number without fractional part that fits an Int.
std::optional<int> wholeNumber(const fnd::Value& v) {
    auto d = number(v);
    // Keeps only exact integers in Int range; e.g. 3.0 gives 3, while 3.5 gives none, and so does
    // 2e6, already refused by number for exceeding maxMagnitude.
    if (!d || std::trunc(*d) != *d || *d < -2147483648.0 || *d > 2147483647.0) return std::nullopt;
    return int(*d);
}

const fnd::Value& member(const fnd::Dictionary& object, const char* key) {
    // A missing key yields this static default by reference, so lookups need no presence test;
    // has() is used where an absent field must differ from a bad one.
    static const fnd::Value none;
    auto it = object.find(key);
    return it == object.end() ? none : it->second;
}

bool has(const fnd::Dictionary& object, const char* key) { return object.count(key) != 0; }

} // namespace

std::optional<std::vector<fnd::DictionaryRef>> ZMLevelFile::arrayOfObjects(const fnd::Value& v) {
    if (!v.isArray()) return std::nullopt;
    std::vector<fnd::DictionaryRef> objects;
    for (const auto& element : *v.asArray()) {
        // A single non-object element refuses the whole array rather than being skipped.
        if (!element.isDictionary()) return std::nullopt;
        objects.push_back(element.asDictionary());
    }
    return objects;
}

ZMLevelFile::Parsed ZMLevelFile::parseFile(const std::string& path) {
    Parsed parsed;
    // On a failed read, value stays empty and readError is set, so callers tell a read failure
    // from a format failure by which error string is non-empty.
    auto text = fnd::Files::readText(path, &parsed.readError, maxFileBytes);
    if (!text) return parsed;
    // The cap makes the parser keep the first maxObstacleCount elements of "obstacles" and count
    // the rest in cap.dropped.
    fnd::Json::MemberCap cap{"obstacles", size_t(maxObstacleCount)};
    parsed.value = fnd::Json::parse(*text, &parsed.formatError, cap);
    parsed.droppedObstacles = int(cap.dropped);
    return parsed;
}

std::string ZMLevelFile::droppedObstaclesLine(const std::string& name) {
    return "Level file '" + name + "' has more than " + std::to_string(maxObstacleCount) + " obstacles; kept the first " +
           std::to_string(maxObstacleCount);
}

namespace {

// loadBundledJSON, with the obstacles dropped while parsing counted in `dropped`.
std::optional<fnd::Dictionary> loadBundled(const std::string& name, int& dropped) {
    auto path = fnd::Bundle::main().pathForResource(name, "json", ZMLevelFile::directory);
    // No resource path means the file is missing: an empty dictionary with no log line, which load
    // turns into none.
    if (!path) return fnd::Dictionary{};
    auto parsed = ZMLevelFile::parseFile(*path);
    // Set before the error checks, so the count is passed back even when none is returned.
    dropped = parsed.droppedObstacles;
    if (!parsed.readError.empty()) {
        fnd::consoleLog("Could not load level file: " + name + ", error: " + parsed.readError);
        return std::nullopt;
    }
    if (!parsed.value) {
        fnd::consoleLog("Level file '" + name + "' is not valid JSON: " + parsed.formatError);
        return std::nullopt;
    }
    if (!parsed.value->isDictionary()) {
        fnd::consoleLog("Level file '" + name + "' is not valid JSON: the top level is not an object");
        return std::nullopt;
    }
    return *parsed.value->asDictionary();
}

} // namespace

std::optional<fnd::Dictionary> loadBundledJSON(const std::string& name) {
    int dropped = 0;
    return loadBundled(name, dropped);
}

std::optional<ZMLevel> ZMLevelFile::read(const fnd::Dictionary& object) {
    auto obstacles = arrayOfObjects(member(object, "obstacles"));
    auto targets = arrayOfObjects(member(object, "targets"));
    // Only these two arrays are required; every other field is optional.
    if (!obstacles || !targets) return std::nullopt;

    ZMLevel level;
    auto reject = [&level] { ++level.rejectedValues; };

    // An absent field keeps the default uncounted, while a present but bad one keeps the default
    // and is counted.
    if (has(object, "planet_scale")) {
        auto scale = number(member(object, "planet_scale"));
        // The scale must lie in (0, maxPlanetScale]; e.g. 0 or 12 is rejected and the default
        // stays.
        if (scale && *scale > 0 && *scale <= ZMLevelFile::maxPlanetScale)
            level.planetScale = *scale;
        else
            reject();
    }
    if (has(object, "planet_type")) {
        auto raw = wholeNumber(member(object, "planet_type"));
        // wholeNumber runs first so a value like 3.5 never reaches initRawValue; a whole number
        // outside the enum also gives none.
        auto type = raw ? ZMMainCircleType::initRawValue(*raw) : std::nullopt;
        if (type)
            level.planetType = *type;
        else
            reject();
    }
    if (has(object, "plus_orbit_radius")) {
        if (auto plus = number(member(object, "plus_orbit_radius")))
            level.plusOrbitRadius = *plus;
        else
            reject();
    }
    if (has(object, "speed")) {
        auto speed = number(member(object, "speed"));
        // Zero is refused; a negative speed is accepted.
        if (speed && *speed != 0)
            level.speed = *speed;
        else
            reject();
    }
    if (has(object, "rotate_array")) {
        if (auto steps = arrayOfObjects(member(object, "rotate_array"))) {
            for (const auto& step : *steps) {
                auto angle = number(member(*step, "angle"));
                auto direction = number(member(*step, "direction"));
                auto speed = number(member(*step, "speed"));
                auto timing = wholeNumber(member(*step, "timingMode"));
                // A step is kept only when all four fields are valid: direction exactly 1 or -1,
                // speed above 0, timingMode 0, 1 or 2. A bad step is skipped and the others are
                // kept.
                if (!angle || !direction || (*direction != 1 && *direction != -1) || !speed || !(*speed > 0) ||
                    !timing || *timing < 0 || *timing > 2) {
                    reject();
                    continue;
                }
                level.rotateArray.push_back({*angle, int(*direction), *speed, *timing});
            }
        } else {
            // A present "rotate_array" that is not an array of objects counts once and leaves
            // rotateArray empty.
            reject();
        }
    }
    for (const auto& entry : *obstacles) {
        // This also bounds obstacles when the object did not come from parseFile; past the cap,
        // every entry, good or bad, counts as dropped.
        if (int(level.obstacles.size()) == maxObstacleCount) {
            ++level.droppedObstacles;
            reject();
            continue;
        }
        auto angle = number(member(*entry, "angle"));
        auto type = wholeNumber(member(*entry, "type"));
        auto ratio = number(member(*entry, "ratio"));
        if (!angle || !type || *type < ZMLevelObstacle::knife || *type > ZMLevelObstacle::spike || !ratio) {
            reject();
            continue;
        }
        ZMLevelObstacle obstacle;
        obstacle.angle = *angle;
        obstacle.type = *type;
        obstacle.ratio = *ratio;
        // These four fields are optional: a missing or bad one becomes 0 without being counted.
        obstacle.state = wholeNumber(member(*entry, "state")).value_or(0);
        obstacle.timeUp = number(member(*entry, "timeUp")).value_or(0);
        obstacle.timeDown = number(member(*entry, "timeDown")).value_or(0);
        obstacle.delay = number(member(*entry, "delay")).value_or(0);
        level.obstacles.push_back(obstacle);
    }
    int knives = 0;
    for (const auto& entry : *targets) {
        auto angle = number(member(*entry, "angle"));
        auto count = wholeNumber(member(*entry, "count"));
        // A negative count is rejected; a zero count is kept.
        if (!angle || !count || *count < 0) {
            reject();
            continue;
        }
        // Compared as count > max - knives so that knives + count cannot overflow. E.g. with 95
        // knives kept, a queue of 10 is skipped, yet a later queue of 5 still fits and is kept.
        if (*count > maxKnifeCount - knives) {
            ++level.droppedKnives;
            reject();
            continue;
        }
        knives += *count;
        level.targets.push_back({*angle, *count});
    }
    return level;
}

std::optional<ZMLevel> ZMLevelFile::load(const std::string& name) {
    int dropped = 0;
    auto object = loadBundled(name, dropped);
    // An empty object covers both a missing file and a file holding just {}.
    if (!object || object->empty()) return std::nullopt;
    auto level = read(*object);
    if (level) {
        // Parse-time drops are added to both counters, so the log line and rejectedValues include
        // them.
        level->droppedObstacles += dropped;
        level->rejectedValues += dropped;
    }
    if (level && level->droppedObstacles > 0) fnd::consoleLog(droppedObstaclesLine(name));
    if (level && level->droppedKnives > 0)
        fnd::consoleLog("Level file '" + name + "' has more than " + std::to_string(maxKnifeCount) +
                        " knives; kept the queues within the first " + std::to_string(maxKnifeCount));
    return level;
}

std::string ZMLevelFile::classicName(int number) { return "ZMELevel_" + std::to_string(number); }

std::string ZMLevelFile::challengeBossName(const std::string& packageName, int challenge) {
    return "ZMELevel_Challenge_" + packageName + "_" + std::to_string(challenge);
}

std::string ZMLevelFile::challengePoolName(const std::string& poolSuffix, int level) {
    return "ZMELevel_Challenge" + poolSuffix + "_" + std::to_string(level);
}

std::vector<std::string> ZMLevelFile::bundledNames() {
    std::vector<std::string> names;
    // Order: classic levels, then each package's boss levels, then the easy and hard pools.
    for (int n = 1; n <= ZMGameConstant::levelCount; ++n) names.push_back(classicName(n));
    for (const auto& package : ZMChallengeMode::packages())
        for (int g = 1; g <= package->challengeCount; ++g) names.push_back(challengeBossName(package->name, g));
    for (const char* pool : {"_Easy", "_Hard"})
        for (int k = 1; k <= ZMChallengeMode::poolLevelCount; ++k) names.push_back(challengePoolName(pool, k));
    return names;
}
