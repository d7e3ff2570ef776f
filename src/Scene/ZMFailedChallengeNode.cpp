/*
 * Wires and runs the challenge-failed popup on top of the shared challenge result parts. setup
 * finds its buttons and labels, plus the scene's knife shop and settings nodes, and arms a
 * chestnut video gift. updateContent refreshes the challenge label and the reward button. show
 * brings the popup in with the package title and the "failed" stamp, guarded by showUnderWay.
 * restart may pass through a rating prompt before performRestart parks the popup and restarts the
 * challenge.
 */
#include "Scene/ZMFailedChallengeNode.h"

#include <utility>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

ZMFailedChallengeNode::~ZMFailedChallengeNode() { fnd::consoleLog("Deinit Failed challenge node"); }

void ZMFailedChallengeNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    if (auto backBtn = setupButton("backBtn", calling(&ZMFailedChallengeNode::back))) setBackButton(backBtn);
    // "//title" searches the whole tree below baseNode; the title gets a black drop shadow offset
    // by 1, -1.
    if (auto title = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("//title")))
        SKDropShadowLabelNode::initWithLabel(title, sk::Color::black(), {1, -1});
    prepareTitleBoard();
    if (auto restartBtn = setupButton("restartBtn", calling(&ZMFailedChallengeNode::restart)))
        setDefaultButton(restartBtn);
    setupRewardButton();
    // challengeLabel keeps applyBitmapFont's result, and updateContent writes the challenge number
    // into it.
    challengeLabel = ZMUserDataLayout::applyBitmapFont(baseNode->childNodeWithName("//challengeLb"));
    ZMUserDataLayout::applyBitmapFont(baseNode->childNodeWithName("//scoreText"));
    setupButton("homeBtn", &GameViewController::goHomeFromMenu);
    setupButton("selectKnifeBtn", calling(&ZMChallengeResultNode::openKnifeShop));
    // The handler reaches settingNode through a weak pointer and does nothing once the popup is
    // gone.
    setupButton("settingBtn", [weak = weak_from_this()] {
        auto self = std::dynamic_pointer_cast<ZMFailedChallengeNode>(weak.lock());
        if (self && self->settingNode) self->settingNode->show();
    });
    if (auto scene = gameScene()) {
        // Both nodes are looked up in the scene, not in the popup; the knife shop is prepared and
        // the settings refreshed once, at set-up.
        if ((knifeShopNode = sk::nodeCast<ZMKnifeShopNode>(scene->childNodeWithName("KnifeShop"))))
            knifeShopNode->prepare();
        if ((settingNode = sk::nodeCast<ZMSettingNode>(scene->childNodeWithName("Setting")))) settingNode->refresh();
    }
    // The gift size comes from ZMVideoGift::drawCount() once, at set-up.
    armVideoGift(ZMVideoGift::drawCount());
}

void ZMFailedChallengeNode::updateContent() {
    updateChallengeLabel(challengeLabel);
    refreshRewardButton();
}

void ZMFailedChallengeNode::show(std::function<void()> completion) {
    // A show while another is under way is dropped, its completion included.
    if (showUnderWay) return;
    showUnderWay = true;
    ZMPopupLog::record(className());
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // Once the popup is in, the package title is applied, then the caller's completion runs, and
    // only then is the guard released.
    showPopup(
        [weak, completion = std::move(completion)] {
            auto self = std::dynamic_pointer_cast<ZMFailedChallengeNode>(weak.lock());
            if (!self) return;
            self->showPackageTitle();
            if (completion) completion();
            self->showUnderWay = false;
        },
        appearSound);
    // false means a single punch, at landing.
    dropStamp(stampName, false);
    // Without a scene to flash in, the popup is shown as it is and no show stays under way.
    if (!currentScene()) showUnderWay = false;
}

void ZMFailedChallengeNode::restart() {
    svc::Analytics::logEvent(restartEvent);
    // After more than four plays, restarting goes through QPAppClient::checkRatePrompt with
    // performRestart as its callback.
    if (ZMUserSetting::shared().playedCount() > 4)
        QPAppClient::checkRatePrompt(calling(&ZMFailedChallengeNode::performRestart));
    else
        performRestart();
}

void ZMFailedChallengeNode::performRestart() {
    refresh();
    // Hidden at once, with the guard cleared so the next show works even if a flash never
    // finished.
    hideImmediately();
    showUnderWay = false;
    auto node = gameNode();
    if (!node) return;
    auto package = ZMChallengeMode::currentPackage();
    // The group after progress.first is replayed; for example, with first 2 the level becomes the
    // first stage of group 3.
    node->currentLevel = package->firstStageOfGroup(ZMUserData::shared().challengeProgress(*package).first + 1);
    node->updateLevelLabel();
    node->restartGame();
}

void ZMFailedChallengeNode::back() {
    auto controller = GameViewController::shared();
    if (!controller) return;
    // The flag is set before presentScene so the menu is opened there.
    ZMRunState::shared().reopenChallengeMenu = true;
    controller->presentScene(false);
}
