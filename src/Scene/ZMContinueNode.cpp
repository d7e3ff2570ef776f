#include "Scene/ZMContinueNode.h"

#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMUserData.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "GameItem/ZMRunState.h"
#include "Scene/ZMPopupLog.h"

void ZMContinueNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    acceptButton_ = setupButton("acceptButton", calling(&ZMContinueNode::accept));
    setupButton("declineButton", calling(&ZMContinueNode::decline));
}

void ZMContinueNode::show(ZMContinueItemUse use) {
    item = use;
    ZMPopupLog::record(className(),
                       use == ZMContinueItemUse::egg ? "egg" : use == ZMContinueItemUse::reward ? "reward" : "heart");
    showPopup();
}

void ZMContinueNode::updateContent() {
    const bool egg = item == ZMContinueItemUse::egg;
    setText("price", egg ? std::to_string(ZMRunState::shared().continueEggCost) : "FREE");
    if (acceptButton_) {
        const std::string look = egg                                 ? "ZM_Continue_EggButton"
                                 : item == ZMContinueItemUse::reward ? "ZM_Continue_VideoButton"
                                                                     : "ZM_Continue_HeartButton";
        acceptButton_->texture = sk::Texture::named(look);
        acceptButton_->size = acceptButton_->texture->size();
        acceptButton_->setupButton(look + "_Hover", calling(&ZMContinueNode::accept));
    }
    if (auto node = gameNode()) {
        setText("levelLabel", "LEVEL " + std::to_string(node->currentLevel));
        setText("scoreText", std::to_string(node->currentScore()));
    }
}

void ZMContinueNode::accept() {
    if (!isShowing()) return;
    auto node = gameNode();
    if (item == ZMContinueItemUse::egg) {
        auto& data = ZMUserData::shared();
        const int cost = ZMRunState::shared().continueEggCost;
        if (data.egg() < cost) {
            decline();
            return;
        }
        hideImmediately();
        data.setEgg(data.egg() - cost);
        if (node) node->continueGame();
        ZMRunState::shared().raiseContinueEggCost();
        return;
    }
    hideImmediately();
    auto client = QPAppClient::shared();
    std::weak_ptr<ZMGameNode> weakNode = node;
    std::weak_ptr<sk::Node> weakSelf = weak_from_this();
    auto failed = [weakSelf] {
        if (auto self = std::static_pointer_cast<ZMContinueNode>(weakSelf.lock())) self->decline();
    };
    if (!client) {
        failed();
        return;
    }
    client->showRewardVideo(
        [weakNode] {
            if (auto n = weakNode.lock()) n->continueGame();
        },
        failed);
}

void ZMContinueNode::decline() {
    hideImmediately();
    auto scene = gameScene();
    if (!scene) return;
    if (ZMRunState::shared().isChallengeMode) {
        if (scene->failedChallengeNode) scene->failedChallengeNode->show();
    } else if (scene->gameoverNode) {
        scene->gameoverNode->show();
    }
}
