/*
 * Turns the keys and window events the app forwards into actions on whichever scene ZMScene's flag
 * names as shown. Each handler returns true only when it acted, so the caller can let unused input
 * fall through. In the game scene, back closes the level chooser before it reaches the pause
 * popup. Opening the chooser, or pausing on focus loss, is refused while any popup is in front.
 */
#include "Scene/ZMSceneKeys.h"

#include <algorithm>
#include <cctype>

#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMLevelNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMPopupNode.h"
#include "Scene/ZMScene.h"

namespace {

std::shared_ptr<ZMLevelNode> chooser(ZMGameScene& scene) { return sk::nodeCast<ZMLevelNode>(scene.levelNode); }

bool escapeInGame(ZMGameScene& scene) {
    if (auto levels = chooser(scene); levels && levels->isShowing()) {
        levels->hide();
        return true;
    }
    if (scene.pauseNode && scene.pauseNode->isShowing()) {
        scene.pauseNode->back();
        return true;
    }
    return false;
}

bool openChooser(ZMGameScene& scene) {
    auto levels = chooser(scene);
    if (!levels || levels->isShowing()) return false;
    // A popup in front (the pause, or the continue offer whose clock runs on) keeps it shut.
    if (ZMPopupNode::topmostShowing(scene)) return false;
    levels->show();
    return true;
}

} // namespace

bool ZMSceneKeys::handleKey(const std::string& name) {
    std::string key = name;
    // Lower-cases through unsigned char, since std::tolower on a negative char is undefined; "L"
    // and "l" then both match.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (key != "l" || !ZMScene::isGameSceneShowing) return false;
    auto scene = ZMGameScene::current();
    return scene && openChooser(*scene);
}

bool ZMSceneKeys::handleFocusLost() {
    // Only the game scene pauses; at home a lost focus is ignored.
    auto scene = ZMScene::isGameSceneShowing ? ZMGameScene::current() : nullptr;
    if (!scene || !scene->pauseNode) return false;
    if (auto levels = chooser(*scene); levels && levels->isShowing()) return false;
    if (ZMPopupNode::topmostShowing(*scene)) return false;  // the pause among them
    scene->showPauseOnTap();
    return scene->pauseNode->isShowing();
}

bool ZMSceneKeys::handleBack() {
    if (ZMScene::isGameSceneShowing) {
        auto scene = ZMGameScene::current();
        return scene && escapeInGame(*scene);
    }
    if (auto home = ZMHomeScene::current()) return home->closeTopmostPopup();
    return false;
}
