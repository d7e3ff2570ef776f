#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMMainCircleType.h"
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Path.h"

class ZMObstacle;
namespace sk {
class PhysicsBody;
}

// Constants of the level sequence and the level file, and the classic level order.
class ZMGameConstant {
public:
    ZMGameConstant() = delete;

    // Number of classic level files.
    static constexpr int levelCount = 102;
    // Target radius at "planet_scale" 1, in points.
    static constexpr double baseCircleRadius = 143.33333333333334;
    // Knives and obstacles stand this far outside the rim (negative: inside), in points.
    static constexpr double orbitInset = -12;
    // Points per unit of "plus_orbit_radius".
    static constexpr double orbitRadiusFactor = 2.4;
    // Launch points stand this far beyond the circle of knives, at scale 1, in points.
    static constexpr double queueGap = 295;
    // Flight time of a thrown knife, in seconds.
    static constexpr double knifeFlightTime = 0.1;

    // Physics categories: obstacles and knife handles, knife blades, the target; the last is
    // carried by no body (only a blade's contact test names it).
    static constexpr uint32_t obstacleCategory = 2;
    static constexpr uint32_t bladeCategory = 4;
    static constexpr uint32_t planetCategory = 8;
    static constexpr uint32_t extraCategory = 16;

    // Level-file numbers by level; empty when the process starts (held in ZMRunState).
    static std::vector<int>& levelOrder();
    // Fills an empty order with 1...levelCount and saves it as the player's levelArray.
    static void resetLevelOrder();
    // Saves the order as the player's levelArray.
    static void saveLevelOrder();
    // In a challenge of the second package "ZM_Challenge_Background_Ancient"; otherwise none.
    static std::optional<std::string> challengeBackground();

    // The target image a level shows instead of its file's type: none in editor play and on
    // boss levels; the first wooden target up to level 10 while the best level is below 11;
    // otherwise one of the three wooden targets, drawn anew.
    static std::optional<ZMMainCircleType> planetTypeForLevel(int level);
    // The obstacle for a level file's "type" minus 1 (1 chestnut, 2 spike, any other a placed
    // knife) with its body, before the builder sets the body's flags.
    static std::pair<std::shared_ptr<ZMObstacle>, std::shared_ptr<sk::PhysicsBody>> makeObstacle(int kind);

    // 1, 2, ... levelCount.
    static std::vector<int> defaultLevelOrder();
};

// A closed path through the points, each moved by -offset (knife and obstacle outlines).
sk::Path closedPolygonPath(const std::vector<sk::Point>& points, sk::Point offset);
