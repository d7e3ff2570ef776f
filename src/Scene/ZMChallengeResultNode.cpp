/*
 * Implements the shared parts of the challenge result popups. The reward button offers a rewarded
 * video, and the gift's kind and size are kept in rewardGift and rewardGiftCount. showGiftIcon and
 * updateGiftCountLabel copy those two fields onto giftNode's pictures and the label found under
 * "plus". They change nothing visible until setupRewardButton has found those nodes, because each
 * one skips when its node pointer is null. prepareTitleBoard caches the board that
 * showPackageTitle later retextures, and dropStamp animates a named stamp together with a fading
 * echo copy.
 */
#include "Scene/ZMChallengeResultNode.h"

#include "Extension/ZMLabelText.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMGameSound.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

void ZMChallengeResultNode::showGiftIcon() {
    if (!giftNode) return;
    // Each child is hidden unless its name equals rewardGift, so with "chestnut" only a child
    // named "chestnut" shows; when no child matches, all are hidden.
    for (const auto& picture : giftNode->children()) picture->hidden = picture->name != rewardGift;
}

void ZMChallengeResultNode::updateGiftCountLabel() {
    if (rewardGiftLabel) setLabelText(rewardGiftLabel, "+" + std::to_string(rewardGiftCount));
}

void ZMChallengeResultNode::armVideoGift(int count) {
    // The kind is set before showGiftIcon so the matching picture is the one left visible, and the
    // count is set before the label is written.
    rewardGift = chestnutGift;
    showGiftIcon();
    rewardGiftCount = count;
    updateGiftCountLabel();
}

void ZMChallengeResultNode::setupRewardButton() {
    // Presses run watchVideo; when "rewardBtn" is missing, set-up ends here and giftNode and
    // rewardGiftLabel stay null.
    rewardBtn = setupButton("rewardBtn", calling(&ZMChallengeResultNode::watchVideo));
    if (!rewardBtn) return;
    markSpending(rewardBtn);
    // rewardGiftLabel takes applyBitmapFont's result rather than "plus" itself, and
    // updateGiftCountLabel writes into that node.
    if (auto plus = rewardBtn->childNodeWithName("plus")) rewardGiftLabel = ZMUserDataLayout::applyBitmapFont(plus);
    giftNode = rewardBtn->childNodeWithName("Gift");
}

void ZMChallengeResultNode::refreshRewardButton() {
    if (!rewardBtn) return;
    // Availability is checked on every refresh, so the button follows the current state rather
    // than the state at set-up.
    if (ZMVideoGift::available()) rewardBtn->enable();
    else rewardBtn->disable();
}

void ZMChallengeResultNode::watchVideo() {
    auto* client = QPAppClient::shared();
    // Without the app client no video is shown and nothing changes.
    if (!client) return;
    // The first callback runs videoWatched; the other disables the button through a weak pointer,
    // so it does nothing once the popup is gone.
    client->showRewardVideo(calling(&ZMChallengeResultNode::videoWatched), [weak = weak_from_this()] {
        auto self = std::dynamic_pointer_cast<ZMChallengeResultNode>(weak.lock());
        if (self && self->rewardBtn) self->rewardBtn->disable();
    });
}

void ZMChallengeResultNode::videoWatched() {
    auto scene = gameScene();
    if (!scene) return;
    // The kind is fixed now, before the gift popup runs, so its later callback needs only this
    // flag and a weak scene pointer.
    const bool hearts = rewardGift == heartGift;
    std::weak_ptr<ZMGameScene> weakScene = scene;
    // A chestnut gift passes true as the first argument. Only a heart gift refreshes the heart
    // label when the popup completes, and only if the scene still exists.
    scene->showGiftReceive(!hearts, rewardGiftCount, {}, true, [weakScene, hearts] {
        if (auto s = weakScene.lock(); s && hearts) s->updateHeartLabel();
    });
}

void ZMChallengeResultNode::prepareTitleBoard() {
    // Without baseNode the board stays null, and showPackageTitle then returns early.
    titleBoard_ = baseNode ? baseNode->childNodeWithName("title_board") : nullptr;
    prepareAnimatedNode(titleBoard_);
}

void ZMChallengeResultNode::showPackageTitle() {
    auto board = sk::nodeCast<sk::SpriteNode>(titleBoard_);
    // appearAction is checked too, so the texture is swapped only when the popup has an entrance
    // to play.
    if (!board || !appearAction) return;
    // The texture name is titleTexturePrefix plus the current package's name; an unknown name
    // leaves the board's texture and size as they were.
    if (auto texture = sk::Texture::named(titleTexturePrefix + ZMChallengeMode::currentPackage()->name)) {
        board->texture = texture;
        board->size = texture->size();
    }
}

void ZMChallengeResultNode::updateChallengeLabel(const sk::NodePtr& label) {
    auto node = gameNode();
    if (!label || !node) return;
    // The number shown is the group that groupOfStage gives the run's current level within the
    // current package.
    const int challenge = ZMChallengeMode::currentPackage()->groupOfStage(node->currentLevel);
    setLabelText(label, "CHALLENGE " + std::to_string(challenge));
}

void ZMChallengeResultNode::dropStamp(const std::string& name, bool punchAtOnce) {
    using sk::Action;
    // The stamp is looked up by name under baseNode; without baseNode, the stamp or its parent,
    // nothing animates.
    auto stamp = baseNode ? baseNode->childNodeWithName(name) : nullptr;
    auto parent = stamp ? stamp->parentPtr() : nullptr;
    if (!parent) return;
    // Earlier actions are cleared so a repeated drop starts from the top instead of blending with
    // the previous one.
    stamp->removeAllActions();

    // The echo is a sibling copy named "<name>Echo". It starts invisible at scale 1, so only its
    // action reveals it, and it removes itself when done.
    auto echo = stamp->copy();
    echo->name = name + "Echo";
    echo->setScale(1);
    echo->alpha = 0;
    parent->addChild(echo);
    // With echoDelay 0.7 the echo jumps to alpha 0.5 at 0.7 s. Over the next 0.4 s it fades to 0
    // while stretching to 1.2 wide and 1.4 tall, ending at 1.1 s.
    echo->runAction(Action::sequence({
        Action::wait(echoDelay),
        Action::fadeAlphaTo(0.5, 0),
        Action::group({Action::fadeAlphaTo(0, 0.4), Action::scaleXTo(1.2, 0.4), Action::scaleYTo(1.4, 0.4)}),
        Action::removeFromParent(),
    }));

    // The stamp starts large and invisible. land fades in over 0.08 s while scaling to 0.9 in 0.2
    // s and then to 1.0 in 0.1 s, so land lasts 0.3 s.
    stamp->setScale(3.0);
    stamp->alpha = 0;
    auto land = Action::group({Action::fadeIn(0.08),
                               Action::sequence({Action::scaleTo(0.9, 0.2), Action::scaleTo(1.0, 0.1)})})
                    ->withTimingMode(sk::TimingMode::EaseIn);
    stamp->runAction(Action::sequence({
        Action::wait(stampDelay),
        Action::group({land, Action::run([] { ZMGameSound::playEffect(punchSound); })}),
    }));
    // With stampDelay 0.5 and land's 0.3 s, noteEntrance receives 0.8 s.
    noteEntrance(stampDelay + land->duration);  // keys wait for the stamp to land
    // This adds a second punch at the start, on top of the one played at landing.
    if (punchAtOnce) ZMGameSound::playEffect(punchSound);
}

void ZMChallengeResultNode::openKnifeShop() {
    if (auto scene = gameScene()) scene->openKnifeShop();
}
