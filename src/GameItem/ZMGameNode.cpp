// The run: construction, score, start, restart, game over, the choice after it and continue.
// Levels are in ZMGameNodeLevel.cpp, the target's effects in ZMGameNodeEffects.cpp.
#include "GameItem/ZMGameNode.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNodeSupport.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Libs/GCHub.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Haptics.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMVibrateSystem.h"

namespace {

// Reads "ZMLeaderboardPrefix" from the app's info dictionary; a missing or empty value falls back
// to the built-in prefix.
std::string leaderboardPrefix() {
    auto prefix = fnd::Bundle::main().objectForInfoDictionaryKey("ZMLeaderboardPrefix").stringOr("");
    return prefix.empty() ? std::string("com.zealmark.zmknife") : prefix;
}

} // namespace

ZMGameNode::ZMGameNode() = default;
ZMGameNode::~ZMGameNode() = default;

// Wraps a delayed step so it runs only while the node exists and runGeneration_ is unchanged;
// restartGame bumps the generation, so waits from the earlier run do nothing.
std::function<void()> ZMGameNode::whileSameRun(std::function<void(ZMGameNode&)> step) {
    return [weak = weak_from_this(), generation = runGeneration_, step = std::move(step)] {
        auto node = weak.lock();
        if (node && node->runGeneration_ == generation) step(*node);
    };
}

// Stores the score and shows it on the scene's label when a scene is shown.
void ZMGameNode::setCurrentScore(int score) {
    currentScore_ = score;
    if (auto scene = ZMRunScene::current()) scene->updateScoreLabel(score);
}

void ZMGameNode::addScore(int points) {
    // Summed in 64 bits and clamped to 0…maxCounter, so a large sum cannot overflow and negative
    // points stop at 0.
    setCurrentScore(int(std::clamp<int64_t>(int64_t(currentScore()) + points, 0, ZMUserData::maxCounter)));
    // Once set, the flag stays true for the rest of the run.
    if (ZMUserData::shared().bestScore() < currentScore() && !isNewBestScore) isNewBestScore = true;
}

void ZMGameNode::setupGame() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    auto& data = ZMUserData::shared();
    // A classic run resumes only with a saved score other than -1 and a saved level above 1;
    // gameOver writes -1 to curLevel, so an ended run does not resume.
    const bool resume = data.curScore() != -1 && data.curLevel() > 1 && !zmgamenode::challengeMode();
    if (resume) {
        // The saved level order is restored into the run state and saved back.
        ZMGameConstant::levelOrder() = data.levelArray();
        ZMGameConstant::saveLevelOrder();
    }
    setCurrentScore(resume ? data.curScore() : 0);
    // A player whose best level is still 1, or best score 0, gets a new best from any progress, so
    // the flags start true.
    isNewBestLevel = data.bestLevel() == 1;
    isNewBestScore = data.bestScore() == 0;

    // An earlier mainNode is removed first, so a second setup leaves no stale node.
    if (mainNode) {
        mainNode->removeAllActions();
        mainNode->removeFromParent();
    }
    mainNode = sk::Node::create();
    mainNode->position = {0, mainPosY};
    mainNode->zPosition = 50;
    scene->sceneNode()->addChild(mainNode);

    if (zmgamenode::challengeMode()) {
        auto package = ZMChallengeMode::currentPackage();
        // A challenge starts at the next unfinished one; for example, progress.first 6 gives
        // challenge 7, which is stage 20 with the default packageInfo.
        currentLevel = package->firstStageOfGroup(data.challengeProgress(*package).first + 1);
    } else {
        currentLevel = resume ? data.curLevel() : 1;
    }
    updateLevelLabel();
    setupLevel(currentLevel);

    if (midNode) {
        midNode->removeAllActions();
        midNode->removeFromParent();
    }
    // midNode is recreated after the level is built, at mainNode's position.
    midNode = sk::Node::create();
    midNode->position = mainNode->position;
    scene->sceneNode()->addChild(midNode);

    countPlay();
    // A resumed run keeps its stored second chance and a new run gets 1; either way it is saved.
    secondChance = resume ? data.secondChance() : 1;
    saveSecondChance();
}

