/*
 * Resolves a particle name to a bundle resource, reads and checks its JSON into ParticleSettings,
 * and keeps the result per path along with the file's modification time, so loads of an unchanged
 * file share one immutable settings object. load goes through stem, the bundle lookup, the cache,
 * the text read and then parse. parse gathers every fault in one Problems list and reports them
 * together before giving up, so a bad file shows all its faults at once. The cache map and its
 * mutex are function statics shared by every caller; the lock is held only for the lookup and the
 * store, never while reading or parsing.
 */
#include "Platform/SpriteKit/ParticleFile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/JsonFields.h"

namespace sk {

namespace {

// Angle members are in degrees in the file: 90 * pi / 180 gives pi / 2.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// A bad entry is reported and skipped, and the rest are still read. Times are clamped into 0...1,
// so 1.5 becomes 1.
void readSequence(const detail::Json& array, detail::Problems& problems, std::vector<ColorKeyframe>& out) {
    for (size_t i = 0; i < array.size(); ++i) {
        std::string where = "particleColorSequence[" + std::to_string(i) + "]";
        if (!array[i].is_object()) {
            problems.add(where, "expected an object with \"time\" and \"color\"");
            continue;
        }
        detail::Fields key(array[i], problems, where);
        auto time = key.number("time");
        auto color = key.color("color");
        key.rejectUnknown();
        // A missing key adds its own problem. If either value is unusable, the keyframe is
        // dropped.
        if (!key.has("time") || !key.has("color")) problems.add(where, "needs \"time\" and \"color\"");
        if (!time || !color) continue;
        out.push_back({std::clamp(*time, 0.0, 1.0), *color});
    }
    // stable_sort keeps keyframes with equal times in file order.
    std::stable_sort(out.begin(), out.end(), [](const ColorKeyframe& a, const ColorKeyframe& b) { return a.time < b.time; });
}

} // namespace

// At most one suffix is dropped, so "a.json.sks" gives "a.json". A name that is exactly ".sks"
// stays as it is, because it must be longer than the suffix.
std::string ParticleFile::stem(std::string_view name) {
    for (std::string_view ext : {".sks", ".json"})
        if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
            name.remove_suffix(ext.size());
            break;
        }
    return std::string(name);
}

std::shared_ptr<const ParticleSettings> ParticleFile::load(const std::string& name) {
    std::string s = stem(name);
    // An empty stem, or one holding '/', gets no path and ends as "not found" below.
    auto path = s.empty() || s.find('/') != std::string::npos ? std::nullopt
                                                              : fnd::Bundle::main().pathForResource(s, "json", "Particles");
    // Files read before, unchanged since, by path.
    struct Parsed {
        std::filesystem::file_time_type modified;
        std::shared_ptr<const ParticleSettings> settings;
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, Parsed> parsed;
    std::error_code ec;
    // If the time can't be read, ec is set: the cache is neither consulted nor filled, but the
    // file is still read.
    auto modified = path ? std::filesystem::last_write_time(*path, ec) : std::filesystem::file_time_type();
    if (path && !ec) {
        std::lock_guard lock(mutex);
        // An entry is reused only when its stored time equals the file's current one. A changed
        // file is parsed again and its new settings replace the entry below.
        if (auto it = parsed.find(*path); it != parsed.end() && it->second.modified == modified) return it->second.settings;
    }
    auto text = path ? fnd::Files::readText(*path) : std::nullopt;
    if (!text) {
        fnd::consoleLog("Particle file not found: " + name);
        return nullptr;
    }
    auto settings = parse(*text, "Particles/" + s + ".json");
    if (!settings) {
        fnd::consoleLog("Particle file not loaded: " + name);
        return nullptr;
    }
    auto shared = std::make_shared<const ParticleSettings>(std::move(*settings));
    // path is always set here, because a null path gave no text and returned above.
    if (!ec) {
        std::lock_guard lock(mutex);
        parsed[*path] = {modified, shared};
    }
    return shared;
}

std::optional<ParticleSettings> ParticleFile::parse(const std::string& text, const std::string& file) {
    detail::Problems problems(file);
    auto json = detail::parseJson(text, problems);
    // JSON that parses but is not an object is rejected before any member is read.
    if (json && !json->is_object()) problems.add("", "a particle file is one JSON object, not " + detail::describe(*json));
    if (!problems.empty()) {
        problems.report();
        return std::nullopt;
    }
    detail::Fields f(*json, problems, "");
    ParticleSettings s;
    // unit scales the value as read. "emissionAngle": 45 becomes 45 * kRadiansPerDegree, about
    // 0.785. An absent member keeps the default from ParticleSettings.
    auto number = [&](const char* key, double& out, double unit = 1) {
        if (auto v = f.number(key)) out = *v * unit;
    };
    auto positive = [&](const char* key, double& out) {
        if (auto v = f.nonNegative(key)) out = *v;
    };
    if (auto v = f.string("particleTexture")) s.particleTextureName = *v;
    if (auto v = f.size("particleSize")) s.particleSize = *v;
    positive("particleBirthRate", s.particleBirthRate);
    if (auto v = f.integer("numParticlesToEmit")) {
        // An out-of-range count is reported, and the default 0 (emit forever) is kept.
        if (*v < 0 || *v > 1000000) f.fail("field 'numParticlesToEmit' must be 0 to 1000000");
        else s.numParticlesToEmit = int(*v);
    }
    positive("particleLifetime", s.particleLifetime);
    positive("particleLifetimeRange", s.particleLifetimeRange);
    if (auto v = f.point("particlePositionRange")) s.particlePositionRange = *v;
    number("emissionAngle", s.emissionAngle, kRadiansPerDegree);
    number("emissionAngleRange", s.emissionAngleRange, kRadiansPerDegree);
    number("particleSpeed", s.particleSpeed);
    number("particleSpeedRange", s.particleSpeedRange);
    number("xAcceleration", s.xAcceleration);
    number("yAcceleration", s.yAcceleration);
    number("particleAlpha", s.particleAlpha);
    number("particleAlphaRange", s.particleAlphaRange);
    number("particleAlphaSpeed", s.particleAlphaSpeed);
    number("particleScale", s.particleScale);
    number("particleScaleRange", s.particleScaleRange);
    number("particleScaleSpeed", s.particleScaleSpeed);
    number("particleRotation", s.particleRotation, kRadiansPerDegree);
    number("particleRotationRange", s.particleRotationRange, kRadiansPerDegree);
    number("particleRotationSpeed", s.particleRotationSpeed, kRadiansPerDegree);
    if (auto v = f.color("particleColor")) s.particleColor = *v;
    // The keyframes' own faults go into the same problems list, so they also make parse fail.
    if (auto v = f.array("particleColorSequence")) readSequence(*v, problems, s.particleColorSequence);
    number("particleColorBlendFactor", s.particleColorBlendFactor);
    number("particleColorBlendFactorRange", s.particleColorBlendFactorRange);
    number("particleColorBlendFactorSpeed", s.particleColorBlendFactorSpeed);
    if (auto v = f.choice<BlendMode>("particleBlendMode", {{"alpha", BlendMode::Alpha},
                                                           {"add", BlendMode::Add},
                                                           {"multiply", BlendMode::Multiply},
                                                           {"screen", BlendMode::Screen},
                                                           {"replace", BlendMode::Replace}}))
        s.particleBlendMode = *v;
    number("particleZPosition", s.particleZPosition);
    // Runs after every read above. Any problem from them or from here makes parse return nullopt
    // below.
    f.rejectUnknown();
    if (!problems.empty()) {
        problems.report();
        return std::nullopt;
    }
    return s;
}

} // namespace sk
