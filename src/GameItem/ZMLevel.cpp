/*
 * Derives a level's geometry and timing from its fields and writes the level back as a level-file
 * dictionary. The distances build on each other: queuDistance uses extraCircleDistance, which uses
 * mainCircleRadius. A change to one constant therefore shifts all three. dictionary writes every
 * obstacle, target and rotation step, and writes the optional keys only when they are set.
 */
#include "GameItem/ZMLevel.h"

#include <cmath>

#include "GameItem/ZMGameConstant.h"

namespace {

// Whole numbers are written as integers, others as fractions.
fnd::Value number(double v) {
    // Whole values below 1e15 in magnitude become int64, so 2.0 is written as 2 while 2.5 stays a
    // double. The bound keeps the cast within int64 range. NaN fails the comparison, and infinity
    // fails the bound, so both stay doubles.
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15) return fnd::Value(int64_t(v));
    return fnd::Value(v);
}

} // namespace

double ZMLevel::mainCircleRadius() const { return ZMGameConstant::baseCircleRadius * planetScale; }

double ZMLevel::extraCircleDistance() const {
    return mainCircleRadius() + ZMGameConstant::orbitInset + plusOrbitRadius * ZMGameConstant::orbitRadiusFactor;
}

double ZMLevel::queuDistance() const {
    // The radius subtracted here cancels the radius inside extraCircleDistance, so the result does
    // not depend on planet_scale. Only plus_orbit_radius changes it.
    return ZMGameConstant::baseCircleRadius - mainCircleRadius() + extraCircleDistance() + ZMGameConstant::queueGap;
}

// The field's note says speed is non-zero, which makes the division defined. Example: speed 2
// gives 0.5.
double ZMLevel::mainCircleSpeed() const { return speed ? 1.0 / *speed : 1.0; }

// Uses the last step, not the first.
int ZMLevel::rotDirection() const { return rotateArray.empty() ? 1 : rotateArray.back().direction; }

// A level without queues gives 0.
int ZMLevel::allKnifeCount() const {
    int total = 0;
    for (const auto& t : targets) total += t.count;
    return total;
}

fnd::Dictionary ZMLevel::dictionary() const {
    fnd::Array obstacleArray, targetArray, stepArray;
    for (const auto& o : obstacles) {
        // Every obstacle gets all seven keys, including the ones without effect.
        obstacleArray.emplace_back(fnd::Dictionary{{"angle", number(o.angle)},
                                                   {"type", o.type},
                                                   {"ratio", number(o.ratio)},
                                                   {"state", o.state},
                                                   {"timeUp", number(o.timeUp)},
                                                   {"timeDown", number(o.timeDown)},
                                                   {"delay", number(o.delay)}});
    }
    for (const auto& t : targets) targetArray.emplace_back(fnd::Dictionary{{"angle", number(t.angle)}, {"count", t.count}});
    for (const auto& s : rotateArray) {
        stepArray.emplace_back(fnd::Dictionary{{"angle", number(s.angle)},
                                               {"direction", s.direction},
                                               {"speed", number(s.speed)},
                                               {"timingMode", s.timingMode}});
    }
    // Obstacles and targets are written even when empty. rotate_array, plus_orbit_radius and speed
    // are added below only when non-empty, non-zero or present.
    fnd::Dictionary object{
        {"obstacles", std::move(obstacleArray)},
        {"targets", std::move(targetArray)},
        {"planet_scale", number(planetScale)},
        {"planet_type", planetType.rawValue()},
    };
    if (!stepArray.empty()) object["rotate_array"] = std::move(stepArray);
    if (plusOrbitRadius != 0) object["plus_orbit_radius"] = number(plusOrbitRadius);
    if (speed) object["speed"] = number(*speed);
    return object;
}
