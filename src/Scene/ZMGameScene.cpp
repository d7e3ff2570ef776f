#include "Scene/ZMGameScene.h"

#include <utility>

#include "Extension/NodeHelpers.h"
#include "Extension/ParticleSystem.h"
#include "GameItem/Obstacle/ZMBrokenObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMMotionObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/ZMSceneClasses.h"
#include "Scene/ZMScene.h"
#include "Platform/Foundation/EventLog.h"
#include "Scene/ZMBossElertNode.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMFreeContinueNode.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMNextChallengeNode.h"

namespace {

// Display margins inside the visible rectangle, in points.
constexpr double kSideMargin = 34;
constexpr double kTopRowInset = 62;
constexpr double kLevelRowInset = 150;
constexpr double kStageRowInset = 214;
constexpr double kIconsBottomInset = 70;
constexpr double kIconSpacing = 25;
constexpr double kCounterHalfWidth = 81;  // the chestnut and heart boards, as scaled
// Screens taller than this (height / width) get the 1248-point layout.
constexpr double kTallAspect = 2.0;

// Labels whose user data names a "bitmapFont" become bitmap-font labels.
void convertBitmapLabels(const sk::NodePtr& root) {
    std::vector<sk::LabelNodePtr> labels;
    root->enumerateChildNodes("//*", [&](const sk::NodePtr& node, bool&) {
        if (auto label = sk::nodeCast<sk::LabelNode>(node); label && label->userValue("bitmapFont").isString())
            labels.push_back(label);
    });
    for (const auto& label : labels) replaceWithBitmapLabel(*label->userValue("bitmapFont").asString(), label);
}

template <class T>
std::shared_ptr<T> find(const sk::Node& root, const std::string& name) {
    return sk::nodeCast<T>(root.childNodeWithName("//" + name));
}

} // namespace

void ZMGameScene::registerClasses() { registerSceneClasses(); }

ZMGameScene::~ZMGameScene() { fnd::consoleLog("deinit Game Scene"); }

std::shared_ptr<ZMGameScene> ZMGameScene::loadFromFile() {
    registerClasses();
    return std::dynamic_pointer_cast<ZMGameScene>(sk::loadScene(sceneFileName));
}

std::shared_ptr<ZMGameScene> ZMGameScene::current() {
    return std::dynamic_pointer_cast<ZMGameScene>(ZMRunScene::current());
}

bool ZMGameScene::isCurrent() const { return ZMRunScene::current().get() == static_cast<const ZMRunScene*>(this); }

std::shared_ptr<ZMGameScene> ZMGameScene::self() {
    return std::static_pointer_cast<ZMGameScene>(shared_from_this());
}

void ZMGameScene::didLoadFromSceneFile() {
    convertBitmapLabels(shared_from_this());
    scoreLabel = find<SKDropShadowLabelNode>(*this, "scoreLabel");
    if (scoreLabel) scoreLabel->setShadow(sk::Color(0, 0, 0, 0.55f), {3, -3});
    lbLevel = childNodeWithName("//lbLevel");
    eggLabel = find<sk::LabelNode>(*this, "eggLabel");
    heartLabel = find<sk::LabelNode>(*this, "heartLabel");
    knifeIconNode = childNodeWithName("//knifeIconNode");
    stageProgress = childNodeWithName("//ChallengeLevel");
    levelChooser = childNodeWithName("//levelChooser");
    continueNode = sk::nodeCast<ZMContinueNode>(childNodeWithName("ContinueNode"));
    gameoverNode = sk::nodeCast<ZMGameoverNode>(childNodeWithName("GameoverNode"));
    failedChallengeNode = sk::nodeCast<ZMFailedChallengeNode>(childNodeWithName("FailedChallengeNode"));
    nextChallengeNode = sk::nodeCast<ZMNextChallengeNode>(childNodeWithName("NextChallengeNode"));
}

void ZMGameScene::setupScene() {
    if (setUp_) return;
    setUp_ = true;
    physicsWorld->gravity = {0, gravityY};
    auto& run = ZMRunState::shared();
    run.currentBackgroundName.reset();
    if (stageProgress) stageProgress->hidden = !run.isChallengeMode;
    if (run.isChallengeMode) {
        const auto& music = ZMChallengeMode::currentPackage()->challengeMusic;
        ZMGameSound::playMusic(music.first, music.second);
    }
}

void ZMGameScene::didMoveToView(sk::View& view) {
    sk::Scene::didMoveToView(view);
    // Tall phones show the taller layout.
    const sk::Size screen = view.size();
    if (screen.width > 0) size.height = screen.height / screen.width > kTallAspect ? 1248 : 1024;
    auto me = self();
    ZMRunScene::setCurrent(me);
    physicsWorld->contactDelegate = std::shared_ptr<sk::PhysicsContactDelegate>(me, this);
    ZMUserData::shared().eggDelegate.addEggListener(std::shared_ptr<ZMPEgg>(me, this));
    ZMScene::isGameSceneShowing = true;
    ZMScene::installMusicFades();
    setupScene();
    if (!gameNode) createGameNode();
}

