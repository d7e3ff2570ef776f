#pragma once
// Whether a level can be cleared: every queued knife must find a place on the rim where its
// blade passes clear of the handles of the knives already stuck, of the knives placed by the
// level and of the spikes. Chestnuts break and do not block. Knives thrown by one tap land at
// the same moment, so the knives of several queues land at the queues' angle differences.
//
// The check places the throws one tap at a time, each at the first free turn of the target
// (first fit over several starting turns). Placing them all proves the level clearable for a
// player whose timing is good enough.
#include <algorithm>
#include <cmath>
#include <vector>

#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMLevel.h"

namespace levelcheck {

// How far the outlines reach sideways from the knife's axis, in points: a thrown blade and a
// stuck handle touch when their axes stand closer than bladeHalf + mainHalf.
struct Widths {
    double bladeHalf = 23;        // any knife's blade outline
    double mainHalf = 26;         // any knife's main outline
    double placedKnifeHalf = 17;  // main outline of the default knife, which placed knives use
    double spikeHalf = 16;        // spike outline, x 3...35 about its middle

    Widths scaled(double factor) const {
        return {bladeHalf * factor, mainHalf * factor, placedKnifeHalf * factor, spikeHalf * factor};
    }
};

struct Capacity {
    bool clearable = false;
    int knivesPlaced = 0;
    int knivesQueued = 0;
};

// Smallest angle in degrees between two points of a circle of radius r whose chord is w.
inline double clearanceDegrees(double w, double r) {
    if (r <= 0 || w >= 2 * r) return 360;
    return 2 * std::asin(w / (2 * r)) * 180 / M_PI;
}

inline double angularDistance(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

inline Capacity checkCapacity(const ZMLevel& level, const Widths& w = {}, double stepDegrees = 0.5) {
    struct Blocker {
        double angle, clearance;
    };
    // Handles begin where the blade ends: on the rim, pushed out by plus_orbit_radius. Their
    // widest part lies further out, so measuring there is on the safe side.
    const double r = level.extraCircleDistance() - ZMGameConstant::orbitInset;
    const double knifeClearance = clearanceDegrees(w.bladeHalf + w.mainHalf, r);
    std::vector<Blocker> fixed;
    for (const auto& o : level.obstacles) {
        if (o.type == ZMLevelObstacle::knife) fixed.push_back({o.angle, clearanceDegrees(w.bladeHalf + w.placedKnifeHalf, r)});
        if (o.type == ZMLevelObstacle::spike) fixed.push_back({o.angle, clearanceDegrees(w.bladeHalf + w.spikeHalf, r)});
    }

    Capacity result;
    result.knivesQueued = level.allKnifeCount();
    const int steps = int(std::lround(360 / stepDegrees));
    const int starts = 24;
    for (int start = 0; start < starts && !result.clearable; ++start) {
        std::vector<int> left;
        for (const auto& t : level.targets) left.push_back(t.count);
        std::vector<double> stuck;
        bool ok = true;
        while (ok) {
            std::vector<double> tap;
            for (size_t q = 0; q < left.size(); ++q)
                if (left[q] > 0) tap.push_back(level.targets[q].angle);
            if (tap.empty()) break;
            ok = false;
            for (int i = 0; i < steps && !ok; ++i) {
                const double turn = (start * 360.0 / starts) + i * stepDegrees;
                std::vector<double> landed;
                bool free = true;
                for (double a : tap) {
                    const double p = std::fmod(std::fmod(a - turn, 360.0) + 360.0, 360.0);
                    for (const auto& b : fixed) free = free && angularDistance(p, b.angle) >= b.clearance;
                    for (double s : stuck) free = free && angularDistance(p, s) >= knifeClearance;
                    for (double s : landed) free = free && angularDistance(p, s) >= knifeClearance;
                    if (!free) break;
                    landed.push_back(p);
                }
                if (!free) continue;
                stuck.insert(stuck.end(), landed.begin(), landed.end());
                for (auto& n : left)
                    if (n > 0) --n;
                ok = true;
            }
        }
        result.knivesPlaced = std::max(result.knivesPlaced, int(stuck.size()));
        result.clearable = ok;
    }
    return result;
}

} // namespace levelcheck
