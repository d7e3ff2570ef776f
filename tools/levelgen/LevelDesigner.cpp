#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMLevelFile.h"
#include "LevelCapacity.h"

namespace levelgen {

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return double(next() >> 11) * 0x1.0p-53; }

int Rng::range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

namespace {

using Step = ZMLevelRotationStep;
using Obstacle = ZMLevelObstacle;

// How the target turns.
enum class Motion { steady, pendulum, stopAndGo, speedUp, burst, wobble, chaos };

// Where the obstacles stand.
enum class Layout { scattered, crown, cluster, half };

// What a level is made of before it is laid out and checked.
struct Recipe {
    double difficulty = 0;  // 0 (first level) ... 1
    int knives = 6;
    int minKnives = 4;
    std::vector<double> queueAngles{270};
    int spikes = 0;
    int placedKnives = 0;
    int chestnuts = 0;
    double scale = 1;
    ZMMainCircleType type;
    std::vector<Step> rotation;
    Layout layout = Layout::scattered;
};

// Knives must fit with this much room to spare, so that a level never asks for pixel-exact
// timing.
constexpr double kSlack = 1.15;
// Obstacles stand at least this far apart on the rim, in degrees.
constexpr int kObstacleSpacing = 20;

double round3(double v) { return std::round(v * 1000) / 1000; }

// A step that turns angle degrees in the given seconds.
Step step(double angle, int direction, double seconds, int timing) {
    Step s;
    s.angle = std::round(angle);
    s.direction = direction;
    s.speed = std::max(0.05, round3(1.0 / std::max(seconds, 0.05)));
    s.timingMode = timing;
    return s;
}

// The rotation of a motion at omega degrees per second.
std::vector<Step> rotation(Motion motion, double omega, Rng& rng) {
    const int dir = rng.chance(0.5) ? 1 : -1;
    switch (motion) {
    case Motion::steady: return {step(360, dir, 360 / omega, Step::linear)};
    case Motion::pendulum: {
        double a = rng.range(110, 220), back = a - rng.range(20, 60);
        return {step(a, dir, 1.4 * a / omega, Step::easeInEaseOut), step(back, -dir, 1.4 * back / omega, Step::easeInEaseOut)};
    }
    case Motion::stopAndGo: {
        double a = rng.range(90, 180);
        return {step(a, dir, a / omega, Step::easeOut), step(rng.range(5, 15), dir, rng.range(0.35, 0.7), Step::linear)};
    }
    case Motion::speedUp: {
        double a = rng.range(150, 240), b = rng.range(300, 420);
        return {step(a, dir, 1.6 * a / omega, Step::easeInEaseOut), step(b, dir, 0.75 * b / omega, Step::linear)};
    }
    case Motion::burst: {
        double a = rng.range(240, 330), b = rng.range(60, 120);
        return {step(a, dir, a / omega, Step::linear), step(b, -dir, 0.6 * b / omega, Step::easeOut)};
    }
    case Motion::wobble: {
        double a = rng.range(60, 90), b = rng.range(25, 45);
        return {step(a, dir, a / omega, Step::easeInEaseOut), step(b, -dir, b / omega, Step::easeInEaseOut),
                step(a, dir, a / omega, Step::easeInEaseOut), step(b + 15, -dir, 1.2 * b / omega, Step::easeOut)};
    }
    case Motion::chaos: {
        std::vector<Step> steps;
        const int n = rng.range(3, 5);
        for (int i = 0; i < n; ++i) {
            double a = rng.range(45, 300), w = omega * rng.range(0.6, 1.6);
            steps.push_back(step(a, rng.chance(0.55) ? dir : -dir, a / w, rng.range(0, 2)));
        }
        return steps;
    }
    }
    return {};
}

// Turning speed in degrees per second at a difficulty.
double omegaFor(double d, Rng& rng) { return (80 + 170 * d) * rng.range(0.88, 1.12); }

// A motion fitting the difficulty: gentle ones first, all of them later.
Motion motionFor(double d, Rng& rng) {
    static const Motion order[] = {Motion::steady, Motion::pendulum, Motion::stopAndGo, Motion::speedUp,
                                   Motion::burst,  Motion::wobble,   Motion::chaos};
    const int available = d < 0.08 ? 2 : d < 0.25 ? 3 : d < 0.45 ? 5 : 7;
    return order[rng.range(0, available - 1)];
}

// Obstacle angles for the layout, at least kObstacleSpacing apart.
std::vector<int> anglesFor(Layout layout, int count, Rng& rng) {
    std::vector<int> angles;
    auto fits = [&](int a) {
        return std::all_of(angles.begin(), angles.end(), [&](int b) {
            int diff = std::abs(a - b) % 360;
            return std::min(diff, 360 - diff) >= kObstacleSpacing;
        });
    };
    const int start = rng.range(0, 359);
    switch (layout) {
    case Layout::crown:
        for (int i = 0; i < count; ++i) angles.push_back((start + i * 360 / std::max(count, 1)) % 360);
        return angles;
    case Layout::cluster:
        for (int i = 0; i < count; ++i) angles.push_back((start + i * (kObstacleSpacing + 2)) % 360);
        return angles;
    case Layout::half:
    case Layout::scattered:
        for (int tries = 0; int(angles.size()) < count && tries < 2000; ++tries) {
            int a = layout == Layout::half ? (start + rng.range(0, 160)) % 360 : rng.range(0, 359);
            if (fits(a)) angles.push_back(a);
        }
        return angles;
    }
    return angles;
}

// Places the obstacles and the queues of a recipe and checks that the knives fit; knives, then
// blockers, are taken away until they do.
Design build(const std::string& name, Recipe r, Rng& rng) {
    Design design{name, {}, 0};
    const levelcheck::Widths widths = levelcheck::Widths{}.scaled(kSlack);
    for (;;) {
        ZMLevel level;
        level.planetScale = r.scale;
        level.planetType = r.type;
        level.rotateArray = r.rotation;

        const int blockers = r.spikes + r.placedKnives;
        std::vector<int> angles = anglesFor(r.layout, blockers + r.chestnuts, rng);
        // Blockers take the layout's places; chestnuts the rest, or free places of their own.
        for (size_t i = 0; i < angles.size(); ++i) {
            Obstacle o;
            o.angle = angles[i];
            if (int(i) < blockers) {
                o.type = int(i) < r.placedKnives ? Obstacle::knife : Obstacle::spike;
                o.ratio = 100;
            } else {
                o.type = Obstacle::chestnut;
                static const double ratios[] = {100, 100, 75, 50, -1};
                o.ratio = ratios[rng.range(0, 4)];
            }
            level.obstacles.push_back(o);
        }
        const int queues = int(r.queueAngles.size());
        for (int q = 0; q < queues; ++q)
            level.targets.push_back({r.queueAngles[size_t(q)], r.knives / queues + (q < r.knives % queues ? 1 : 0)});

        if (levelcheck::checkCapacity(level, widths).clearable) {
            design.level = std::move(level);
            return design;
        }
        if (r.knives > r.minKnives) {
            --r.knives;
            ++design.knivesCut;
        } else if (r.spikes > 0) {
            --r.spikes;
        } else if (r.placedKnives > 0) {
            --r.placedKnives;
        } else {
            --r.knives;  // never reached for sane recipes: an empty target holds 16 knives
            ++design.knivesCut;
        }
    }
}

// Common parts of a recipe at difficulty d.
Recipe baseRecipe(double d, Rng& rng) {
    Recipe r;
    r.difficulty = d;
    r.knives = std::clamp(6 + int(std::lround(5 * d)) + rng.range(-1, 1), 5, 12);
    r.minKnives = std::max(4, r.knives - 3);
    const int blockers = std::clamp(int(std::lround(4.5 * d + (d > 0.05 ? rng.uniform() : 0))), 0, 5);
    r.spikes = d < 0.15 ? 0 : int(std::lround(blockers * rng.range(0.3, 0.8)));
    r.placedKnives = blockers - r.spikes;
    r.chestnuts = (d < 0.05 ? 1 : rng.range(0, 1)) + (rng.chance(0.35) ? 1 : 0);
    if (d > 0.3 && rng.chance(0.25))
        r.scale = round3(rng.range(0.85, 0.92));
    else if (d > 0.2 && rng.chance(0.15)) {
        r.scale = round3(rng.range(1.1, 1.2));
        r.knives += 1;
    }
    r.type = ZMMainCircleType(static_cast<ZMMainCircleType::Case>(rng.range(0, 2)));
    r.rotation = rotation(motionFor(d, rng), omegaFor(d, rng), rng);
    static const Layout layouts[] = {Layout::scattered, Layout::scattered, Layout::crown, Layout::cluster, Layout::half};
    r.layout = layouts[rng.range(0, 4)];
    return r;
}

// Two queues thrown by one tap, symmetric about the one below the target.
std::vector<double> twoQueues(Rng& rng) {
    const int spread = rng.range(2, 4) * 10;  // launch points stay on screen
    return {double(270 - spread), double(270 + spread)};
}

// Boss levels: a bigger face, more knives, a signature motion of several parts, armour of
// placed knives and a few chestnuts as the reward.
Recipe bossRecipe(double d, int bossIndex, ZMMainCircleType type, Rng& rng) {
    Recipe r = baseRecipe(d, rng);
    r.type = type;
    r.scale = round3(1.1 + 0.1 * rng.uniform());
    r.knives = std::clamp(r.knives + 2, 7, 14);
    r.minKnives = r.knives - 3;
    r.placedKnives = std::max(r.placedKnives, 1 + int(std::lround(2 * d)));
    r.chestnuts = 2 + (rng.chance(d) ? 1 : 0);
    r.layout = bossIndex % 2 ? Layout::crown : Layout::cluster;
    const double omega = omegaFor(d, rng) * 1.15;
    static const Motion signature[][2] = {
        {Motion::steady, Motion::burst},     {Motion::pendulum, Motion::speedUp}, {Motion::stopAndGo, Motion::burst},
        {Motion::speedUp, Motion::wobble},   {Motion::burst, Motion::pendulum},   {Motion::wobble, Motion::stopAndGo},
        {Motion::chaos, Motion::steady},
    };
    const auto& pair = signature[size_t(bossIndex) % 7];
    r.rotation = rotation(pair[0], omega, rng);
    auto second = rotation(pair[1], omega * 1.2, rng);
    r.rotation.insert(r.rotation.end(), second.begin(), second.end());
    return r;
}

uint64_t nameSeed(uint64_t seed, const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return seed * 0x9E3779B97F4A7C15ull ^ h;
}

// The twenty single bosses, in the order of the classic boss levels 5, 10, ... 100.
ZMMainCircleType classicBoss(int index) {
    return ZMMainCircleType(static_cast<ZMMainCircleType::Case>(index < 17 ? 3 + index : 30 + index - 17));
}

std::vector<Design> classicLevels(uint64_t seed) {
    std::vector<Design> designs;
    for (int n = 1; n <= ZMGameConstant::levelCount; ++n) {
        const std::string name = ZMLevelFile::classicName(n);
        Rng rng(nameSeed(seed, name));
        const double d = double(n - 1) / (ZMGameConstant::levelCount - 1);
        // Every file names the boss of its block of five: levels past the last file replay
        // drawn files, boss levels among them showing that face.
        const int bossIndex = std::min((n + 4) / 5, 20) - 1;
        Recipe r;
        if (n % 5 == 0) {
            r = bossRecipe(d, bossIndex, classicBoss(bossIndex), rng);
        } else {
            r = baseRecipe(d, rng);
            r.type = classicBoss(bossIndex);
            if (n >= 40 && rng.chance(0.12 + 0.25 * d)) {
                r.queueAngles = twoQueues(rng);
                r.knives += 2;
                r.minKnives = r.knives - 3;
            }
        }
        if (n == 1) {  // the first level teaches the throw: one slow turn, one chestnut
            r.knives = 6;
            r.spikes = r.placedKnives = 0;
            r.chestnuts = 1;
            r.rotation = {step(360, 1, 4.5, Step::linear)};
        }
        designs.push_back(build(name, r, rng));
    }
    return designs;
}

// The pools: band b (levels 10b+1 ... 10b+10) is one theme, and a challenge never draws two
// stages from the same band, so its stages always differ in kind. Within a band difficulty
// rises slightly with the level.
std::vector<Design> poolLevels(uint64_t seed, bool hard) {
    std::vector<Design> designs;
    for (int k = 1; k <= ZMChallengeMode::poolLevelCount; ++k) {
        const std::string name = ZMLevelFile::challengePoolName(hard ? "_Hard" : "_Easy", k);
        Rng rng(nameSeed(seed, name));
        const int band = (k - 1) / 10, variant = (k - 1) % 10;
        const double d = hard ? 0.5 + 0.45 * variant / 9.0 : 0.1 + 0.35 * variant / 9.0;
        Recipe r = baseRecipe(d, rng);
        const double omega = omegaFor(d, rng);
        switch (band) {
        case 0: r.rotation = rotation(Motion::steady, omega * 1.1, rng); break;
        case 1: r.rotation = rotation(Motion::pendulum, omega, rng); break;
        case 2: r.rotation = rotation(Motion::stopAndGo, omega, rng); break;
        case 3: r.rotation = rotation(Motion::speedUp, omega, rng); break;
        case 4: r.chestnuts = 3 + rng.range(0, 1); r.layout = Layout::crown; break;  // chestnut ring
        case 5: r.spikes = 3 + (hard ? 1 : 0); r.layout = Layout::crown; break;   // spike crown
        case 6: r.placedKnives = 3 + (hard ? 1 : 0); r.spikes = 0; r.layout = Layout::cluster; break;
        case 7: r.scale = round3(rng.range(0.8, 0.86)); r.knives = std::max(5, r.knives - 1); break;
        case 8: r.scale = round3(rng.range(1.15, 1.25)); r.knives += 2; break;
        case 9: r.queueAngles = twoQueues(rng); r.knives += 2; break;
        case 10: r.rotation = rotation(Motion::burst, omega, rng); break;
        case 11: r.rotation = rotation(Motion::wobble, omega, rng); break;
        case 12: r.rotation = rotation(Motion::steady, omega * 1.35, rng); break;
        case 13: r.rotation = rotation(Motion::chaos, omega, rng); break;
        case 14: r.spikes += 1; r.layout = Layout::half; break;
        default: r.queueAngles = twoQueues(rng); r.rotation = rotation(Motion::pendulum, omega, rng); break;
        }
        r.minKnives = std::max(4, r.knives - 3);
        designs.push_back(build(name, r, rng));
    }
    return designs;
}

// Boss files of a package: difficulty rises with the challenge, and each series of ten faces
// keeps its signature.
std::vector<Design> bossLevels(uint64_t seed, const ZMChallengePackage& package, int firstType,
                               const std::vector<int>& typeRuns, double start) {
    std::vector<Design> designs;
    for (int g = 1; g <= package.challengeCount; ++g) {
        const std::string name = ZMLevelFile::challengeBossName(package.name, g);
        Rng rng(nameSeed(seed, name));
        const double d = start + (1 - start) * (g - 1) / double(std::max(package.challengeCount - 1, 1));
        // Type raw values: consecutive runs starting at firstType, jumping to the next run start.
        int raw = firstType + g - 1;
        for (size_t i = 0; i + 1 < typeRuns.size(); i += 2)
            if (g > typeRuns[i]) raw = typeRuns[i + 1] + g - typeRuns[i] - 1;
        const int series = (g - 1) / 10;
        Recipe r = bossRecipe(d, series, ZMMainCircleType(static_cast<ZMMainCircleType::Case>(raw)), rng);
        if (g > 30 && rng.chance(0.3)) {
            r.queueAngles = twoQueues(rng);
            r.knives += 1;
        }
        designs.push_back(build(name, r, rng));
    }
    return designs;
}

} // namespace

std::vector<Design> designAll(uint64_t seed) {
    std::vector<Design> all = classicLevels(seed);
    const auto& packages = ZMChallengeMode::packages();
    // Jungle faces are raw 73...122 in order; Ancient faces 20...29, then 33...72.
    for (auto&& d : bossLevels(seed, *packages[0], 73, {}, 0.2)) all.push_back(std::move(d));
    for (auto&& d : bossLevels(seed, *packages[1], 20, {10, 33}, 0.25)) all.push_back(std::move(d));
    for (auto&& d : poolLevels(seed, false)) all.push_back(std::move(d));
    for (auto&& d : poolLevels(seed, true)) all.push_back(std::move(d));
    return all;
}

} // namespace levelgen
