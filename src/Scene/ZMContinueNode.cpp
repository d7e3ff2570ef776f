/*
 * Runs the continue offer after a lost run. show resets the popup, leaves only the offered kind's
 * button visible, starts the clock and fades the no button in. Every answer leads either to a
 * revived run or to the mode's end popup. answered_ gates all these paths: show clears it, and
 * takeAnswer and endRun set it, so the first answer of a show wins. The chestnut and heart
 * continues leave through hideThen, which resets the popup and then pays; the video continue parks
 * at once and waits for the video's callbacks.
 */
#include "Scene/ZMContinueNode.h"

#include "Extension/CircularProgressBar.h"
#include "Extension/ZMLabelText.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/ZMContinueClock.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

namespace {

const char* kindName(ZMContinueItemUse kind) {
    switch (kind) {
    case ZMContinueItemUse::egg: return "egg";
    case ZMContinueItemUse::reward: return "reward";
    case ZMContinueItemUse::heart: return "heart";
    }
    // An out-of-range kind is recorded with an empty name.
    return "";
}

} // namespace

ZMContinueNode::~ZMContinueNode() { fnd::consoleLog("Deinit Continue"); }

void ZMContinueNode::setup() {
    // Without the base node nothing is wired and every button pointer stays null.
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    prepareLabel("title");
    levelLb = prepareLabel("levelLb");
    scoreLb = prepareLabel("scoreLb");
    clock = sk::nodeCast<ZMContinueClock>(baseNode->childNodeWithName("clock"));
    // The assignment is tested in place; a missing button also skips its font and its spending
    // mark.
    if ((continueHeartBtn = setupButton("continueHeartBtn", calling(&ZMContinueNode::continueWithHeart)))) {
        ZMUserDataLayout::applyBitmapFont(continueHeartBtn->childNodeWithName("text"));
        markSpending(continueHeartBtn);
    }
    if ((continueVideoBtn = setupButton("continueVideoBtn", calling(&ZMContinueNode::continueWithVideo)))) {
        ZMUserDataLayout::applyBitmapFont(continueVideoBtn->childNodeWithName("text"));
        markSpending(continueVideoBtn);
    }
    if ((continueEggBtn = setupButton("continueEggBtn", calling(&ZMContinueNode::continueWithEgg)))) {
        markSpending(continueEggBtn);
        if (auto count = sk::nodeCast<sk::LabelNode>(continueEggBtn->childNodeWithName("count"))) {
            // The chestnut price comes from the run state. reset rewrites it on every show because
            // an egg continue raises it afterwards.
            count->text = std::to_string(ZMRunState::shared().continueEggCost);
            ZMUserDataLayout::applyBitmapFont(count);
        }
        ZMUserDataLayout::applyBitmapFont(continueEggBtn->childNodeWithName("text"));
    }
    if ((noBtn = setupButton("noBtn", calling(&ZMContinueNode::decline)))) {
        ZMUserDataLayout::applyBitmapFont(noBtn->childNodeWithName("text"));
        // The no button serves as both the default and the back button, so both routes lead to
        // decline.
        setDefaultButton(noBtn);
        setBackButton(noBtn);
    }
    // The more-games grid is built only when "moreGame" carries a string "fileName" value.
    if (auto grid = baseNode->childNodeWithName("moreGame"))
        if (const std::string* file = grid->userValue("fileName").asString()) QPMoreGamesNode::make(grid, *file);
}

void ZMContinueNode::reset() {
    refresh();
    if (clock) {
        // buildRing comes before stop so that progressTime exists to be zeroed; stop does nothing
        // when no countdown runs.
        clock->buildRing();
        clock->stop();
        if (clock->progressTime) clock->progressTime->setProgress(0);
    }
    setLabelText(scoreLb, "");
    setLabelText(levelLb, "");
    if (continueEggBtn)
        setLabelText(continueEggBtn->childNodeWithName("count"), std::to_string(ZMRunState::shared().continueEggCost));
    if (noBtn) {
        noBtn->removeAllActions();
        // The no button stays transparent here; show fades it back in.
        noBtn->alpha = 0;
    }
}

void ZMContinueNode::show(ZMContinueItemUse kind) {
    ZMPopupLog::record(className(), kindName(kind));
    // Leftover actions from a previous show, such as a pending park from endRun, are cleared
    // before the new offer starts.
    removeAllActions();
    reset();
    // Cleared after reset so that presses and the clock's timeout count for this show.
    answered_ = false;
    continueType = kind;
    const std::pair<ZMButtonPtr, ZMContinueItemUse> buttons[] = {{continueHeartBtn, ZMContinueItemUse::heart},
                                                                 {continueEggBtn, ZMContinueItemUse::egg},
                                                                 {continueVideoBtn, ZMContinueItemUse::reward}};
    // Only the button whose kind matches stays visible; for example, show(egg) hides the heart and
    // video buttons.
    for (const auto& [button, use] : buttons)
        if (button) button->hidden = use != kind;
    if (clock) {
        clock->start(calling(&ZMContinueNode::clockRanOut));
    }
    if (noBtn) {
        noBtn->removeAllActions();
        // With a clock, the no button appears after 1.5 s plus a 0.1 s fade; without one, it is
        // fully visible at once.
        if (clock) noBtn->runAction(sk::Action::sequence({sk::Action::wait(noButtonDelay), sk::Action::fadeIn(noButtonFade)}));
        else noBtn->alpha = 1;
    }
    if (auto node = gameNode()) {
        setLabelText(levelLb, "LEVEL " + std::to_string(node->currentLevel));
        setLabelText(scoreLb, std::to_string(node->currentScore()));
    }
    showPopup();
}

