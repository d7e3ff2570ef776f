#include "GameItem/ZMGameNode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Extension/MathHelpers.h"
#include "Extension/NodeHelpers.h"
#include "Extension/ParticleSystem.h"
#include "Extension/SpriteSlicing.h"
#include "Extension/ZMMainCircleShadow.h"
#include "Extension/ZMParticle.h"
#include "GameItem/Obstacle/ZMEggObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Libs/GCHub.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Haptics.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMVibrateSystem.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMBossElertNode.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMFreeContinueNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMNextChallengeNode.h"

namespace {

constexpr double kBase = ZMGameConstant::baseCircleRadius;
// Speed factor of stuck things flying off at the explosion, per point from the centre.
constexpr double kExplodeSpeedFactor = 9;

void playEffect(const std::string& name, float volume = 1.0f) {
    if (auto player = audio::SoundPlayer::shared()) player->playEffect(name, volume, 1.0f, 0.0f, false);
}

// Copies, so that removing nodes while walking is safe.
std::vector<sk::NodePtr> childrenOf(const sk::Node& node) { return node.children(); }

std::vector<std::shared_ptr<ZMQueu>> queuesOf(const sk::Node& scene) {
    std::vector<std::shared_ptr<ZMQueu>> queues;
    for (const auto& child : scene.children())
        if (auto queue = sk::nodeCast<ZMQueu>(child)) queues.push_back(queue);
    return queues;
}

// Removes every knife queue and obstacle that is a direct child of the scene.
void removeQueuesAndObstacles(sk::Node& scene, bool withChildren) {
    for (const auto& child : childrenOf(scene)) {
        if (!sk::nodeCast<ZMQueu>(child) && !sk::nodeCast<ZMObstacle>(child)) continue;
        child->removeAllActions();
        if (withChildren) child->removeAllChildren();
        child->removeFromParent();
    }
}

// A debris body: a dynamic 0.1 circle that falls and touches nothing.
std::shared_ptr<sk::PhysicsBody> debrisBody() {
    auto body = sk::PhysicsBody::circle(0.1);
    body->isDynamic = true;
    body->affectedByGravity = true;
    body->allowsRotation = true;
    body->categoryBitMask = 0;
    body->contactTestBitMask = 0;
    body->collisionBitMask = 0;
    return body;
}

sk::TimingMode timingModeOf(int mode) {
    switch (mode) {
    case ZMLevelRotationStep::easeInEaseOut: return sk::TimingMode::EaseInEaseOut;
    case ZMLevelRotationStep::easeOut: return sk::TimingMode::EaseOut;
    default: return sk::TimingMode::Linear;
    }
}

std::string upperCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

void setLabelText(const sk::NodePtr& label, const std::string& text) {
    if (auto plain = sk::nodeCast<sk::LabelNode>(label)) plain->text = text;
    else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) bitmap->text = text;
}

