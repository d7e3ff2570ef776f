// A run's levels: setting a level up, choosing and reading its file, building the target, its
// obstacles and knife queues, noticing a completed level and moving on, the level label.
#include "GameItem/ZMGameNode.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>

#include "Extension/MathHelpers.h"
#include "Extension/NodeHelpers.h"
#include "Extension/ZMLabelText.h"
#include "Extension/ZMMainCircleShadow.h"
#include "Extension/ZMParticle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNodeSupport.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Texture.h"

namespace {

// Every level's geometry is measured against this radius: resetLevelGeometry uses it as the radius
// of a level without a file, and createMainCircle scales the target image by mainCircleRadius /
// kBase.
constexpr double kBase = ZMGameConstant::baseCircleRadius;
// Level obstacles show after this wait, fading in over the second time (seconds).
constexpr double kObstacleShowDelay = 0.17;
constexpr double kObstacleFadeIn = 0.1;

// Maps a rotation step's stored mode to an action timing mode; any value other than the two named
// ones, unknown values included, gives linear timing.
sk::TimingMode timingModeOf(int mode) {
    switch (mode) {
    case ZMLevelRotationStep::easeInEaseOut: return sk::TimingMode::EaseInEaseOut;
    case ZMLevelRotationStep::easeOut: return sk::TimingMode::EaseOut;
    default: return sk::TimingMode::Linear;
    }
}

// Upper-cases byte by byte; each char goes through unsigned char so that bytes above 127 never
// reach std::toupper as negative values.
std::string upperCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Level sequence.

bool ZMGameNode::isBossLevel(int level) {
    // In a challenge the package decides which stages are bosses; in classic mode every fifth
    // level from 5 on is one, e.g. 15 is (15 % 5 == 0) while 0 and negative numbers never are.
    if (zmgamenode::challengeMode()) return ZMChallengeMode::currentPackage()->isBossStage(level);
    return level > 0 && level % 5 == 0;
}

void ZMGameNode::setupLevel(int level) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // Clears the previous level's queues and obstacles before anything new is built.
    zmgamenode::removeQueuesAndObstacles(*scene->sceneNode(), true);
    // The boss flag comes from the real level number, so a level past the level count that is
    // swapped for a drawn file number still gets the fight banner on every fifth level.
    const bool boss = isBossLevel(level);
    // The editor, a challenge or a level within the level count plays its own number; beyond the
    // count a number drawn as 10 plus randomBelow(93) is begun instead, so the run keeps going on
    // existing files.
    if (ZMRunState::shared().playAsEditor || zmgamenode::challengeMode() || level <= ZMGameConstant::levelCount)
        beginLevel(level, boss);
    else
        beginLevel(10 + randomBelow(93), boss);

    // The background is replaced only when the challenge background names a different image from
    // the one recorded as current, so an unchanged name reloads no texture.
    if (auto bg = sk::nodeCast<sk::SpriteNode>(scene->sceneNode()->childNodeWithName("bg"))) {
        auto name = ZMGameConstant::challengeBackground();
        if (name && name != ZMRunState::shared().currentBackgroundName) {
            ZMRunState::shared().currentBackgroundName = name;
            bg->texture = sk::Texture::named(*name);
        }
    }
    // Cleared last, after the next level has begun, so the flag stays set while the level switch
    // is in progress.
    isPause = false;
}

void ZMGameNode::beginLevel(int level, bool isBoss) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // Only classic mode saves the running score and level, so a saved classic game resumes at the
    // level being begun.
    if (!zmgamenode::challengeMode()) {
        auto& data = ZMUserData::shared();
        data.setCurScore(currentScore());
        data.setCurLevel(currentLevel);
    }
    logLevelStart();
    if (!isBoss) {
        readLevelFile(level, false);
        return;
    }
    // A boss file is read only after the fight banner finishes; whileSameRun drops the read if a
    // restart began another run meanwhile.
    showBossBanner(*scene, ZMBossElertType::fight, whileSameRun([level](ZMGameNode& node) {
        node.readLevelFile(level, true);
    }));
}

void ZMGameNode::showBossBanner(ZMRunScene& scene, ZMBossElertType kind, std::function<void()> completion) {
    // showBossAlert reports whether a banner was shown; without one the completion runs at once so
    // the level still loads.
    if (scene.showBossAlert(kind, completion)) return;
    if (completion) completion();
}