bool ZMContinueNode::takeAnswer() {
    // Refuses when the show is already answered or the popup is hidden, so presses after leaving
    // do nothing.
    if (answered_ || hidden) return false;
    answered_ = true;
    return true;
}

void ZMContinueNode::accept() {
    // Routes to the offered kind's handler, which applies its own checks.
    switch (continueType) {
    case ZMContinueItemUse::egg: continueWithEgg(); break;
    case ZMContinueItemUse::reward: continueWithVideo(); break;
    case ZMContinueItemUse::heart: continueWithHeart(); break;
    }
}

void ZMContinueNode::continueWithEgg() {
    if (answered_ || hidden) return;
    // With too few chestnuts the press is ignored, and the offer stays open with the clock
    // running.
    if (ZMUserData::shared().egg() < ZMRunState::shared().continueEggCost) return;
    takeAnswer();
    if (clock) clock->stop();
    svc::Analytics::logEvent(eggEvent);
    // Payment happens only after the popup has hidden and reset. The price is raised after
    // continueGame, so the next show's reset writes the higher price.
    hideThen([] {
        auto& data = ZMUserData::shared();
        auto& run = ZMRunState::shared();
        data.setEgg(data.egg() - run.continueEggCost);
        auto scene = ZMGameScene::current();
        if (scene) scene->showEggSpent();
        if (scene && scene->gameNode) scene->gameNode->continueGame();
        run.raiseContinueEggCost();
    });
}

void ZMContinueNode::continueWithVideo() {
    if (answered_ || hidden) return;
    // Without an available video the press is ignored and the offer stays open.
    if (!ZMVideoGift::available()) return;
    takeAnswer();
    if (clock) clock->stop();
    // Parked before the video plays; answered_ stays true, so later presses are ignored.
    park();
    svc::Analytics::logEvent(rewardEvent);
    // videoContinue runs once the video is paid for; the other callback ends the run with the
    // mode's end popup, either the failed challenge or game over.
    QPAppClient::shared()->showRewardVideo(
        calling(&ZMContinueNode::videoContinue),
        [] {
            auto scene = ZMGameScene::current();
            if (!scene) return;
            if (ZMRunState::shared().isChallengeMode) scene->showFailedChallenge();
            else if (scene->gameoverNode) scene->gameoverNode->show();
        });
}

void ZMContinueNode::clockRanOut() {
    // A press answered first (the heart continue stops the clock only in its flash).
    if (!answered_) endRun();
}

void ZMContinueNode::videoContinue() {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    // The game-over popup is dismissed and this popup parked again before the run continues.
    if (scene->gameoverNode) scene->gameoverNode->dismiss();
    park();
    if (scene->gameNode) scene->gameNode->continueGame();
}

void ZMContinueNode::continueWithHeart() {
    if (answered_ || hidden) return;
    // The clock is not stopped here. reset inside hideThen stops it, and answered_ keeps a timeout
    // in between from ending the run.
    if (ZMUserData::shared().heart() < 1) return;
    takeAnswer();
    svc::Analytics::logEvent(heartEvent);
    hideThen([] {
        auto& data = ZMUserData::shared();
        // One heart is spent even without a scene; the label refresh, the broken-heart effect and
        // continueGame need the scene.
        data.setHeart(data.heart() - 1);
        auto scene = ZMGameScene::current();
        if (!scene) return;
        scene->updateHeartLabel();
        scene->showBrokenHeart();
        if (scene->gameNode) scene->gameNode->continueGame();
    });
}

void ZMContinueNode::decline() {
    // A second decline, or a decline after another answer, is ignored.
    if (!takeAnswer()) return;
    if (clock) clock->stop();
    endRun();
}

void ZMContinueNode::endRun() {
    // Set here as well because clockRanOut reaches endRun without takeAnswer, and later presses
    // must be ignored.
    answered_ = true;
    auto scene = gameScene();
    if (!scene) return;
    auto parkSelf = calling(&ZMContinueNode::park);
    if (ZMRunState::shared().isChallengeMode) {
        // In challenge mode without a failed-challenge popup, nothing is shown and this popup
        // stays up.
        if (!scene->failedChallengeNode) return;
        scene->showFailedChallenge();
        // Parked when the challenge-failed popup comes up, at the height of its flash.
        runAction(sk::Action::sequence({sk::Action::wait(ZMPScene::flashDuration), sk::Action::run(parkSelf)}));
    } else if (scene->gameoverNode) {
        // The game-over popup receives park, to run when it comes up.
        scene->gameoverNode->show(parkSelf);
    }
}

void ZMContinueNode::hideThen(std::function<void()> completion) {
    // A weak pointer, so the hide completion does nothing to a node that is already gone.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    hide([weak, completion = std::move(completion)] {
        auto self = std::dynamic_pointer_cast<ZMContinueNode>(weak.lock());
        // Order: reset first, then the caller's completion, which runs even if this node is gone,
        // then the particle effects are removed.
        if (self) self->reset();
        if (completion) completion();
        if (self) self->removeParticleEffects();
    });
}

void ZMContinueNode::park() {
    reset();
    hideImmediately();
    removeParticleEffects();
}
