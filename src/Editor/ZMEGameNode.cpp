/*
 * Runs a play-test of the edited level inside the game's run scene. install registers a factory so
 * game scenes build this node. setupGame puts fresh main and mid nodes on the current run scene
 * and starts on the model's level. beginLevel points the shared ZMEInfo model at a level, reloads
 * it from its file and builds from its dictionary. nextLevel picks the following number, then
 * schedules that level's set-up on the scene. Every step needs a current run scene and does
 * nothing without one.
 */
#include "Editor/ZMEGameNode.h"

#include <algorithm>

#include "Editor/ZMEInfo.h"
#include "Editor/ZMEUserData.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/SpriteKit/Action.h"
#include "Scene/GameViewController.h"
#include "GameItem/ZMRunScene.h"
#include "Scene/ZMGameScene.h"

void ZMEGameNode::install() {
    auto& factory = ZMGameScene::playTestNodeFactory();
    // The factory is filled only while empty, so one set earlier stays. The cast is needed because
    // the factory gives the base node type.
    if (!factory) factory = [] { return std::static_pointer_cast<ZMGameNode>(ZMGameNode::create<ZMEGameNode>()); };
}

void ZMEGameNode::setupGame() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    setCurrentScore(0);  // the label may still show the score of the run this one replaces
    // The previous run's node and its running actions go first; otherwise a restarted play-test
    // would leave the old node animating in the scene.
    if (mainNode) {
        mainNode->removeAllActions();
        mainNode->removeFromParent();
    }
    mainNode = sk::Node::create();
    mainNode->position = {0, mainPosY};
    mainNode->zPosition = 50;
    scene->sceneNode()->addChild(mainNode);

    // Only the number is taken here; beginLevel then reloads the model's content for it.
    currentLevel = ZMEInfo::shared().level;
    updateLevelLabel();
    beginLevel(currentLevel, false);

    // The mid node is made after the level is built and placed at the main node's position, so
    // both share one origin.
    if (midNode) {
        midNode->removeAllActions();
        midNode->removeFromParent();
    }
    midNode = sk::Node::create();
    midNode->position = mainNode->position;
    scene->sceneNode()->addChild(midNode);
}

void ZMEGameNode::beginLevel(int level, bool isBoss) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    currentLevel = level;
    updateLevelLabel();
    // The banner gets no completion, so the level below is built at once rather than after it.
    if (isBoss) scene->showBossAlert(ZMBossElertType::fight, nullptr);
    resetLevelGeometry();

    // loadLevel resets the content before reading and its result is not checked, so a missing or
    // unreadable file makes the play-test build the default level.
    auto& model = ZMEInfo::shared();
    model.level = level;
    model.loadLevel();
    // Read as the game reads a level file, with the same bounds; a play-test level starts
    // without the level-start sound.
    if (auto read = ZMLevelFile::read(model.levelDictionary())) buildLevel(*read, false);
}

void ZMEGameNode::nextLevel() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    auto controller = GameViewController::shared();
    // Editor play advances through the saved list only when the current number is in it and not
    // last. With levels {1, 3, 7}, 3 goes to 7; 7 and an unlisted 4 stay as they are.
    if (controller && controller->playAsEditor) {
        const auto& levels = ZMEUserData::shared().levelFiles;
        auto it = std::find(levels.begin(), levels.end(), currentLevel);
        if (it != levels.end() && it + 1 != levels.end()) {
            currentLevel = *(it + 1);
            updateLevelLabel();
        }
    } else if (controller) {
        // Outside editor play the number climbs by one but stops at the game's level count.
        // Without a controller it does not change.
        currentLevel = std::min(currentLevel + 1, ZMGameConstant::levelCount);
        updateLevelLabel();
    }
    // A weak pointer keeps the wait from holding a removed node alive; its callback then does
    // nothing. currentLevel is read when the wait ends, not now.
    std::weak_ptr<ZMGameNode> weak = weak_from_this();
    scene->sceneNode()->runAction(sk::Action::wait(nextLevelWait), [weak] {
        if (auto node = weak.lock()) node->setupLevel(node->currentLevel);
    });
}