std::string ZMGameNode::levelFileName(int level, bool isBoss) const {
    if (!zmgamenode::challengeMode()) {
        // Levels at or above the level count all use the file numbered levelCount; lower levels go
        // through the 1-based levelOrder table, e.g. level 3 reads order[2], and a level outside
        // the table uses its own number.
        int number = ZMGameConstant::levelCount;
        if (level <= ZMGameConstant::levelCount - 1) {
            auto& order = ZMGameConstant::levelOrder();
            // The order table is filled on first use.
            if (order.empty()) ZMGameConstant::resetLevelOrder();
            number = level >= 1 && size_t(level) <= order.size() ? order[size_t(level - 1)] : level;
        }
        return ZMLevelFile::classicName(number);
    }
    auto package = ZMChallengeMode::currentPackage();
    std::string name;
    if (isBoss) {
        int group = package->groupOfStage(level);
        // A boss group beyond the package's challengeCount is replaced by a group drawn with
        // randomInt between 1 and challengeCount.
        if (group > package->challengeCount) group = randomInt(1, package->challengeCount);
        name = ZMLevelFile::challengeBossName(package->name, group);
    } else {
        const int k = ZMChallengeMode::stageLevel(level);
        name = ZMLevelFile::challengePoolName(ZMChallengeMode::levelPoolSuffix(package->groupOfStage(level)), k);
    }
    fnd::consoleLog(std::string(35, '-') + name);
    return name;
}

// queuDistance is not reset here; buildLevel sets it, together with everything reset here except
// ZMQueu::flightDuration.
void ZMGameNode::resetLevelGeometry() {
    mainCircleRadius = kBase;
    extraCircleDistance = kBase + ZMGameConstant::orbitInset;
    mainCircleSpeed = 1;
    rotDirection = 1;
    ZMQueu::flightDuration = ZMGameConstant::knifeFlightTime;
}

void ZMGameNode::readLevelFile(int level, bool isBoss) {
    if (!ZMRunScene::current()) return;
    resetLevelGeometry();
    // The file name is composed first, so in a challenge its console line appears before the file
    // is read.
    loadLevel(levelFileName(level, isBoss));
}

void ZMGameNode::loadLevel(const std::string& name) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    if (auto read = ZMLevelFile::load(name)) {
        buildLevel(*read, true, name);
        return;
    }
    // An unreadable file leaves no target and zero knives (icons show 0 of 0), then the level
    // completes like an empty one.
    fnd::consoleLog("Level file '" + name + "' cannot be read; the level counts as cleared");
    removeTarget();
    allKnifeCount = 0;
    scene->updateKnifeIcons(0, 0);
    clearLevelWithoutKnives();
}

void ZMGameNode::clearLevelWithoutKnives() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // After the target's grow-in, as if its last knife had just stuck.
    scene->sceneNode()->runAction(sk::Action::wait(growInDuration), whileSameRun([](ZMGameNode& node) {
        node.isChecked = false;
        node.checkLevelCompleted();
    }));
}

void ZMGameNode::buildLevel(const ZMLevel& level, bool withStartSound, const std::string& name) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    mainCircleRadius = level.mainCircleRadius();
    extraCircleDistance = level.extraCircleDistance();
    mainCircleSpeed = level.mainCircleSpeed();
    rotDirection = level.rotDirection();
    queuDistance = level.queuDistance();

    // The target is made before the queues; createObstacles needs mainCircle set and returns
    // without it.
    createMainCircle(level.planetType, level.obstacles);
    // The knife total is rebuilt as the sum of every queue's count, e.g. targets of 4 and 3 knives
    // give 7 icons shown as 0 of 7.
    allKnifeCount = 0;
    for (const auto& target : level.targets) {
        allKnifeCount += target.count;
        addQueue(target.count, target.angle);
    }
    scene->updateKnifeIcons(0, allKnifeCount);

    // Each rotation step turns by direction times angle in degrees, converted to radians, e.g.
    // direction -1 and angle 90 give -π/2; the steps repeat forever under mainCircleActionKey, the
    // key pauseRotation looks for.
    if (!level.rotateArray.empty() && mainCircle) {
        std::vector<sk::ActionPtr> steps;
        for (const auto& step : level.rotateArray)
            steps.push_back(sk::Action::rotateByAngle(step.direction * step.angle * M_PI / 180, step.duration())
                                ->withTimingMode(timingModeOf(step.timingMode)));
        mainCircle->runAction(sk::Action::repeatForever(sk::Action::sequence(std::move(steps))), mainCircleActionKey);
    }
    if (withStartSound) ZMGameSound::playEffect(ZMGameSound::levelStartSound);

    // A level whose targets hold no knife could never be finished by throwing, so it is completed
    // automatically.
    if (allKnifeCount == 0) {
        fnd::consoleLog((name.empty() ? "Level " + std::to_string(currentLevel) : "Level file '" + name + "'") +
                        " has no knife to throw; the level counts as cleared");
        clearLevelWithoutKnives();
    }
}