// Each counter stops at playedCountToTrack; challenge play is counted per package only for the
// names "Jungle" and "Ancient".
void ZMGameNode::countPlay() {
    auto& settings = ZMUserSetting::shared();
    constexpr int limit = ZMUserSetting::playedCountToTrack;
    if (settings.playedCount() < limit) settings.setPlayedCount(settings.playedCount() + 1);
    if (zmgamenode::challengeMode()) {
        const std::string name = ZMChallengeMode::currentPackage()->name;
        if (name == "Jungle" && settings.playedJungleCount() < limit)
            settings.setPlayedJungleCount(settings.playedJungleCount() + 1);
        else if (name == "Ancient" && settings.playedAncientCount() < limit)
            settings.setPlayedAncientCount(settings.playedAncientCount() + 1);
    } else if (settings.playedClassicCount() < limit) {
        settings.setPlayedClassicCount(settings.playedClassicCount() + 1);
    }
}

void ZMGameNode::restartGame() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // Waits and banners of the run before the restart no longer act.
    ++runGeneration_;
    // The level order is filled only when it is empty.
    ZMGameConstant::resetLevelOrder();
    scene->layoutForHandedness();

    setCurrentScore(0);
    // All run flags are cleared, the second chance goes back to 1 and is saved, and the continue
    // cost is reset.
    isNewBestScore = isNewBestLevel = isGameOver = isPause = gameStarted = false;
    secondChance = 1;
    saveSecondChance();
    ZMRunState::shared().resetContinueEggCost();

    // midNode's scale is reset and its children cleared around the removal of queues and obstacles
    // from the scene root.
    if (midNode) midNode->setScale(1);
    zmgamenode::removeQueuesAndObstacles(*scene->sceneNode(), false);
    if (midNode) midNode->removeAllChildren();
    pauseRotation(false);
    if (mainCircle) {
        mainCircle->removeAllActions();
        mainCircle->removeFromParent();
    }
    if (mainNode) {
        mainNode->removeAllActions();
        mainNode->removeAllChildren();
    }
    // The same level is rebuilt, not level 1: currentLevel is left as it was.
    setupLevel(currentLevel);
    countPlay();
}

void ZMGameNode::gameOver() {
    // Set before the scene check, so the run counts as over even without a scene; knockOff tests
    // this flag to call gameOver only once.
    isGameOver = true;
    auto scene = ZMRunScene::current();
    if (!scene) return;
    auto& data = ZMUserData::shared();
    // The best score is saved only when beaten.
    if (currentScore() > data.bestScore()) data.setBestScore(currentScore());
    // The death event is logged only for level numbers within the classic level count.
    if (currentLevel <= ZMGameConstant::levelCount) svc::Analytics::logEvent("Dead_level_" + std::to_string(currentLevel));
    GCHub::reportScore(bestScoreLeaderboard(), data.bestScore());
    GCHub::reportScore(bestLevelLeaderboard(), data.bestLevel());
    if (ZMUserSetting::shared().vibrateOn() && SMVibrateSystem::isSupportHaptic()) svc::Haptics::impactHeavy();

    const sk::NodePtr root = scene->sceneNode();
    // The root's running actions are dropped before the delayed offer is queued below.
    root->removeAllActions();
    for (const auto& queue : zmgamenode::queuesOf(*root)) queue->hidden = true;
    if (mainCircle) mainCircle->color = sk::Color(1, 1, 1, 0);
    pauseRotation(true);
    // Only a classic run clears its saved level; challenge progress is untouched.
    if (!zmgamenode::challengeMode()) data.setCurLevel(-1);

    std::weak_ptr<ZMRunScene> weakScene = scene;
    // The delay runs on midNode when there is one, else on the root; whileSameRun drops it if the
    // run was restarted or the node is gone.
    sk::NodePtr carrier = midNode ? midNode : root;
    carrier->runAction(sk::Action::wait(continueDelay), whileSameRun([weakScene](ZMGameNode& node) {
                           offerContinue(weakScene, node.weak_from_this());
                       }));
}

