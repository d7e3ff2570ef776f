/*
 * Builds and runs the game-over popup. setup finds the base node, wires each button to a member
 * action or a GameViewController function, and keeps the labels, the reward button with its gift
 * icons, and the game scene's knife shop and settings nodes; it also registers this node as a
 * chestnut-count listener. updateContent fills the level, score and best texts from the game node
 * and ZMUserData, and enables the reward button by video availability. show and dismiss bracket a
 * visit. The buttons log analytics events and then leave, restart or replay the run, or hand a
 * rewarded-video gift to the game scene's gift-receive popup.
 */
#include "Scene/ZMGameoverNode.h"

#include "Extension/ZMLabelText.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SKNodeLayout.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

namespace {

// Returns null unless the node is a plain sk::LabelNode, so a missing or bitmap-font label is
// skipped by callers; otherwise it returns SKDropShadowLabelNode::initWithLabel's result with a
// black shadow at offset (1, -1).
sk::LabelNodePtr shadowedLabel(const sk::NodePtr& node) {
    auto label = sk::nodeCast<sk::LabelNode>(node);
    return label ? SKDropShadowLabelNode::initWithLabel(label, sk::Color::black(), {1, -1}) : nullptr;
}

// A label's width as drawn, whatever kind of label it is.
double labelWidth(const sk::NodePtr& label) {
    // A bitmap label's width is its text rect times xScale; any other node uses its frame, and a
    // null node counts as 0 wide.
    if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) return bitmap->textRect().width() * bitmap->xScale;
    return label ? label->frame().width() : 0;
}

} // namespace

ZMGameoverNode::~ZMGameoverNode() { fnd::consoleLog("Deinit Gameover"); }

void ZMGameoverNode::setup() {
    // The listener pointer aliases this node: it points at the ZMPEgg base but shares ownership of
    // the whole popup, so shared_from_this requires the node to be owned by a shared_ptr already.
    ZMUserData::shared().eggDelegate.addEggListener(std::shared_ptr<ZMPEgg>(
        std::static_pointer_cast<ZMGameoverNode>(shared_from_this()), static_cast<ZMPEgg*>(this)));
    // Without a base node nothing below runs, so every pointer member stays null; the later
    // methods each test the ones they use.
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    if (auto backBtn = setupButton("backBtn", calling(&ZMGameoverNode::back))) setBackButton(backBtn);
    // The title on its ribbon in the popups' title font, when the scene file gives it one (it is
    // then no plain label to shadow).
    prepareLabel("title");
    if (auto title = shadowedLabel(baseNode->childNodeWithName("//title"))) title->name = "title";
    if (auto egg = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("eggLb"))) {
        // The count stays blank until updateEggLabel supplies one, and eggLb keeps the shadowed
        // node, so those updates reach the label actually drawn.
        egg->text = "";
        if ((eggLb = shadowedLabel(egg))) alignToScreen(*eggLb, HorizontalAnchorType::right, VerticalAnchorType::center);
    }
    if (auto board = baseNode->childNodeWithName("eggBoard")) ZMUserDataLayout::alignByAnchorHori(*board);
    if ((eggIcon = baseNode->childNodeWithName("eggIcon")))
        alignToScreen(*eggIcon, HorizontalAnchorType::right, VerticalAnchorType::center);
    setupButton("restartBtn", calling(&ZMGameoverNode::restart));
    if (auto replayBtn = setupButton("restartThisBtn", calling(&ZMGameoverNode::replay))) setDefaultButton(replayBtn);
    // The "plus" child shows "+N" in the bitmap font, and "Gift" holds one icon per gift kind for
    // updateGiftIcon.
    if ((rewardBtn = setupButton("rewardBtn", calling(&ZMGameoverNode::watchRewardVideo)))) {
        markSpending(rewardBtn);
        rewardGiftLabel = ZMUserDataLayout::applyBitmapFont(rewardBtn->childNodeWithName("plus"));
        giftNode = rewardBtn->childNodeWithName("Gift");
    }
    levelLabel = prepareLabel("levelLb");
    prepareLabel("scoreText");
    scoreLabel = prepareLabel("scoreLb");
    // Found anywhere in the subtree ("//") and not passed through prepareLabel, so updateContent
    // writes its text directly.
    bestLevelLabel = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("//bestLevelLb"));
    bestScoreLabel = prepareLabel("bestScoreLb");
    setupButton("rateBtn", &GameViewController::openRatingFromMenu);
    setupButton("leaderboardBtn", &GameViewController::openLeaderboardFromMenu);
    setupButton("selectKnifeBtn", calling(&ZMGameoverNode::openKnifeShop));
    setupButton("settingBtn", calling(&ZMGameoverNode::openSettings));
    setupButton("shareBtn", calling(&ZMGameoverNode::share));
    // The knife shop and settings are children of the scene, not of this popup; the shop is
    // prepared once here and settings refreshed.
    if (auto scene = gameScene()) {
        if ((knifeShopNode = sk::nodeCast<ZMKnifeShopNode>(scene->childNodeWithName("KnifeShop"))))
            knifeShopNode->prepare();
        if ((settingNode = sk::nodeCast<ZMSettingNode>(scene->childNodeWithName("Setting")))) settingNode->refresh();
    }
    // Each set-up starts on a chestnut gift: icon first, then a freshly drawn count.
    rewardGift = ZMGiftType::egg;
    updateGiftIcon();
    drawRewardGift();
}

