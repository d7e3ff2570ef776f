/*
 * Sets up and drives the pause popup. setup binds the back, restart and menu buttons and the
 * switches, and fills the more-games grid when its node names a file. back hides the popup and
 * re-lays out the game scene. restart logs an event and, after more than four played games, goes
 * through the rating prompt before performRestart, which picks the start level and restarts the
 * game node.
 */
#include "Scene/ZMPauseNode.h"

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMChallengePackage.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"

ZMPauseNode::~ZMPauseNode() { fnd::consoleLog("Deinit Pause"); }

void ZMPauseNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    setupButton("backBtn", calling(&ZMPauseNode::back));
    prepareLabel("title");
    prepareAnimatedNode(baseNode->childNodeWithName("title_board"));
    setupSwitches();
    setupButton("restartBtn", calling(&ZMPauseNode::restart));
    setupButton("homeBtn", &GameViewController::goHomeFromMenu);
    setupButton("rateBtn", &GameViewController::openRatingFromMenu);
    setupButton("leaderboardBtn", &GameViewController::openLeaderboardFromMenu);
    if (auto grid = baseNode->childNodeWithName("moreGame"))
        if (const std::string* file = grid->userValue("fileName").asString()) QPMoreGamesNode::make(grid, *file);
}

void ZMPauseNode::show() { showPopup(); }

void ZMPauseNode::back() {
    hide();
    if (auto scene = ZMGameScene::current()) scene->layoutForHandedness();
}

void ZMPauseNode::restart() {
    svc::Analytics::logEvent(restartEvent);
    if (ZMUserSetting::shared().playedCount() > 4)
        QPAppClient::checkRatePrompt(calling(&ZMPauseNode::performRestart));
    else
        performRestart();
}

void ZMPauseNode::performRestart() {
    hide();
    auto scene = ZMGameScene::current();
    auto node = scene ? scene->gameNode : nullptr;
    // Without a game scene or game node the popup is still hidden, but nothing restarts.
    if (!node) return;
    if (ZMRunState::shared().isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        // Starts at the first stage of the group after the passed count: with challengeProgress's
        // first value at 2, that is the first stage of group 3.
        node->currentLevel = package->firstStageOfGroup(ZMUserData::shared().challengeProgress(*package).first + 1);
    } else {
        node->currentLevel = 1;
    }
    node->updateLevelLabel();
    node->restartGame();
}
