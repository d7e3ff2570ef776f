#include "Scene/ZMPopupNode.h"

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMPopupLog.h"

ZMPopupNode::ZMPopupNode() {
    hidden = true;
    position = {parkedX, 0};
    zPosition = popupZ;
    // Taps on a shown popup do not reach the scene below.
    userInteractionEnabled = true;
}

void ZMPopupNode::park() {
    removeAllActions();
    hideAway();
}

void ZMPopupNode::hideAway() {
    hidden = true;
    position = {parkedX, 0};
}

void ZMPopupNode::present(const std::string& kind) {
    removeAllActions();
    position = {0, 0};
    hidden = false;
    alpha = 0;
    runAction(sk::Action::fadeIn(0.15));
    ZMPopupLog::record(className(), kind);
}

std::shared_ptr<ZMGameScene> ZMPopupNode::gameScene() const {
    auto shown = ZMGameScene::current();
    return shown && scene() == shown.get() ? shown : nullptr;
}

std::shared_ptr<ZMGameNode> ZMPopupNode::gameNode() const {
    auto s = gameScene();
    return s ? s->gameNode : nullptr;
}

void ZMPopupNode::restartRun() {
    park();
    auto node = gameNode();
    if (!node) return;
    if (ZMRunState::shared().isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        node->currentLevel = package->firstStageOfGroup(package->groupOfStage(node->currentLevel));
    } else {
        node->currentLevel = 1;
    }
    node->updateLevelLabel();
    node->restartGame();
}

void ZMPopupNode::setText(const std::string& childName, const std::string& text) {
    if (auto label = sk::nodeCast<sk::LabelNode>(childNodeWithName("//" + childName))) label->text = text;
}

SMButtonPtr ZMPopupNode::wireButton(const std::string& childName, std::function<void()> action,
                                    const std::string& texture) {
    auto sprite = sk::nodeCast<sk::SpriteNode>(childNodeWithName("//" + childName));
    if (!sprite) return nullptr;
    auto button = SMButton::convertToButton(sprite, "hoverName", true, action);
    if (!texture.empty()) {
        button->texture = sk::Texture::named(texture);
        button->size = button->texture->size();
        button->setupButton(texture + "_Hover", std::move(action));
    }
    return button;
}