void ZMGameScene::willMoveFromView(sk::View& view) {
    // A scene replaced without the switch (tools, tests) lets go of the services and its run.
    if (isCurrent()) releaseSceneReferences();
    sk::Scene::willMoveFromView(view);
}

void ZMGameScene::releaseSceneReferences() {
    releaseSharedServices();
    if (isCurrent()) ZMRunScene::setCurrent(nullptr);
    if (gameNode) gameNode->removeLevelNodes();
    gameNode.reset();
}

void ZMGameScene::prepareToLeave() {
    releaseSceneReferences();
    stripChildrenButBackground();
}

void ZMGameScene::showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr>, bool,
                                  std::function<void()> completion) {
    auto& data = ZMUserData::shared();
    if (isEgg) data.setEgg(data.egg() + count);
    else data.setHeart(data.heart() + count);
    if (completion) completion();
}

void ZMGameScene::createGameNode() {
    ZMRunState::shared().resetContinueEggCost();
    auto old = std::move(gameNode);
    if (old) old->removeLevelNodes();
    gameNode = makeGameNode ? makeGameNode() : ZMGameNode::create();
    layoutForHandedness();
}

void ZMGameScene::layoutForHandedness() {
    const sk::Rect shown = visibleRect();
    const bool leftHand = ZMUserSetting::shared().leftHandOn();
    const double left = shown.minX() + kSideMargin, right = shown.maxX() - kSideMargin;
    const double top = shown.maxY();
    // The score stands on the side of the playing hand's thumb-free corner, the counters opposite.
    if (auto group = childNodeWithName("scoreGroup")) group->position = {leftHand ? right : left, top - kTopRowInset};
    if (scoreLabel)
        scoreLabel->horizontalAlignmentMode =
            leftHand ? sk::LabelHorizontalAlignment::Right : sk::LabelHorizontalAlignment::Left;
    if (auto group = childNodeWithName("counterGroup"))
        group->position = {leftHand ? left + kCounterHalfWidth : right - kCounterHalfWidth, top - kTopRowInset};
    if (auto group = childNodeWithName("levelGroup")) group->position = {0, top - kLevelRowInset};
    if (stageProgress) stageProgress->position = {0, top - kStageRowInset};
    if (knifeIconNode) knifeIconNode->position = {leftHand ? right : left, shown.minY() + kIconsBottomInset};

    if (gameoverNode) gameoverNode->hideImmediately();
    if (continueNode) continueNode->hideImmediately();
    updateEggLabel(ZMUserData::shared().egg());
    updateHeartLabel();
}

void ZMGameScene::updateKnifeIcons(int thrown, int total) {
    if (!knifeIconNode) return;
    auto icons = knifeIconNode->children();
    for (int i = int(icons.size()); i < total; ++i) {
        auto icon = sk::SpriteNode::withImageNamed("ZM_Gameplay_Knife_Iconblack");
        icon->position = {0, i * kIconSpacing};
        auto active = sk::SpriteNode::withImageNamed("ZM_Gameplay_Knife_Icon");
        active->name = "active";
        active->zPosition = 0.1;
        icon->addChild(active);
        knifeIconNode->addChild(icon);
        icons.push_back(icon);
    }
    for (int i = 0; i < int(icons.size()); ++i) {
        icons[size_t(i)]->hidden = i >= total;
        if (auto active = icons[size_t(i)]->childNodeWithName("active")) active->hidden = i >= thrown;
    }
}

void ZMGameScene::updateStageProgress(int index, int stages) {
    if (!stageProgress) return;
    stageProgress->removeAllChildren();
    const double distance = stageProgress->userValue("distance").doubleOr(38);
    const double distanceBoss = stageProgress->userValue("distanceBoss").doubleOr(46);
    if (stages <= 0) return;
    const double width = stages > 1 ? (stages - 2) * distance + distanceBoss : 0;
    double x = -width / 2;
    for (int i = 0; i < stages; ++i) {
        const bool boss = i == stages - 1;
        const bool reached = i <= index;
        std::string image = boss ? "ZM_HUD_StageBoss" : "ZM_HUD_Stage";
        if (reached) image += "_Hover";
        auto dot = sk::SpriteNode::withImageNamed(image);
        dot->name = boss ? "bossLevel" : "normalLevel";
        dot->position = {x, 0};
        stageProgress->addChild(dot);
        x += i == stages - 2 ? distanceBoss : distance;
    }
}

void ZMGameScene::updateEggLabel(int count) {
    if (count < 0 || !eggLabel) return;
    eggLabel->text = std::to_string(count);
    fitToLimitWidth(*eggLabel);
}

void ZMGameScene::fitToLimitWidth(sk::LabelNode& label) { fitLabelToLimitWidth(label); }

void ZMGameScene::updateHeartLabel() {
    if (heartLabel) heartLabel->text = std::to_string(ZMUserData::shared().heart());
}

sk::NodePtr ZMGameScene::sceneNode() { return shared_from_this(); }

void ZMGameScene::updateScoreLabel(int score) {
    if (scoreLabel) scoreLabel->setText(std::to_string(score));
}

