/*
 * Plays the driver's game runs. One level file can replace every level of the sequence, and
 * DriveRun's hooks keep a clock per target and a count of cleared levels. When a file is set, the
 * level stays on it.
 */
#include "DriveGameNode.h"

#include "GameItem/ZMLevelFile.h"
#include "Platform/SpriteKit/Action.h"
#include "Scene/ZMGameScene.h"

namespace drive {

void DriveGameNode::readLevelFile(int level, bool isBoss) {
    // As the base does, keeping the name: composing it again would draw a challenge plan twice.
    if (!ZMGameScene::current()) return;
    resetLevelGeometry();
    // A set levelFile takes precedence over the level number.
    lastLevelFile = levelFile ? *levelFile : levelFileName(level, isBoss);
    loadLevel(lastLevelFile);
}

void DriveRun::startTargetClock(ZMGameNode& node) {
    if (!node.mainCircle) return;
    // The action and targetClock share this double, so readers see the elapsed time the action
    // writes.
    auto clock = std::make_shared<double>(0);
    targetClock = clock;
    constexpr double forever = 1e9;
    node.mainCircle->runAction(
        sk::Action::customAction(forever, [clock](sk::Node&, double elapsed) { *clock = elapsed; }), clockActionKey);
}

void DriveRun::countCompletion(bool pausedBefore, const ZMGameNode& node) {
    // Only a change from running to paused counts, so a check made while already paused adds
    // nothing.
    if (node.isPause && !pausedBefore) ++levelsCompleted;
}

void DriveGameNode::nextLevel() {
    if (levelFile) return;
    ZMGameNode::nextLevel();
}

} // namespace drive