void ZMGameoverNode::drawRewardGift() {
    rewardGiftCount = ZMVideoGift::drawCount();
    updateGiftLabel();
}

void ZMGameoverNode::updateGiftIcon() {
    if (!giftNode) return;
    // Only the child named with the gift kind's raw value stays visible; if none matches, all are
    // hidden.
    for (const auto& child : giftNode->children()) child->hidden = child->name != rawValue(rewardGift);
}

// A count of 45, for instance, shows "+45".
void ZMGameoverNode::updateGiftLabel() { setLabelText(rewardGiftLabel, "+" + std::to_string(rewardGiftCount)); }

void ZMGameoverNode::updateContent() {
    if (auto node = gameNode()) {
        const auto& data = ZMUserData::shared();
        setLabelText(levelLabel, levelBestText(node->currentLevel, data.bestLevel()));
        if (levelLabel) ZMUserDataLayout::fitToLimitWidth(*levelLabel);
        setLabelText(scoreLabel, std::to_string(node->currentScore()));
        if (bestLevelLabel) bestLevelLabel->text = std::to_string(data.bestLevel());
        setLabelText(bestScoreLabel, std::to_string(data.bestScore()));
        // The cup sits left of the best score by the scene file's "distanceFromLabel" gap: label x
        // 200, width 80, gap 10 gives cup x 200 - 40 - 10 = 150. Any gap that is not a number
        // leaves the cup where it is.
        if (auto cup = baseNode ? baseNode->childNodeWithName("cup") : nullptr; cup && bestScoreLabel) {
            const fnd::Value& gap = cup->userValue("distanceFromLabel");
            if (gap.isDouble() || gap.isInteger())
                cup->position.x = bestScoreLabel->position.x - labelWidth(bestScoreLabel) / 2 - gap.doubleOr(0);
        }
    }
    // This part runs even without a game node.
    if (!rewardBtn) return;
    if (ZMVideoGift::available()) rewardBtn->enable();
    else rewardBtn->disable();
}

void ZMGameoverNode::setRewardVideoAvailable(bool available) {
    // Availability draws a new chestnut gift but does not enable the button; enabling is left to
    // updateContent.
    if (available) {
        rewardGift = ZMGiftType::egg;
        updateGiftIcon();
        drawRewardGift();
    } else if (rewardBtn) {
        rewardBtn->disable();
    }
    if (knifeShopNode) knifeShopNode->setRewardVideoAvailable(available);
}