void ZMGameNode::checkLevelCompleted() {
    // isChecked makes the check succeed once per level; after a game over no level completes.
    if (isChecked || isGameOver) return;
    auto scene = ZMRunScene::current();
    if (!scene) return;
    const sk::NodePtr root = scene->sceneNode();
    // Any queue still holding a knife means the level goes on.
    for (const auto& queue : zmgamenode::queuesOf(*root))
        if (queue->knifeCount() > 0) return;
    // Set only once the level is found complete, so a tap that empties several queues still
    // completes it at the last queue's check.
    isChecked = true;
    isPause = true;
    // Removing the root's actions also cancels every delayed step still waiting on the root before
    // the completion steps are scheduled.
    root->removeAllActions();
    explodeMainCircle();

    // The finished level's number is kept for the steps below; nextLevel increments currentLevel
    // later.
    const int level = currentLevel;
    // The boss banner's art decodes while this level clears (no level follows the largest number).
    if (level < INT_MAX && isBossLevel(level + 1))
        if (auto banner = root->childNodeWithName("BossElert")) sk::Texture::prefetchTree(*banner);
    // The continuation after a banner runs the background step from a zero-length wait on the
    // root, not inside the banner's own completion.
    auto nextAfterBanner = whileSameRun([](ZMGameNode& node) {
        auto shown = ZMRunScene::current();
        if (!shown) return;
        shown->sceneNode()->runAction(sk::Action::wait(0), node.whileSameRun([](ZMGameNode& n) {
            if (auto s = ZMRunScene::current()) n.showNextBackgroundThenNextLevel(*s);
        }));
    });

    if (zmgamenode::challengeMode()) {
        auto package = ZMChallengeMode::currentPackage();
        // Clearing a boss stage records its group as challenge progress, only when higher than the
        // stored progress, so progress never goes down.
        if (package->isBossStage(level)) {
            const int group = package->groupOfStage(level);
            auto& data = ZMUserData::shared();
            if (data.challengeProgress(*package).first < group) data.setChallengeProgress(*package, group);
            // With a next challenge available, the defeat banner shows after nextLevelDelay, then
            // the next challenge is shown and its completion runs nextAfterBanner; otherwise the
            // run continues like a normal stage.
            if (scene->hasNextChallenge()) {
                root->runAction(sk::Action::wait(nextLevelDelay), whileSameRun([nextAfterBanner](ZMGameNode& node) {
                    auto shown = ZMRunScene::current();
                    if (!shown) return;
                    node.showBossBanner(*shown, ZMBossElertType::defeat, [nextAfterBanner] {
                        if (auto s = ZMRunScene::current()) s->showNextChallenge(nextAfterBanner);
                    });
                }));
                return;
            }
        }
        scheduleNextLevel(nextLevelDelay);
        return;
    }
    // A classic boss shows its defeat banner at once, without the nextLevelDelay wait that other
    // levels get.
    if (isBossLevel(level)) {
        showBossBanner(*scene, ZMBossElertType::defeat, nextAfterBanner);
        return;
    }
    scheduleNextLevel(nextLevelDelay);
}

void ZMGameNode::scheduleNextLevel(double delay) {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    // Scheduled on the root so that checkLevelCompleted's removeAllActions or a vanished scene
    // cancels it, and guarded by whileSameRun against a restart.
    scene->sceneNode()->runAction(sk::Action::wait(delay), whileSameRun([](ZMGameNode& node) {
        if (auto s = ZMRunScene::current()) node.showNextBackgroundThenNextLevel(*s);
    }));
}