void ZMGameNode::offerContinue(const std::weak_ptr<ZMRunScene>& weakScene, const std::weak_ptr<ZMGameNode>& weakNode) {
    auto scene = weakScene.lock();
    auto node = weakNode.lock();
    if (!scene || !node) return;
    auto& data = ZMUserData::shared();
    const auto& run = ZMRunState::shared();

    // The free continue is offered once per run: secondChance is zeroed and saved before its popup
    // shows.
    if (node->secondChance > 0) {
        if (scene->hasFreeContinue()) {
            node->secondChance = 0;
            node->saveSecondChance();
            scene->showFreeContinue([weakNode] {
                if (auto n = weakNode.lock()) n->continueGame();
            });
            return;
        }
    }
    // A rule whose popup the scene lacks gives way to the next, so a run never ends without one.
    if (scene->hasContinueOffer() && run.continueEggCost > 0 && data.egg() >= run.continueEggCost) {
        scene->showContinueOffer(ZMContinueItemUse::egg);
        return;
    }
    auto client = QPAppClient::shared();
    // Next comes a reward-video offer, when the ad client reports one ready.
    if (scene->hasContinueOffer() && client && client->isRewardVideoAvailable()) {
        scene->showContinueOffer(ZMContinueItemUse::reward);
        return;
    }
    // With no continue to offer, the run ends on the challenge-failed or game-over screen.
    if (zmgamenode::challengeMode()) {
        scene->showFailedChallenge();
    } else {
        scene->showGameover();
    }
}

void ZMGameNode::continueGame() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // A classic run writes its level back, undoing the -1 written by gameOver, so it can resume
    // again.
    if (!zmgamenode::challengeMode()) ZMUserData::shared().setCurLevel(currentLevel);
    if (mainCircle) mainCircle->colorBlendFactor = 0;
    pauseRotation(false);
    // The hidden queues are shown again and refilled before play goes on.
    for (const auto& queue : zmgamenode::queuesOf(*scene->sceneNode())) {
        queue->hidden = false;
        queue->refill();
    }
    isGameOver = false;
    ZMGameSound::playEffect(updateSound);
    logLevelStart();
}

void ZMGameNode::saveSecondChance() { ZMUserData::shared().setSecondChance(secondChance); }

void ZMGameNode::logLevelStart() {
    if (zmgamenode::challengeMode()) {
        auto package = ZMChallengeMode::currentPackage();
        // The challenge event names the package and the challenge number; for example, stage 20 of
        // "Jungle" logs "Play_Jungle_7".
        svc::Analytics::logEvent("Play_" + package->name + "_" + std::to_string(package->groupOfStage(currentLevel)));
    } else {
        svc::Analytics::logEvent("Play_level_" + std::to_string(currentLevel));
    }
}

void ZMGameNode::removeLevelNodes() {
    // mainNode and midNode leave the tree while the pointers stay set; a null one is skipped.
    for (const auto& node : {mainNode, midNode}) {
        if (!node) continue;
        node->removeAllActions();
        node->removeFromParent();
    }
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // The queue nodes are found by name among the scene root's children.
    for (const auto& child : zmgamenode::childrenOf(*scene->sceneNode()))
        if (child->name == ZMQueu::queuName) child->removeFromParent();
}

// Leaderboard IDs are the prefix plus ".BestScore" or ".BestLevel".
std::string ZMGameNode::bestScoreLeaderboard() { return leaderboardPrefix() + ".BestScore"; }
std::string ZMGameNode::bestLevelLeaderboard() { return leaderboardPrefix() + ".BestLevel"; }