void ZMGameoverNode::show(std::function<void()> completion) {
    // A second show during a running one is ignored until the flash block or dismiss clears the
    // flag.
    if (showInProgress) return;
    showInProgress = true;
    ZMPopupLog::record(className());
    // The block holds only a weak pointer: completion still runs if the popup is gone, but the
    // flag is cleared only on a live node.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    showPopup(
        [weak, completion = std::move(completion)] {
            if (completion) completion();
            if (auto self = std::dynamic_pointer_cast<ZMGameoverNode>(weak.lock())) self->showInProgress = false;
        },
        showSound);
}

void ZMGameoverNode::dismiss() {
    refresh();
    hideImmediately();
    removeParticleEffects();
    // Clearing the flag here lets a later show start even if an earlier flash block never ran.
    showInProgress = false;
}

void ZMGameoverNode::updateEggLabel(int count) {
    // Negative counts are ignored and the last text stays.
    if (count < 0 || !eggLb) return;
    setLabelText(eggLb, std::to_string(count));
}

void ZMGameoverNode::back() {
    svc::Analytics::logEvent(backEvent);
    GameViewController::goHomeFromMenu();
}

void ZMGameoverNode::restart() {
    svc::Analytics::logEvent(restartEvent);
    // From the played-count threshold on, the restart waits behind the rate prompt, which calls
    // performRestart; below it the restart is immediate.
    if (ZMUserSetting::shared().playedCount() >= ZMUserSetting::playedCountToEnableRate)
        QPAppClient::checkRatePrompt(calling(&ZMGameoverNode::performRestart));
    else
        performRestart();
}

void ZMGameoverNode::performRestart() {
    dismiss();
    auto node = gameNode();
    if (!node) return;
    // Unlike replay, which keeps currentLevel, a restart resets the run to level 1 and updates its
    // label before starting.
    node->currentLevel = 1;
    node->updateLevelLabel();
    node->restartGame();
}

void ZMGameoverNode::replay() {
    dismiss();
    if (auto node = gameNode()) node->restartGame();
}

void ZMGameoverNode::watchRewardVideo() {
    svc::Analytics::logEvent(rewardEvent);
    auto* client = QPAppClient::shared();
    if (!client) return;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // The first callback receives the reward; the second disables the reward button. Both lock a
    // weak pointer, so a popup freed meanwhile does nothing.
    client->showRewardVideo(
        [weak] {
            auto self = std::dynamic_pointer_cast<ZMGameoverNode>(weak.lock());
            auto scene = ZMGameScene::current();
            if (!self || !scene) return;
            std::vector<sk::NodePtr> targets;
            // The count flies to the chestnut label and icon only while that label is visible; a
            // missing icon is erased, leaving one target or none.
            if (self->eggLb && !self->eggLb->hidden) targets = {self->eggLb, self->eggIcon};
            std::erase(targets, nullptr);
            scene->showGiftReceive(self->rewardGift == ZMGiftType::egg, self->rewardGiftCount, std::move(targets),
                                   true, nullptr);
        },
        [weak] {
            auto self = std::dynamic_pointer_cast<ZMGameoverNode>(weak.lock());
            if (self && self->rewardBtn) self->rewardBtn->disable();
        });
}

void ZMGameoverNode::share() {
    auto node = gameNode();
    auto controller = GameViewController::shared();
    if (!node || !controller) return;
    // The picture shows the run, not this popup.
    const bool wasHidden = hidden;
    // The popup is hidden only for the capture, and its own earlier hidden state is restored
    // afterwards.
    hidden = true;
    node->screenshotImage = SMViewController::screenshotWithoutAds();
    hidden = wasHidden;
    controller->shareImage(node->screenshotImage);
}

void ZMGameoverNode::openKnifeShop() {
    if (knifeShopNode) knifeShopNode->show();
}

void ZMGameoverNode::openSettings() {
    if (settingNode) settingNode->show();
}