std::string leaderboardPrefix() {
    auto prefix = fnd::Bundle::main().objectForInfoDictionaryKey("ZMLeaderboardPrefix").stringOr("");
    return prefix.empty() ? std::string("com.zealmark.zmknife") : prefix;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, score and the run.

ZMGameNode::ZMGameNode() = default;
ZMGameNode::~ZMGameNode() = default;

std::function<void()> ZMGameNode::whileSameRun(std::function<void(ZMGameNode&)> step) {
    return [weak = weak_from_this(), generation = runGeneration_, step = std::move(step)] {
        auto node = weak.lock();
        if (node && node->runGeneration_ == generation) step(*node);
    };
}

void ZMGameNode::setCurrentScore(int score) {
    currentScore_ = score;
    auto scene = ZMGameScene::current();
    if (scene && scene->scoreLabel) scene->scoreLabel->setText(std::to_string(score));
}

void ZMGameNode::addScore(int points) {
    setCurrentScore(currentScore() + points);
    if (ZMUserData::shared().bestScore() < currentScore() && !isNewBestScore) isNewBestScore = true;
}

void ZMGameNode::setupGame() {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    auto& data = ZMUserData::shared();
    const bool resume = data.curScore() != -1 && data.curLevel() > 1 && !isChallengeMode;
    if (resume) {
        ZMGameConstant::levelOrder() = data.levelArray();
        ZMGameConstant::saveLevelOrder();
    }
    setCurrentScore(resume ? data.curScore() : 0);
    isNewBestLevel = data.bestLevel() == 1;
    isNewBestScore = data.bestScore() == 0;

    if (mainNode) {
        mainNode->removeAllActions();
        mainNode->removeFromParent();
    }
    mainNode = sk::Node::create();
    mainNode->position = {0, mainPosY};
    mainNode->zPosition = 50;
    scene->addChild(mainNode);

    if (isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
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
    midNode = sk::Node::create();
    midNode->position = mainNode->position;
    scene->addChild(midNode);

    countPlay();
    secondChance = resume ? data.secondChance() : 1;
    saveSecondChance();
}

void ZMGameNode::countPlay() {
    auto& settings = ZMUserSetting::shared();
    constexpr int limit = ZMUserSetting::playedCountToTrack;
    if (settings.playedCount() < limit) settings.setPlayedCount(settings.playedCount() + 1);
    if (isChallengeMode) {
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
    auto scene = ZMGameScene::current();
    if (!scene) return;
    // Waits and banners of the run before the restart no longer act.
    ++runGeneration_;
    ZMGameConstant::resetLevelOrder();
    scene->layoutForHandedness();

    setCurrentScore(0);
    isNewBestScore = isNewBestLevel = isGameOver = isPause = gameStarted = false;
    secondChance = 1;
    saveSecondChance();
    continueEggCost = 100;

    if (midNode) midNode->setScale(1);
    removeQueuesAndObstacles(*scene, false);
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
    setupLevel(currentLevel);
    countPlay();
}

void ZMGameNode::gameOver() {
    isGameOver = true;
    auto scene = ZMGameScene::current();
    if (!scene) return;
    auto& data = ZMUserData::shared();
    if (currentScore() > data.bestScore()) data.setBestScore(currentScore());
    if (currentLevel <= ZMGameConstant::levelCount) svc::Analytics::logEvent("Dead_level_" + std::to_string(currentLevel));
    GCHub::reportScore(bestScoreLeaderboard(), data.bestScore());
    GCHub::reportScore(bestLevelLeaderboard(), data.bestLevel());
    if (ZMUserSetting::shared().vibrateOn() && SMVibrateSystem::isSupportHaptic()) svc::Haptics::impactHeavy();

    scene->removeAllActions();
    for (const auto& queue : queuesOf(*scene)) queue->hidden = true;
    if (mainCircle) mainCircle->color = sk::Color(1, 1, 1, 0);
    pauseRotation(true);
    if (!isChallengeMode) data.setCurLevel(-1);

    std::weak_ptr<ZMGameScene> weakScene = scene;
    sk::NodePtr carrier = midNode ? midNode : sk::NodePtr(scene);
    carrier->runAction(sk::Action::wait(continueDelay), whileSameRun([weakScene](ZMGameNode& node) {
                           offerContinue(weakScene, node.weak_from_this());
                       }));
}

void ZMGameNode::offerContinue(const std::weak_ptr<ZMGameScene>& weakScene, const std::weak_ptr<ZMGameNode>& weakNode) {
    auto scene = weakScene.lock();
    auto node = weakNode.lock();
    if (!scene || !node) return;
    auto& data = ZMUserData::shared();

    if (node->secondChance > 0) {
        if (auto banner = sk::nodeCast<ZMFreeContinueNode>(scene->childNodeWithName("FreeContinueNode"))) {
            node->secondChance = 0;
            node->saveSecondChance();
            banner->show([weakNode] {
                if (auto n = weakNode.lock()) n->continueGame();
            });
            return;
        }
    }
    // A rule whose popup the scene lacks gives way to the next, so a run never ends without one.
    if (scene->continueNode && continueEggCost > 0 && data.egg() >= continueEggCost) {
        scene->continueNode->show(ZMContinueItemUse::egg);
        return;
    }
    auto client = QPAppClient::shared();
    if (scene->continueNode && client && client->isRewardVideoAvailable()) {
        scene->continueNode->show(ZMContinueItemUse::reward);
        return;
    }
    if (isChallengeMode) {
        if (scene->failedChallengeNode) scene->failedChallengeNode->show();
    } else if (scene->gameoverNode) {
        scene->gameoverNode->show();
    }
}

void ZMGameNode::continueGame() {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    if (!isChallengeMode) ZMUserData::shared().setCurLevel(currentLevel);
    if (mainCircle) mainCircle->colorBlendFactor = 0;
    pauseRotation(false);
    for (const auto& queue : queuesOf(*scene)) {
        queue->hidden = false;
        const int missing = queue->knifeCount() - int(queue->children().size());
        for (int i = 0; i < missing; ++i) queue->addKnife();
    }
    isGameOver = false;
    playEffect(updateSound);
    logLevelStart();
}

void ZMGameNode::saveSecondChance() { ZMUserData::shared().setSecondChance(secondChance); }

void ZMGameNode::logLevelStart() {
    if (isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        svc::Analytics::logEvent("Play_" + package->name + "_" + std::to_string(package->groupOfStage(currentLevel)));
    } else {
        svc::Analytics::logEvent("Play_level_" + std::to_string(currentLevel));
    }
}

void ZMGameNode::removeLevelNodes() {
    for (const auto& node : {mainNode, midNode}) {
        if (!node) continue;
        node->removeAllActions();
        node->removeFromParent();
    }
    auto scene = ZMGameScene::current();
    if (!scene) return;
    for (const auto& child : childrenOf(*scene))
        if (child->name == ZMQueu::queuName) child->removeFromParent();
}

std::string ZMGameNode::bestScoreLeaderboard() { return leaderboardPrefix() + ".BestScore"; }
std::string ZMGameNode::bestLevelLeaderboard() { return leaderboardPrefix() + ".BestLevel"; }

// ---------------------------------------------------------------------------------------------
// Level sequence.

bool ZMGameNode::isBossLevel(int level) {
    if (isChallengeMode) return ZMChallengeMode::currentPackage()->isBossStage(level);
    return level > 0 && level % 5 == 0;
}

void ZMGameNode::setupLevel(int level) {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    removeQueuesAndObstacles(*scene, true);
    const bool boss = isBossLevel(level);
    if (GameViewController::shared().playAsEditor || isChallengeMode || level <= ZMGameConstant::levelCount)
        beginLevel(level, boss);
    else
        beginLevel(10 + randomBelow(93), boss);

    if (auto bg = sk::nodeCast<sk::SpriteNode>(scene->childNodeWithName("bg"))) {
        auto name = ZMGameConstant::challengeBackground();
        if (name && name != currentBackgroundName) {
            currentBackgroundName = name;
            bg->texture = sk::Texture::named(*name);
        }
    }
    isPause = false;
}

void ZMGameNode::beginLevel(int level, bool isBoss) {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    if (!isChallengeMode) {
        auto& data = ZMUserData::shared();
        data.setCurScore(currentScore());
        data.setCurLevel(currentLevel);
    }
    logLevelStart();
    if (!isBoss) {
        readLevelFile(level, false);
        return;
    }
    showBossBanner(scene, int(ZMBossElertType::fight), whileSameRun([level](ZMGameNode& node) {
        node.readLevelFile(level, true);
    }));
}

void ZMGameNode::showBossBanner(const std::shared_ptr<ZMGameScene>& scene, int kind, std::function<void()> completion) {
    auto banner = sk::nodeCast<ZMBossElertNode>(scene->childNodeWithName("BossElert"));
    if (!banner) {
        if (completion) completion();
        return;
    }
    banner->showBossAlert(ZMBossElertType(kind), nullptr, std::move(completion));
}

std::string ZMGameNode::levelFileName(int level, bool isBoss) const {
    if (!isChallengeMode) {
        int number = ZMGameConstant::levelCount;
        if (level <= ZMGameConstant::levelCount - 1) {
            auto& order = ZMGameConstant::levelOrder();
            if (order.empty()) ZMGameConstant::resetLevelOrder();
            number = level >= 1 && size_t(level) <= order.size() ? order[size_t(level - 1)] : level;
        }
        return ZMLevelFile::classicName(number);
    }
    auto package = ZMChallengeMode::currentPackage();
    std::string name;
    if (isBoss) {
        int group = package->groupOfStage(level);
        if (group > package->challengeCount) group = randomInt(1, package->challengeCount);
        name = ZMLevelFile::challengeBossName(package->name, group);
    } else {
        const int k = ZMChallengeMode::stageLevel(level);
        name = ZMLevelFile::challengePoolName(ZMChallengeMode::levelPoolSuffix(package->groupOfStage(level)), k);
    }
    fnd::consoleLog(std::string(35, '-') + name);
    return name;
}

void ZMGameNode::resetLevelGeometry() {
    mainCircleRadius = kBase;
    extraCircleDistance = kBase + ZMGameConstant::orbitInset;
    mainCircleSpeed = 1;
    rotDirection = 1;
    ZMQueu::flightDuration = ZMGameConstant::knifeFlightTime;
}

void ZMGameNode::readLevelFile(int level, bool isBoss) {
    if (!ZMGameScene::current()) return;
    resetLevelGeometry();
    auto read = ZMLevelFile::load(levelFileName(level, isBoss));
    if (read) buildLevel(*read);
}

void ZMGameNode::buildLevel(const ZMLevel& level) {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    mainCircleRadius = level.mainCircleRadius();
    extraCircleDistance = level.extraCircleDistance();
    mainCircleSpeed = level.mainCircleSpeed();
    rotDirection = level.rotDirection();
    queuDistance = level.queuDistance();

    createMainCircle(level.planetType, level.obstacles);
    allKnifeCount = 0;
    for (const auto& target : level.targets) {
        allKnifeCount += target.count;
        addQueue(target.count, target.angle);
    }
    scene->updateKnifeIcons(0, allKnifeCount);

    if (!level.rotateArray.empty() && mainCircle) {
        std::vector<sk::ActionPtr> steps;
        for (const auto& step : level.rotateArray)
            steps.push_back(sk::Action::rotateByAngle(step.direction * step.angle * M_PI / 180, step.duration())
                                ->withTimingMode(timingModeOf(step.timingMode)));
        mainCircle->runAction(sk::Action::repeatForever(sk::Action::sequence(std::move(steps))), mainCircleActionKey);
    }
    playEffect(ZMGameSound::levelStartSound, ZMGameSound::effectVolume);
}

void ZMGameNode::checkLevelCompleted() {
    if (isChecked || isGameOver) return;
    auto scene = ZMGameScene::current();
    if (!scene) return;
    for (const auto& queue : queuesOf(*scene))
        if (queue->knifeCount() > 0) return;
    // Set only once the level is found complete, so a tap that empties several queues still
    // completes it at the last queue's check.
    isChecked = true;
    isPause = true;
    scene->removeAllActions();
    explodeMainCircle();

    const int level = currentLevel;
    auto nextAfterBanner = whileSameRun([](ZMGameNode& node) {
        auto shown = ZMGameScene::current();
        if (!shown) return;
        shown->runAction(sk::Action::wait(0), node.whileSameRun([](ZMGameNode& n) {
            if (auto s = ZMGameScene::current()) n.showNextBackgroundThenNextLevel(s);
        }));
    });

    if (isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        if (package->isBossStage(level)) {
            const int group = package->groupOfStage(level);
            auto& data = ZMUserData::shared();
            if (data.challengeProgress(*package).first < group) data.setChallengeProgress(*package, group);
            if (scene->nextChallengeNode) {
                scene->runAction(sk::Action::wait(nextLevelDelay), whileSameRun([nextAfterBanner](ZMGameNode& node) {
                    auto shown = ZMGameScene::current();
                    if (!shown) return;
                    node.showBossBanner(shown, int(ZMBossElertType::defeat), [nextAfterBanner] {
                        auto s = ZMGameScene::current();
                        if (s && s->nextChallengeNode) s->nextChallengeNode->show(nextAfterBanner);
                    });
                }));
                return;
            }
        }
        scheduleNextLevel(nextLevelDelay);
        return;
    }
    if (isBossLevel(level)) {
        showBossBanner(scene, int(ZMBossElertType::defeat), nextAfterBanner);
        return;
    }
    scheduleNextLevel(nextLevelDelay);
}

void ZMGameNode::scheduleNextLevel(double delay) {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    scene->runAction(sk::Action::wait(delay), whileSameRun([](ZMGameNode& node) {
        if (auto s = ZMGameScene::current()) node.showNextBackgroundThenNextLevel(s);
    }));
}

void ZMGameNode::showNextBackgroundThenNextLevel(const std::shared_ptr<ZMGameScene>& scene) {
    auto bg = sk::nodeCast<sk::SpriteNode>(scene->childNodeWithName("bg"));
    auto name = ZMGameConstant::challengeBackground();
    if (bg && name && name != currentBackgroundName) {
        currentBackgroundName = name;
        std::weak_ptr<sk::SpriteNode> weakBg = bg;
        auto step = whileSameRun([weakBg, image = *name](ZMGameNode& node) {
            if (auto sprite = weakBg.lock()) sprite->texture = sk::Texture::named(image);
            node.nextLevel();
        });
        // Without the flash overlay the transition would never run its block.
        if (scene->childNodeWithName("bgTop")) scene->flashTransition(step);
        else step();
        return;
    }
    nextLevel();
}

void ZMGameNode::nextLevel() {
    currentLevel += 1;
    updateLevelLabel();
    auto scene = ZMGameScene::current();
    auto& data = ZMUserData::shared();
    if (data.bestLevel() < currentLevel && !isChallengeMode) {
        data.setBestLevel(currentLevel);
        if (!isNewBestLevel) {
            isNewBestLevel = true;
            if (scene) ZMParticle::showNewBestLevel(*scene);
        }
    }
    setupLevel(currentLevel);
}

void ZMGameNode::updateLevelLabel() {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    if (!isChallengeMode) {
        setLabelText(scene->lbLevel, "LEVEL " + std::to_string(currentLevel));
        return;
    }
    auto package = ZMChallengeMode::currentPackage();
    scene->updateStageProgress(package->indexInGroup(currentLevel), package->stagesInGroup(currentLevel));
    const std::string text = upperCased(package->name) + " CHALLENGE " + std::to_string(package->groupOfStage(currentLevel));
    if (auto plain = sk::nodeCast<sk::LabelNode>(scene->lbLevel)) {
        plain->text = text;
    } else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel)) {
        // A bitmap-font label shows the challenge too, fitted to its width.
        bitmap->text = text;
        fitLabelToLimitWidth(*bitmap);
    }
}

void ZMGameNode::fitLevelLabel() {
    if (isChallengeMode) return;
    auto scene = ZMGameScene::current();
    if (!scene || !scene->lbLevel) return;
    auto& label = scene->lbLevel;
    setLabelText(label, "LEVEL " + std::to_string(currentLevel));
    if (auto plain = sk::nodeCast<sk::LabelNode>(label)) fitLabelToLimitWidth(*plain);
    else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) fitLabelToLimitWidth(*bitmap);
}

