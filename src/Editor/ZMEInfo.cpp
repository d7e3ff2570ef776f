/*
 * Holds and persists the editor's shared level model. loadLevel resets the content, then fills it
 * from the level's JSON file key by key. levelDictionary turns the content back into a level-file
 * object. saveLevel writes that object, by exclusive creation for a new level or by replacing an
 * existing readable file. The helpers take a value only when the JSON has the right kind, so a
 * missing or mistyped key leaves the default in place. Every operation uses the file named from
 * `level`.
 */
#include "Editor/ZMEInfo.h"

#include <climits>
#include <cmath>

#include "Editor/ZMEJson.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"

namespace {

// A JSON number (booleans are not numbers here).
std::optional<double> number(const fnd::Value& v) {
    // Both JSON integers and JSON doubles come back as a double; any other kind gives none.
    if (v.isInteger()) return double(*v.asInt());
    if (v.isDouble()) return *v.asDouble();
    return std::nullopt;
}

// A JSON number with a whole value that fits an Int (3 and 3.0, not 3.5).
std::optional<int> integer(const fnd::Value& v) {
    auto d = number(v);
    // The checks run on the double. 3.0 gives 3; 3.5, NaN, infinity and 1e10 give none. The range
    // test keeps the int conversion defined.
    if (!d || !std::isfinite(*d) || std::trunc(*d) != *d || *d < INT_MIN || *d > INT_MAX) return std::nullopt;
    return int(*d);
}

// Each take overload assigns only when a value is present, so an absent or mistyped key keeps what
// the field already holds.
void take(std::optional<double> from, double& into) {
    if (from) into = *from;
}
void take(std::optional<double> from, std::optional<double>& into) {
    if (from) into = *from;
}
void take(std::optional<int> from, int& into) {
    if (from) into = *from;
}

// JSON has no infinities: a value the writer cannot write is written as its default.
fnd::Value finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

ZMEInfo& ZMEInfo::shared() {
    static ZMEInfo model;
    return model;
}

ZMEInfo::ZMEInfo() = default;

std::string ZMEInfo::fileName(int level) { return "ZMELevel_" + std::to_string(level); }

void ZMEInfo::resetToDefaults() {
    // Assigning a fresh model would set `level` back to 1, so it is saved and restored.
    // createsFile goes back to false with the rest.
    const int keep = level;
    *this = ZMEInfo();
    level = keep;
}

ZMELoadResult ZMEInfo::loadLevel() {
    // The reset comes first so keys missing from the file show defaults and the arrays start empty
    // rather than appending to the previous level.
    resetToDefaults();
    auto path = ZMEJson::filePath(fileName(level));
    if (!path) return ZMELoadResult::missing;
    // Existence is checked before reading because a failed read looks the same for a missing file
    // and a broken one. This check tells missing from unreadable.
    const bool present = fnd::Files::exists(*path);
    auto read = ZMEJson::readJSONFile(fileName(level));
    if (!read || !read->isDictionary()) {
        if (!present) return ZMELoadResult::missing;
        // A failed read was already logged by readJSONFile, so a line is added only for a file
        // that parsed to something other than an object.
        if (read) fnd::consoleLog("The level file “" + fileName(level) + ".json” is not a JSON object.");
        return ZMELoadResult::unreadable;
    }
    const fnd::Value& file = *read;

    // Every entry with both a number angle and an integer count overwrites the pair. The last
    // complete entry wins, and entries missing either are skipped.
    if (auto targets = ZMLevelFile::arrayOfObjects(file["targets"])) {
        for (const auto& entry : *targets) {
            const fnd::Value e(entry);
            auto angle = number(e["angle"]);
            auto count = integer(e["count"]);
            if (angle && count) {
                targetAngle = *angle;
                targetCount = *count;
            }
        }
    }
    take(number(file["planet_scale"]), planetScale);
    // A planet type is taken only when the integer maps to a known type; otherwise the default
    // stays.
    if (auto raw = integer(file["planet_type"]))
        if (auto type = ZMMainCircleType::initRawValue(*raw)) planetType = *type;

    if (auto obstacles = ZMLevelFile::arrayOfObjects(file["obstacles"])) {
        for (const auto& entry : *obstacles) {
            const fnd::Value e(entry);
            // Each entry starts from the record's defaults. An entry with no usable key still adds
            // an obstacle, so the count always matches the file.
            auto obstacle = std::make_shared<ZMEObstacle>();
            take(integer(e["type"]), obstacle->type);
            take(number(e["angle"]), obstacle->angle);
            take(integer(e["state"]), obstacle->state);
            take(number(e["timeUp"]), obstacle->timeUp);
            take(number(e["timeDown"]), obstacle->timeDown);
            take(number(e["delay"]), obstacle->delay);
            take(number(e["ratio"]), obstacle->ratio);
            obstacleArr.push_back(std::move(obstacle));
        }
    }
    if (auto steps = ZMLevelFile::arrayOfObjects(file["rotate_array"])) {
        for (const auto& entry : *steps) {
            const fnd::Value e(entry);
            // As with obstacles, every object in the array adds a step, with defaults for whatever
            // it lacks.
            auto step = std::make_shared<ZMERotate>();
            take(number(e["angle"]), step->angle);
            take(number(e["direction"]), step->direction);
            take(number(e["speed"]), step->speed);
            take(integer(e["timingMode"]), step->timingMode);
            rotateArr.push_back(std::move(step));
        }
    }
    return ZMELoadResult::loaded;
}

ZMESaveResult ZMEInfo::saveLevel() {
    const std::string name = fileName(level);
    auto path = ZMEJson::filePath(name);
    if (!path) return ZMESaveResult::noDocuments;
    // Only a successful creation clears the flag. Taken or Failed leave it set, so the next save
    // tries creation again rather than replacing.
    if (createsFile) {
        switch (ZMEJson::createJSONFile(name, levelDictionary())) {
            case fnd::Files::Creation::Created: createsFile = false; return ZMESaveResult::saved;
            case fnd::Files::Creation::Taken: return ZMESaveResult::fileTaken;
            case fnd::Files::Creation::Failed: return ZMESaveResult::writeFailed;
        }
    }
    // A missing file is simply written. An existing one must parse to an object first, so a file
    // the editor cannot load is never overwritten.
    if (fnd::Files::exists(*path)) {
        std::string why;
        auto existing = ZMEJson::readJSONFile(name, why);
        if (!existing || !existing->isDictionary()) {
            // A file whose top level is an array reads without a reason, so one is supplied for
            // the console line.
            if (existing) why = "the top level is not an object";
            fnd::consoleLog("The level file “" + name + ".json” cannot be read by the editor (" + why +
                            "); it is left as it is.");
            return ZMESaveResult::unreadableFile;
        }
    }
    return ZMEJson::writeJSONFile(name, levelDictionary()) ? ZMESaveResult::saved : ZMESaveResult::writeFailed;
}

fnd::Dictionary ZMEInfo::levelDictionary() const {
    // A default model supplies the fallback for non-finite level values. Integer fields are
    // written as they are.
    const ZMEInfo defaults;
    fnd::Array obstacles;
    for (const auto& o : obstacleArr) {
        // Unset optionals and non-finite numbers become 0, or 100 for ratio. For example, timeUp
        // NaN is written 0 and an unset ratio is written 100.
        const ZMEObstacle d;
        obstacles.push_back(fnd::Dictionary{
            {"type", o->type},
            {"angle", finiteOr(o->angle, d.angle)},
            {"state", o->state},
            {"timeUp", finiteOr(o->timeUp.value_or(0.0), 0.0)},
            {"timeDown", finiteOr(o->timeDown.value_or(0.0), 0.0)},
            {"delay", finiteOr(o->delay.value_or(0.0), 0.0)},
            {"ratio", finiteOr(o->ratio.value_or(100.0), 100.0)},
        });
    }
    fnd::Array steps;
    for (const auto& s : rotateArr) {
        const ZMERotate d;
        steps.push_back(fnd::Dictionary{
            {"angle", finiteOr(s->angle, d.angle)},
            {"direction", finiteOr(s->direction, d.direction)},
            {"speed", finiteOr(s->speed, d.speed)},
            {"timingMode", s->timingMode},
        });
    }
    // targets always holds exactly one entry, built from the single angle and count pair.
    return {
        {"targets", fnd::Array{fnd::Dictionary{{"angle", finiteOr(targetAngle, defaults.targetAngle)},
                                               {"count", targetCount}}}},
        {"obstacles", std::move(obstacles)},
        {"rotate_array", std::move(steps)},
        {"planet_scale", finiteOr(planetScale, defaults.planetScale)},
        {"planet_type", planetType.rawValue()},
    };
}
