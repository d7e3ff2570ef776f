#include "DriveGameNode.h"

#include "GameItem/ZMLevelFile.h"
#include "Platform/SpriteKit/Action.h"
#include "Scene/ZMGameScene.h"

namespace drive {

void DriveGameNode::readLevelFile(int level, bool isBoss) {
    // As the base does, keeping the name: composing it again would draw a challenge plan twice.
    if (!ZMGameScene::current()) return;
    resetLevelGeometry();
    lastLevelFile = levelFile ? *levelFile : levelFileName(level, isBoss);
    if (auto read = ZMLevelFile::load(lastLevelFile)) buildLevel(*read);
}

void DriveGameNode::createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles) {
    ZMGameNode::createMainCircle(type, obstacles);
    if (!mainCircle) return;
    auto clock = std::make_shared<double>(0);
    targetClock = clock;
    constexpr double forever = 1e9;
    mainCircle->runAction(sk::Action::customAction(forever, [clock](sk::Node&, double elapsed) { *clock = elapsed; }),
                          clockActionKey);
}

void DriveGameNode::checkLevelCompleted() {
    const bool before = isPause;
    ZMGameNode::checkLevelCompleted();
    if (isPause && !before) ++levelsCompleted;
}

void DriveGameNode::nextLevel() {
    if (levelFile) return;
    ZMGameNode::nextLevel();
}

} // namespace drive