// ---------------------------------------------------------------------------------------------
// Target building.

std::optional<ZMMainCircleType> ZMGameConstant::planetTypeForLevel(int level) {
    if (GameViewController::shared().playAsEditor) return std::nullopt;
    if (ZMGameNode::isBossLevel(level)) return std::nullopt;
    if (level <= 10 && ZMUserData::shared().bestLevel() < 11) return ZMMainCircleType(ZMMainCircleType::wood1);
    return ZMMainCircleType(ZMMainCircleType::Case(randomBelow(3)));
}

std::pair<std::shared_ptr<ZMObstacle>, std::shared_ptr<sk::PhysicsBody>> ZMGameConstant::makeObstacle(int kind) {
    auto offsetOf = [](const sk::SpriteNode& sprite) {
        sk::Rect frame = sprite.frame();
        return sk::Point(frame.width() * sprite.anchorPoint.x, frame.height() * sprite.anchorPoint.y);
    };
    if (kind == 1) {
        auto egg = std::make_shared<ZMEggObstacle>(
            ZMEggObstacle::imageName,
            std::vector<std::string>{ZMEggObstacle::pieceImage1, ZMEggObstacle::pieceImage2});
        egg->setScale(0.95);
        egg->bonusDistance = 29;
        egg->zPosition = 1;
        static const std::vector<sk::Point> outline{{23, 62}, {9, 58}, {1, 43}, {1, 25}, {9, 8},
                                                    {24, 0},  {42, 11}, {48, 28}, {49, 45}, {39, 59}};
        return {egg, sk::PhysicsBody::polygon(closedPolygonPath(outline, offsetOf(*egg)))};
    }
    if (kind == 2) {
        auto spike = ZMStaticObstacle::withImageNamed("ZM_Gameplay_Triangle_Calk");
        spike->bonusDistance = 16;
        spike->zPosition = -1;
        static const std::vector<sk::Point> outline{{3, 22}, {18, 2}, {35, 23}};
        return {spike, sk::PhysicsBody::polygon(closedPolygonPath(outline, offsetOf(*spike)))};
    }
    auto knife = makeKnifeObstacle(ZMKnifeType::normal);
    knife->bonusDistance = 0;
    return {knife, sk::PhysicsBody::circle(0.1)};
}

