#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "GameItem/ZMMainCircleType.h"
#include "Platform/Foundation/Value.h"

// One knife queue of a level: launch direction from the target's centre in degrees,
// counter-clockwise from +x (270 is straight below), and the number of knives.
struct ZMLevelTarget {
    double angle = 270;
    int count = 0;
    bool operator==(const ZMLevelTarget&) const = default;
};

// One obstacle on the target's rim.
struct ZMLevelObstacle {
    enum Type : int { knife = 1, chestnut = 2, spike = 3 };

    double angle = 0;  // degrees on the rim, as for targets
    int type = spike;
    // Chance in percent that it is built; negative: a chestnut with chance one half, the other
    // types always.
    double ratio = 100;
    // Read and kept for the editor; without effect on the three types.
    int state = 0;
    double timeUp = 0, timeDown = 0, delay = 0;
    bool operator==(const ZMLevelObstacle&) const = default;
};

// One rotation step of the target: turns direction x angle degrees in 1 / speed seconds, but
// never in less than one frame.
struct ZMLevelRotationStep {
    enum TimingMode : int { linear = 0, easeInEaseOut = 1, easeOut = 2 };
    // Steps per second beyond which a step lasts one frame at 60 frames per second.
    static constexpr double fastestSpeed = 60;
    static constexpr double shortestDuration = 1 / fastestSpeed;

    double angle = 0;
    int direction = 1;  // 1 counter-clockwise, -1 clockwise
    double speed = 1;   // steps per second, positive
    int timingMode = linear;
    double duration() const { return std::max(1.0 / speed, shortestDuration); }
    bool operator==(const ZMLevelRotationStep&) const = default;
};

// A level as the level reader accepts it: only valid entries, fallbacks applied.
struct ZMLevel {
    double planetScale = 1;  // positive
    ZMMainCircleType planetType = ZMMainCircleType::wood1;
    double plusOrbitRadius = 0;
    std::optional<double> speed;  // top-level "speed", non-zero
    std::vector<ZMLevelRotationStep> rotateArray;  // played in order, repeated forever
    std::vector<ZMLevelObstacle> obstacles;
    std::vector<ZMLevelTarget> targets;
    // Entries skipped and values that fell back to their default while reading.
    int rejectedValues = 0;
    // Of those, the entries beyond the bounds of obstacles and of knives.
    int droppedObstacles = 0;
    int droppedKnives = 0;

    // Target radius: 143.333... x planet_scale.
    double mainCircleRadius() const;
    // Circle of stuck knives and obstacles: radius - 12 + 2.4 x plus_orbit_radius.
    double extraCircleDistance() const;
    // Launch points from the target's centre: 426.333... + 2.4 x plus_orbit_radius.
    double queuDistance() const;
    // 1 / "speed", or 1 without one.
    double mainCircleSpeed() const;
    // Direction of the last rotation step, or 1.
    int rotDirection() const;
    // Knives of all queues.
    int allKnifeCount() const;

    // The level as a level-file object (obstacles with all seven keys).
    fnd::Dictionary dictionary() const;
};