void ZMGameNode::showNextBackgroundThenNextLevel(ZMRunScene& scene) {
    const sk::NodePtr root = scene.sceneNode();
    auto bg = sk::nodeCast<sk::SpriteNode>(root->childNodeWithName("bg"));
    auto name = ZMGameConstant::challengeBackground();
    // The new name is recorded before the flash, so setupLevel's own background check later finds
    // it current and swaps nothing again.
    if (bg && name && name != ZMRunState::shared().currentBackgroundName) {
        ZMRunState::shared().currentBackgroundName = name;
        std::weak_ptr<sk::SpriteNode> weakBg = bg;
        sk::Texture::prefetchNamed(*name);  // decoded during the flash
        auto step = whileSameRun([weakBg, image = *name](ZMGameNode& node) {
            if (auto sprite = weakBg.lock()) sprite->texture = sk::Texture::named(image);
            node.nextLevel();
        });
        // Without the flash overlay the transition would never run its block.
        if (root->childNodeWithName("bgTop")) scene.flashTransition(step);
        else step();
        return;
    }
    nextLevel();
}

void ZMGameNode::nextLevel() {
    // Incremented before the label and setupLevel so both use the new level.
    currentLevel += 1;
    updateLevelLabel();
    auto scene = ZMRunScene::current();
    auto& data = ZMUserData::shared();
    // The best level is stored only in classic mode; its banner shows once per run, guarded by
    // isNewBestLevel.
    if (data.bestLevel() < currentLevel && !zmgamenode::challengeMode()) {
        data.setBestLevel(currentLevel);
        if (!isNewBestLevel) {
            isNewBestLevel = true;
            if (scene) {
                ZMParticle::showNewBestLevel(*scene->sceneNode());
                if (auto label = scene->levelLabel()) ZMParticle::clearWayForBanner(*label);
            }
        }
    }
    setupLevel(currentLevel);
}

void ZMGameNode::updateLevelLabel() {
    auto scene = ZMRunScene::current();
    if (!scene) return;
    if (!zmgamenode::challengeMode()) {
        setLabelText(scene->levelLabel(), "LEVEL " + std::to_string(currentLevel));
        return;
    }
    auto package = ZMChallengeMode::currentPackage();
    // Shows the stage's index within its group against the group's stage count; the text then
    // reads e.g. "ANCIENT CHALLENGE 2" for a package named "Ancient" in group 2.
    scene->updateStageProgress(package->indexInGroup(currentLevel), package->stagesInGroup(currentLevel));
    const std::string text = upperCased(package->name) + " CHALLENGE " + std::to_string(package->groupOfStage(currentLevel));
    const sk::NodePtr label = scene->levelLabel();
    setLabelText(label, text);
    // A bitmap-font label shows the challenge too, fitted to its width.
    if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) fitLabelToLimitWidth(*bitmap);
}

void ZMGameNode::fitLevelLabel() {
    // Challenges keep the text written by updateLevelLabel.
    if (zmgamenode::challengeMode()) return;
    auto scene = ZMRunScene::current();
    if (!scene) return;
    const sk::NodePtr label = scene->levelLabel();
    if (!label) return;
    setLabelText(label, "LEVEL " + std::to_string(currentLevel));
    if (auto plain = sk::nodeCast<sk::LabelNode>(label)) fitLabelToLimitWidth(*plain);
    else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) fitLabelToLimitWidth(*bitmap);
}

// ---------------------------------------------------------------------------------------------
// Target building.

void ZMGameNode::createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles) {
    auto scene = ZMRunScene::current();
    if (!scene || !mainNode) return;
    // The previous target, with all its children, is removed before the new one is made.
    removeTarget();
    curMainCircleType = type;
    fitLevelLabel();
    // A type fixed for the current level overrides the file's type; the label is fitted again
    // after the change.
    if (auto shown = ZMGameConstant::planetTypeForLevel(currentLevel)) {
        curMainCircleType = *shown;
        fitLevelLabel();
    }
    const std::string image = curMainCircleType->textureName();
    auto sprite = sk::SpriteNode::withImageNamed(image);
    const sk::Size natural = sprite->size;
    // The sprite starts at zero size and grows in; gameStarted stays false until the grow-in
    // completes, so taps do not throw before that.
    sprite->size = {0, 0};
    gameStarted = false;

    // The image scales with the level's radius, e.g. a radius of 1.5 × kBase draws the image at
    // 1.5 times its natural size.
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

    // The shadow overlay is added after the obstacles; shakeMainCircle finds it among the target's
    // children to flash it.
    auto shadow = ZMMainCircleShadow::create(image);
    shadow->zPosition = 1;
    sprite->addChild(shadow);

    // The target reports contacts with blades but collides with nothing and is not moved by
    // gravity.
    auto body = sk::PhysicsBody::circle(mainCircleRadius);
    body->categoryBitMask = ZMGameConstant::planetCategory;
    body->contactTestBitMask = ZMGameConstant::bladeCategory;
    body->collisionBitMask = 0;
    body->usesPreciseCollisionDetection = false;
    body->affectedByGravity = false;
    sprite->physicsBody = body;
}

