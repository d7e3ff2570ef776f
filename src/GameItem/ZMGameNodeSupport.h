#pragma once
// Helpers shared by the game node's source files (the run, its levels, its effects); nothing
// else includes this.
#include <memory>
#include <string>
#include <vector>

#include "GameItem/Obstacle/ZMObstacle.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunState.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Node.h"

namespace zmgamenode {

inline bool challengeMode() { return ZMRunState::shared().isChallengeMode; }

// Copies, so that removing nodes while walking is safe.
inline std::vector<sk::NodePtr> childrenOf(const sk::Node& node) { return node.children(); }

inline std::vector<std::shared_ptr<ZMQueu>> queuesOf(const sk::Node& scene) {
    std::vector<std::shared_ptr<ZMQueu>> queues;
    for (const auto& child : scene.children())
        if (auto queue = sk::nodeCast<ZMQueu>(child)) queues.push_back(queue);
    return queues;
}

// Removes every knife queue and obstacle that is a direct child of the scene.
inline void removeQueuesAndObstacles(sk::Node& scene, bool withChildren) {
    for (const auto& child : childrenOf(scene)) {
        if (!sk::nodeCast<ZMQueu>(child) && !sk::nodeCast<ZMObstacle>(child)) continue;
        child->removeAllActions();
        if (withChildren) child->removeAllChildren();
        child->removeFromParent();
    }
}

} // namespace zmgamenode