sk::Path closedPolygonPath(const std::vector<sk::Point>& points, sk::Point offset) {
    sk::Path path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) path.moveTo(points[i] - offset);
        else path.lineTo(points[i] - offset);
    }
    if (!points.empty()) path.close();
    return path;
}

void ZMGameNode::createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles) {
    auto scene = ZMGameScene::current();
    if (!scene || !mainNode) return;
    if (mainCircle) {
        mainCircle->removeAllActions();
        mainCircle->removeAllChildren();
        mainCircle->removeFromParent();
        mainCircle.reset();
    }
    curMainCircleType = type;
    fitLevelLabel();
    if (auto shown = ZMGameConstant::planetTypeForLevel(currentLevel)) {
        curMainCircleType = *shown;
        fitLevelLabel();
    }
    const std::string image = curMainCircleType->textureName();
    auto sprite = sk::SpriteNode::withImageNamed(image);
    const sk::Size natural = sprite->size;
    sprite->size = {0, 0};
    gameStarted = false;

    const double factor = mainCircleRadius / kBase;
    sprite->runAction(sk::Action::group({sk::Action::resizeToWidth(natural.width * factor, growInDuration),
                                         sk::Action::resizeToHeight(natural.height * factor, growInDuration)}),
                      [weak = weak_from_this()] {
                          if (auto node = weak.lock()) node->gameStarted = true;
                      });
    sprite->name = mainPlanetName;
    sprite->zPosition = 1;
    sprite->position = {0, 0};
    mainNode->addChild(sprite);
    mainCircle = sprite;

    createObstacles(obstacles);

    auto shadow = ZMMainCircleShadow::create(image);
    shadow->zPosition = 1;
    sprite->addChild(shadow);

    auto body = sk::PhysicsBody::circle(mainCircleRadius);
    body->categoryBitMask = ZMGameConstant::planetCategory;
    body->contactTestBitMask = ZMGameConstant::bladeCategory;
    body->collisionBitMask = 0;
    body->usesPreciseCollisionDetection = false;
    body->affectedByGravity = false;
    sprite->physicsBody = body;
}