void ZMGameNode::removeTarget() {
    // Without a target there is nothing to remove; otherwise its actions, children and place in
    // the tree go, and mainCircle becomes empty.
    if (!mainCircle) return;
    mainCircle->removeAllActions();
    mainCircle->removeAllChildren();
    mainCircle->removeFromParent();
    mainCircle.reset();
}

void ZMGameNode::createObstacles(const std::vector<ZMLevelObstacle>& obstacles) {
    if (!ZMRunScene::current() || !mainCircle) return;
    for (const auto& entry : obstacles) {
        // A non-negative ratio is a percent chance, e.g. 30 keeps the obstacle when random01() *
        // 100 ≤ 30; with a negative ratio a chestnut is kept half the time and every other type
        // always.
        if (entry.ratio >= 0) {
            if (random01() * 100 > entry.ratio) continue;
        } else if (entry.type == ZMLevelObstacle::chestnut && randomBelow(2) != 0) {
            continue;
        }
        auto [obstacle, body] = ZMGameConstant::makeObstacle(entry.type - 1);
        if (!obstacle) continue;
        // A knife placed by the level keeps no bladePhysicObject.
        const bool placedKnife = entry.type == ZMLevelObstacle::knife;
        if (placedKnife && obstacle->bladePhysicObject) {
            obstacle->bladePhysicObject->removeFromParent();
            obstacle->bladePhysicObject.reset();
        }
        obstacle->hasPunc = true;
        const double angle = degreesToRadians(entry.angle);
        // Placed on the orbit at angle degrees and turned a further 90 degrees; e.g. angle 90 at
        // distance 120 gives position (0, 120).
        obstacle->zRotation = degreesToRadians(entry.angle + 90);
        obstacle->name = placedKnife ? "Knife" : kMainObName;
        const double distance = extraCircleDistance + obstacle->bonusDistance;
        obstacle->position = {std::cos(angle) * distance, std::sin(angle) * distance};
        // Obstacle bodies are static and both collide with and report blades.
        if (body) {
            body->isDynamic = false;
            body->categoryBitMask = ZMGameConstant::obstacleCategory;
            body->contactTestBitMask = ZMGameConstant::bladeCategory;
            body->collisionBitMask = ZMGameConstant::bladeCategory;
            body->affectedByGravity = false;
            body->usesPreciseCollisionDetection = false;
            obstacle->physicsBody = body;
        }
        // Each obstacle starts invisible and fades in after kObstacleShowDelay.
        obstacle->alpha = 0;
        obstacle->runAction(sk::Action::sequence({sk::Action::wait(kObstacleShowDelay), sk::Action::fadeIn(kObstacleFadeIn)}));
        mainCircle->addChild(obstacle);
    }
}

void ZMGameNode::addQueue(int count, double angle) {
    auto scene = ZMRunScene::current();
    if (!scene || !mainNode) return;
    auto queue = ZMQueu::create(angle);
    queue->name = ZMQueu::queuName;
    const double radians = degreesToRadians(angle);
    // The queue stands queuDistance from mainNode at its angle, e.g. angle 270 with distance 350
    // and mainNode at (0, 150) gives (0, -200).
    queue->position = mainNode->position + sk::Point(std::cos(radians), std::sin(radians)) * queuDistance;
    queue->zPosition = 10;
    scene->sceneNode()->addChild(queue);
    // Knives are added after the queue is in the scene.
    queue->addKnives(count);
}

void ZMGameNode::pauseRotation(bool paused) {
    // Only a target that is turning is paused; pausing the target also pauses everything stuck in
    // it.
    if (mainCircle && mainCircle->actionForKey(mainCircleActionKey)) mainCircle->isPaused = paused;
}
