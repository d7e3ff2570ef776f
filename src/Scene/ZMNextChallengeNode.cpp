/*
 * Wires up the challenge-completed popup. setup finds the base node and binds its buttons, making
 * next the default. show stores the completion, logs the popup, starts the showing with the
 * package title once it is in, and drops the stamp. next hides the popup and passes the completion
 * to hide, guarded by isNext, which updateContent clears.
 */
#include "Scene/ZMNextChallengeNode.h"

#include <utility>

#include "Platform/Foundation/EventLog.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMPopupLog.h"

ZMNextChallengeNode::~ZMNextChallengeNode() { fnd::consoleLog("Deinit Next challenge node"); }

void ZMNextChallengeNode::setup() {
    if (!findBaseNode()) return;
    baseNode->userInteractionEnabled = true;
    backgroundButton(nullptr);
    prepareTitleBoard();
    challengeLb = baseNode->childNodeWithName("//challenge");
    if ((nextBtn = setupButton("nextBtn", calling(&ZMNextChallengeNode::next)))) setDefaultButton(nextBtn);
    setupRewardButton();
    setupButton("homeBtn", &GameViewController::goHomeFromMenu);
    setupButton("rateBtn", &GameViewController::openRatingFromMenu);
    setupButton("leaderboardBtn", &GameViewController::openLeaderboardFromMenu);
    setupButton("knifeShopBtn", calling(&ZMChallengeResultNode::openKnifeShop));
    showGiftIcon();
    updateGiftCountLabel();
}

void ZMNextChallengeNode::updateContent() {
    updateChallengeLabel(challengeLb);
    refreshRewardButton();
    isNext = false;
}

void ZMNextChallengeNode::show(std::function<void()> completion) {
    completion_ = std::move(completion);
    ZMPopupLog::record(className());
    std::weak_ptr<sk::Node> weak = weak_from_this();
    showPopup([weak] {
        if (auto self = std::dynamic_pointer_cast<ZMNextChallengeNode>(weak.lock())) self->showPackageTitle();
    });
    dropStamp(stampName, true);
}

void ZMNextChallengeNode::next() {
    if (isNext || !isShowing()) return;
    isNext = true;
    // std::exchange empties completion_, so a repeated next could never run it twice.
    hide(std::exchange(completion_, nullptr));
}