void ZMGameNode::createObstacles(const std::vector<ZMLevelObstacle>& obstacles) {
    if (!ZMGameScene::current() || !mainCircle) return;
    for (const auto& entry : obstacles) {
        if (entry.ratio >= 0) {
            if (random01() * 100 > entry.ratio) continue;
        } else if (entry.type == ZMLevelObstacle::chestnut && randomBelow(2) != 0) {
            continue;
        }
        auto [obstacle, body] = ZMGameConstant::makeObstacle(entry.type - 1);
        if (!obstacle) continue;
        const bool placedKnife = entry.type == ZMLevelObstacle::knife;
        if (placedKnife && obstacle->bladePhysicObject) {
            obstacle->bladePhysicObject->removeFromParent();
            obstacle->bladePhysicObject.reset();
        }
        obstacle->hasPunc = true;
        const double angle = degreesToRadians(entry.angle);
        obstacle->zRotation = degreesToRadians(entry.angle + 90);
        obstacle->name = placedKnife ? "Knife" : kMainObName;
        const double distance = extraCircleDistance + obstacle->bonusDistance;
        obstacle->position = {std::cos(angle) * distance, std::sin(angle) * distance};
        if (body) {
            body->isDynamic = false;
            body->categoryBitMask = ZMGameConstant::obstacleCategory;
            body->contactTestBitMask = ZMGameConstant::bladeCategory;
            body->collisionBitMask = ZMGameConstant::bladeCategory;
            body->affectedByGravity = false;
            body->usesPreciseCollisionDetection = false;
            obstacle->physicsBody = body;
        }
        obstacle->alpha = 0;
        obstacle->runAction(sk::Action::sequence({sk::Action::wait(0.17), sk::Action::fadeIn(0.1)}));
        mainCircle->addChild(obstacle);
    }
}

