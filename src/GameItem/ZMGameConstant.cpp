/*
 * Level-sequence helpers and the rim-obstacle factory. The level order lives in ZMRunState and is
 * saved as ZMUserData's levelArray. The background and target choices read the run state.
 * makeObstacle builds the sprite for a level file's obstacle type together with its outline body.
 * The outlines are given in image points and shifted to the anchor by closedPolygonPath.
 */
#include "GameItem/ZMGameConstant.h"

#include <numeric>

#include "Extension/MathHelpers.h"
#include "GameItem/Obstacle/ZMEggObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "Platform/SpriteKit/PhysicsBody.h"

// A reference into the shared run state, so callers may assign to it.
std::vector<int>& ZMGameConstant::levelOrder() { return ZMRunState::shared().levelOrder; }

std::vector<int> ZMGameConstant::defaultLevelOrder() {
    std::vector<int> order(levelCount);
    std::iota(order.begin(), order.end(), 1);
    return order;
}

void ZMGameConstant::resetLevelOrder() {
    auto& order = levelOrder();
    // An order that is not empty, such as one restored by setupGame, is kept and not saved again.
    if (!order.empty()) return;
    order = defaultLevelOrder();
    ZMUserData::shared().setLevelArray(order);
}

void ZMGameConstant::saveLevelOrder() { ZMUserData::shared().setLevelArray(levelOrder()); }

std::optional<std::string> ZMGameConstant::challengeBackground() {
    if (!ZMRunState::shared().isChallengeMode) return std::nullopt;
    const auto& packages = ZMChallengeMode::packages();
    // The current package is compared by pointer with the second entry of packages().
    if (packages.size() > 1 && ZMChallengeMode::currentPackage() == packages[1])
        return std::string("ZM_Challenge_Background_Ancient");
    return std::nullopt;
}

std::optional<ZMMainCircleType> ZMGameConstant::planetTypeForLevel(int level) {
    // None lets the level file's own target type stand.
    if (ZMRunState::shared().playAsEditor) return std::nullopt;
    if (ZMGameNode::isBossLevel(level)) return std::nullopt;
    // While the best level is below 11, levels 1…10 always get the first wooden target.
    if (level <= 10 && ZMUserData::shared().bestLevel() < 11) return ZMMainCircleType(ZMMainCircleType::wood1);
    // The case comes from randomBelow(3), drawn anew on every call.
    return ZMMainCircleType(ZMMainCircleType::Case(randomBelow(3)));
}

std::pair<std::shared_ptr<ZMObstacle>, std::shared_ptr<sk::PhysicsBody>> ZMGameConstant::makeObstacle(int kind) {
    // The outline offset is the frame size times the anchor; for example, a 50 × 60 frame with
    // anchor (0.5, 0.5) gives (25, 30), turning (23, 62) into (−2, 32). For the chestnut it is
    // read after setScale(0.95).
    auto offsetOf = [](const sk::SpriteNode& sprite) {
        sk::Rect frame = sprite.frame();
        return sk::Point(frame.width() * sprite.anchorPoint.x, frame.height() * sprite.anchorPoint.y);
    };
    if (kind == 1) {
        auto egg = std::make_shared<ZMEggObstacle>(
            ZMEggObstacle::imageName,
            std::vector<std::string>{ZMEggObstacle::pieceImage1, ZMEggObstacle::pieceImage2});
        egg->setScale(0.95);
        egg->bonusDistance = 29;
        egg->zPosition = 1;
        // Ten outline points in image points, built once.
        static const std::vector<sk::Point> outline{{23, 62}, {9, 58}, {1, 43}, {1, 25}, {9, 8},
                                                    {24, 0},  {42, 11}, {48, 28}, {49, 45}, {39, 59}};
        return {egg, sk::PhysicsBody::polygon(closedPolygonPath(outline, offsetOf(*egg)))};
    }
    if (kind == 2) {
        auto spike = ZMStaticObstacle::withImageNamed("ZM_Gameplay_Triangle_Calk");
        spike->bonusDistance = 16;
        spike->zPosition = -1;
        static const std::vector<sk::Point> outline{{3, 22}, {18, 2}, {35, 23}};
        return {spike, sk::PhysicsBody::polygon(closedPolygonPath(outline, offsetOf(*spike)))};
    }
    // Any other kind, including 0 or a negative one, gives a placed knife of the normal skin; its
    // returned body is a 0.1-radius circle, while the knife keeps its outline bodies on its
    // carriers.
    auto knife = makeKnifeObstacle(ZMKnifeType::normal);
    knife->bonusDistance = 0;
    return {knife, sk::PhysicsBody::circle(0.1)};
}

// Example: (3,22), (18,2), (35,23) with offset (10,10) become (−7,12), (8,−8), (25,13) and are
// closed; no points give an empty path with no close.
sk::Path closedPolygonPath(const std::vector<sk::Point>& points, sk::Point offset) {
    sk::Path path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) path.moveTo(points[i] - offset);
        else path.lineTo(points[i] - offset);
    }
    if (!points.empty()) path.close();
    return path;
}