bool ZMGameScene::showBossAlert(ZMBossElertType kind, std::function<void()> completion) {
    auto banner = sk::nodeCast<ZMBossElertNode>(childNodeWithName("BossElert"));
    if (!banner) return false;
    banner->showBossAlert(kind, nullptr, std::move(completion));
    return true;
}

bool ZMGameScene::hasFreeContinue() const {
    return sk::nodeCast<ZMFreeContinueNode>(childNodeWithName("FreeContinueNode")) != nullptr;
}

void ZMGameScene::showFreeContinue(std::function<void()> completion) {
    if (auto banner = sk::nodeCast<ZMFreeContinueNode>(childNodeWithName("FreeContinueNode")))
        banner->show(std::move(completion));
}

void ZMGameScene::showContinueOffer(ZMContinueItemUse item) {
    if (continueNode) continueNode->show(item);
}

void ZMGameScene::showGameover() {
    if (gameoverNode) gameoverNode->show();
}

void ZMGameScene::showFailedChallenge() {
    if (failedChallengeNode) failedChallengeNode->show();
}

void ZMGameScene::showNextChallenge(std::function<void()> completion) {
    if (nextChallengeNode) nextChallengeNode->show(std::move(completion));
}

void ZMGameScene::stickKnife(const sk::SpriteNodePtr& target, const std::shared_ptr<ZMObstacle>& knife) {
    if (!gameNode || !gameNode->mainCircle || !target || !knife) return;
    auto parent = knife->parentPtr();
    const sk::Point place = parent ? parent->convertPointToNode(knife->position, *target) : knife->position;
    const double turn = knife->zRotation;
    auto parts = knife->children();
    knife->removeAllChildren();
    knife->removeFromParent();
    knife->position = place;
    target->addChild(knife);
    knife->zRotation = turn - gameNode->mainCircle->zRotation;
    for (const auto& part : parts) {
        part->zRotation = 0;
        knife->addChild(part);
    }
    if (knife->physicsBody) knife->physicsBody->isDynamic = true;
    knife->zPosition = -1;
    knife->hasPunc = true;
}

void ZMGameScene::throwOnTouch() {
    if (levelChooser && !levelChooser->hidden) return;
    auto node = gameNode;
    if (!node || !node->gameStarted || node->isGameOver || node->isPause) return;
    node->isChecked = false;
    // A copy: each throw moves a knife into this scene.
    const auto queues = children();
    for (const auto& child : queues)
        if (child->name == ZMQueu::queuName)
            if (auto queue = sk::nodeCast<ZMQueu>(child)) queue->throwKnife();
    if (auto player = audio::SoundPlayer::shared()) player->playEffect(throwSound);
}

void ZMGameScene::touchesBegan(const sk::Touches&) { throwOnTouch(); }

void ZMGameScene::didBeginContact(const sk::PhysicsContact& contact) { handleContact(contact); }

void ZMGameScene::handleContact(const sk::PhysicsContact& contact) {
    sk::NodePtr blade, other;
    if (contact.nodeA && contact.nodeA->name == kBladeObName) {
        blade = contact.nodeA;
        other = contact.nodeB;
    } else if (contact.nodeB && contact.nodeB->name == kBladeObName) {
        blade = contact.nodeB;
        other = contact.nodeA;
    }
    if (!blade || !other) return;
    auto knife = sk::nodeCast<ZMObstacle>(blade->parentPtr());
    if (!knife) return;

    if (other->name == ZMGameNode::mainPlanetName) {
        if (!knife->hasPunc) stickKnife(sk::nodeCast<sk::SpriteNode>(other), knife);
        return;
    }
    if (other->name == kMainObName) {
        // Hits count while a queue still holds knives, and only for a knife still in flight.
        bool anyLeft = false;
        for (const auto& child : children())
            if (auto queue = sk::nodeCast<ZMQueu>(child); queue && queue->knifeCount() > 0) anyLeft = true;
        if (!anyLeft) return;
        if (auto owner = sk::nodeCast<ZMKnifeObstacle>(other->parentPtr())) {
            if (owner != knife && knife->inFlight) owner->knockOff(knife);
            return;
        }
        auto obstacle = sk::nodeCast<ZMObstacle>(other);
        if (!obstacle) return;
        if (auto broken = sk::nodeCast<ZMBrokenObstacle>(obstacle)) {
            broken->breakObstacle();
            return;
        }
        if (!knife->inFlight) return;
        obstacle->knockOff(knife);
        if (sk::nodeCast<ZMStaticObstacle>(obstacle)) showCollideFlare(contact.contactPoint);
        return;
    }
    if (other->name == "MotionName" && knife->inFlight) {
        for (auto node = other; node; node = node->parentPtr())
            if (auto motion = sk::nodeCast<ZMMotionObstacle>(node)) {
                motion->knockOff(knife);
                return;
            }
    }
}

void ZMGameScene::showCollideFlare(sk::Point point) {
    if (auto flare = ParticleSystem::makeEmitter("ZM_Particle_CollideFlare", point.x, point.y, 5, 1)) addChild(flare);
}