void ZMGameNode::addQueue(int count, double angle) {
    auto scene = ZMGameScene::current();
    if (!scene || !mainNode) return;
    auto queue = ZMQueu::create(angle);
    queue->name = ZMQueu::queuName;
    const double radians = degreesToRadians(angle);
    queue->position = mainNode->position + sk::Point(std::cos(radians), std::sin(radians)) * queuDistance;
    queue->zPosition = 10;
    scene->addChild(queue);
    for (int i = 0; i < count; ++i) queue->addKnife();
}

void ZMGameNode::pauseRotation(bool paused) {
    if (mainCircle && mainCircle->actionForKey(mainCircleActionKey)) mainCircle->isPaused = paused;
}

// ---------------------------------------------------------------------------------------------
// Hit feedback and the level-end explosion.

void ZMGameNode::shakeMainCircle() {
    if (!mainNode || !mainCircle) return;
    if (mainNode->actionForKey(vibrateActionPlanetKey)) return;
    constexpr double step = 0.07;
    mainNode->runAction(sk::Action::sequence({sk::Action::wait(step), sk::Action::moveToY(mainPosY + 9, step),
                                              sk::Action::moveToY(mainPosY, step)}),
                        vibrateActionPlanetKey);
    for (const auto& child : childrenOf(*mainCircle)) {
        if (!sk::nodeCast<ZMMainCircleShadow>(child)) continue;
        child->removeAllActions();
        child->alpha = 0;
        child->runAction(sk::Action::sequence({sk::Action::wait(step), sk::Action::fadeAlphaTo(0.12, step),
                                               sk::Action::fadeAlphaTo(0, step)}));
    }
}

void ZMGameNode::explodeMainCircle() {
    if (!mainCircle || !curMainCircleType || !mainNode) return;
    auto target = mainCircle;
    target->removeAllActions();
    target->size = {0, 0};

    for (const auto& child : childrenOf(*target)) {
        for (const auto& part : child->children()) {
            part->physicsBody.reset();
            part->removeAllActions();
        }
        auto obstacle = sk::nodeCast<ZMObstacle>(child);
        if (!obstacle) continue;
        if (sk::nodeCast<ZMStaticObstacle>(obstacle) && !sk::nodeCast<ZMKnifeObstacle>(obstacle)) obstacle->hidden = true;
        obstacle->removeAllActions();
        auto body = debrisBody();
        const sk::Point offset = target->convertPointToNode(obstacle->position, *mainNode) - target->position;
        body->velocity = offset * kExplodeSpeedFactor;
        const double spin = 6 + random01();
        body->angularVelocity = spin * randomSign();
        obstacle->physicsBody = body;
    }

    auto fly = [&](const sk::SpriteNodePtr& piece, sk::Vector velocity) {
        auto body = debrisBody();
        const double spin = 6 + 3 * random01();
        body->angularVelocity = spin * randomSign();
        body->velocity = velocity;
        piece->physicsBody = body;
        piece->runAction(sk::Action::sequence({sk::Action::wait(2), sk::Action::removeFromParent()}));
        mainNode->addChild(piece);
    };
    const auto pieceImages = curMainCircleType->brokenPieceTextures();
    if (!pieceImages.empty()) {
        for (size_t i = 0; i < pieceImages.size(); ++i) {
            auto piece = sk::SpriteNode::withImageNamed(pieceImages[i]);
            piece->position = target->position;
            const double side = i < 3 ? double(i) - 1 : randomBetween(-1, 1);
            const double u1 = random01(), u2 = random01();
            fly(piece, {(250 + 150 * u1) * side, 900 + 1100 * u2});
        }
    } else {
        const double cutX = randomBetween(0.3, 0.7), cutY = randomBetween(0.3, 0.7);
        for (const auto& piece : sliceSprite(*target, {cutX}, {cutY})) {
            const sk::Point p = piece->position - target->position;
            const double u1 = random01(), u2 = random01();
            fly(piece, {p.x * (4 + u1), p.y * (14 + 2 * u2) + 2800});
        }
    }
    if (auto burst = ParticleSystem::makeEmitter("ZM_Particle_PlanetExplosion", target->position.x,
                                                 target->position.y, target->zPosition + 3, 2))
        mainNode->addChild(burst);

    const auto drop = curMainCircleType->dropSound();
    playEffect(drop.first, drop.second);
    ZMGameSound::playBossBreak(currentLevel);
}
