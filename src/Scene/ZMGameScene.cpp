/*
 * Runs the play screen while a run is on. didMoveToView registers the scene as chestnut listener,
 * rewarded-video delegate, current run scene and physics contact delegate, then wires the scene
 * file's named children once, makes the game node if none is set and adds the level chooser.
 * During play the run calls the update and show methods to redraw the display and open popups.
 * touchesBegan makes each knife queue child throw, and physics contacts are sorted by node name
 * into knock-offs or knives pinned to the main circle. Leaving always passes through
 * releaseSceneReferences, from prepareToLeave or from willMoveFromView while the scene is still
 * current.
 */
#include "Scene/ZMGameScene.h"

#include <algorithm>
#include <utility>

#include "Extension/NodeHelpers.h"
#include "Extension/ParticleSystem.h"
#include "GameItem/Obstacle/ZMBrokenObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMMotionObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SKNodeLayout.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMBossElertNode.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMFreeContinueNode.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMLevelNode.h"
#include "Scene/ZMNextChallengeNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMScene.h"
#include "Scene/ZMSceneClasses.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

namespace {

// Shared by every label built through shadowed: a black shadow one point right and one point down.
const sk::Color kShadowColor = sk::Color::black();
const sk::Point kShadowOffset{1, -1};

// The scene-file label as a shadowed label in its place; null when the node is not a label.
std::shared_ptr<SKDropShadowLabelNode> shadowed(const sk::NodePtr& node) {
    auto label = sk::nodeCast<sk::LabelNode>(node);
    if (!label) return nullptr;
    return SKDropShadowLabelNode::initWithLabel(label, kShadowColor, kShadowOffset);
}

// Null-tolerant so a childNodeWithName result can be passed straight in, as the "HeartCircle"
// lookup does; alignRight below works the same way.
void alignLeft(const sk::NodePtr& node) {
    if (node) alignToScreen(*node, HorizontalAnchorType::left, VerticalAnchorType::center);
}

void alignRight(const sk::NodePtr& node) {
    if (node) alignToScreen(*node, HorizontalAnchorType::right, VerticalAnchorType::center);
}

// Accepts integer and double user values alike and returns them as a double, so a stored 12 gives
// 12.0. Missing, string or bool values give nullopt, which lets callers tell "not set" apart from
// 0.
std::optional<double> numberValue(const sk::Node& node, const std::string& key) {
    const fnd::Value& v = node.userValue(key);
    if (v.isInteger() || v.isDouble()) return v.doubleOr(0);
    return std::nullopt;
}

// The drop-and-fade of a marker: down 70 points over 1 s while it waits 0.5 s and fades out over
// 0.5 s.
sk::ActionPtr dropAndFade() {
    // The group ends after 1 s, the longer of its two parts, so any action a caller sequences
    // after it runs only once the marker has stopped moving.
    return sk::Action::group({sk::Action::moveBy(0, -70, 1.0),
                              sk::Action::sequence({sk::Action::wait(0.5), sk::Action::fadeOut(0.5)})});
}

} // namespace

ZMGameScene::~ZMGameScene() { fnd::consoleLog("deinit Game Scene"); }

void ZMGameScene::registerClasses() { registerSceneClasses(); }

// Classes are registered before loading so the loader can build this scene's own node classes. The
// cast gives null when the file's root is not a ZMGameScene.
std::shared_ptr<ZMGameScene> ZMGameScene::loadFromFile() {
    registerClasses();
    return std::dynamic_pointer_cast<ZMGameScene>(sk::loadScene(sceneFileName));
}

// Null both when no run scene is current and when the current one is some other ZMRunScene.
std::shared_ptr<ZMGameScene> ZMGameScene::current() {
    return std::dynamic_pointer_cast<ZMGameScene>(ZMRunScene::current());
}

// A function-local static gives one factory for the whole program, shared by every scene. It is
// built empty on first use and stays empty until someone assigns it.
std::function<std::shared_ptr<ZMGameNode>()>& ZMGameScene::playTestNodeFactory() {
    static std::function<std::shared_ptr<ZMGameNode>()> factory;
    return factory;
}

std::function<std::shared_ptr<ZMGameNode>()>& ZMGameScene::runNodeFactory() {
    static std::function<std::shared_ptr<ZMGameNode>()> factory;
    return factory;
}

// Compares through the ZMRunScene base because, with several bases, that subobject's address can
// differ from this; the static_cast applies the same pointer adjustment the stored pointer had.
bool ZMGameScene::isCurrent() const { return ZMRunScene::current().get() == static_cast<const ZMRunScene*>(this); }

// Needs the scene to already be held by a shared_ptr, as it is once loaded. The cast downcasts
// from whatever base type shared_from_this returns.
std::shared_ptr<ZMGameScene> ZMGameScene::self() {
    return std::static_pointer_cast<ZMGameScene>(shared_from_this());
}

sk::NodePtr ZMGameScene::sceneNode() { return shared_from_this(); }

// A shadow label must go through its own setText so its shadow follows the new text. A plain label
// gets the text directly, and a null label is ignored.
void ZMGameScene::setText(const sk::LabelNodePtr& label, const std::string& text) {
    if (auto shadow = sk::nodeCast<SKDropShadowLabelNode>(label)) shadow->setText(text);
    else if (label) label->text = text;
}

// MARK: - Entering and leaving

void ZMGameScene::didMoveToView(sk::View& view) {
    SMScene::didMoveToView(view);
    // Each registration below uses the aliasing constructor: the pointer aims at one base of this
    // scene but shares ownership with me, so the scene stays alive for as long as any service
    // holds it.
    auto me = self();
    ZMUserData::shared().eggDelegate.addEggListener(std::shared_ptr<ZMPEgg>(me, this));
    if (auto* client = QPAppClient::shared())
        client->rewardVideoAdDelegate = std::shared_ptr<RewardVideoAdDelegate>(me, this);
    ZMRunScene::setCurrent(me);
    physicsWorld->contactDelegate = std::shared_ptr<sk::PhysicsContactDelegate>(me, this);
    // The y value is negative, so bodies fall down the screen; x gravity is zero.
    physicsWorld->gravity = {0, gravityY};
    physicsWorld->speed = physicsSpeed;
    // With a single touch per event, one tap can start only one throw.
    view.multipleTouchEnabled = false;
    ZMScene::isGameSceneShowing = true;
    ZMScene::installMusicFades();
    setupScene();
    // A fresh scene has no run yet; one given a run before it is shown (tests) keeps it.
    if (!gameNode) createGameNode();
    tellEggListeners();
    // The chooser is made once per scene object; when the scene is shown again, the existing one
    // is kept.
    if (!levelNode) {
        levelNode = ZMLevelNode::create();
        addChild(levelNode);
    }
    if (auto* client = QPAppClient::shared()) {
        // Daily counters are reset before availability is read, so the popups are armed from the
        // current state before the first status-change callback arrives.
        client->resetDailyCountersIfNeeded();
        setRewardVideoAvailable(client->isRewardVideoAvailable());
    }
}

void ZMGameScene::willMoveFromView(sk::View& view) {
    // A scene replaced without the switch (tools, tests) lets go of the services and its run.
    if (isCurrent()) releaseSceneReferences();
    SMScene::willMoveFromView(view);
}

// Order matters: the services let go first, then the current reference is cleared only if it still
// points here (another scene may already have taken it), and the old run's level nodes are removed
// before the run is dropped.
void ZMGameScene::releaseSceneReferences() {
    releaseSharedServices();
    if (isCurrent()) ZMRunScene::setCurrent(nullptr);
    if (gameNode) gameNode->removeLevelNodes();
    gameNode.reset();
}

void ZMGameScene::prepareToLeave() {
    // A gift announced and not yet claimed is paid before the scene goes.
    if (giftReceiveNode) giftReceiveNode->payUnclaimedGift();
    releaseSceneReferences();
    // The knife shop and setting popups live inside the game-over node, so they are torn down
    // before the scene's children are stripped.
    if (gameoverNode) {
        if (gameoverNode->knifeShopNode) gameoverNode->knifeShopNode->teardown();
        if (gameoverNode->settingNode) gameoverNode->settingNode->teardown();
    }
    stripChildrenButBackground();
}

void ZMGameScene::showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                                  std::function<void()> completion, std::function<void()> savedWithPayment) {
    // isEgg picks a chestnut gift; otherwise the gift is hearts. A null giftReceiveNode is passed
    // on as it is.
    ZMGiftReceiveNode::deliver(giftReceiveNode, isEgg ? ZMGiftType::egg : ZMGiftType::heart, count, std::move(targets),
                               showTitle, std::move(completion), std::move(savedWithPayment));
}

// MARK: - Set-up

void ZMGameScene::setupScene() {
    // The guard stops a second didMoveToView from re-wiring labels that were already replaced by
    // shadowed copies, and from adding the challenge background effect twice.
    if (hasInit) return;
    hasInit = true;
    setupTopNode();
    if (auto column = childNodeWithName("LeftNode")) {
        column->zPosition = 20;
        knifeIconNode = column->childNodeWithName("Knife");
        leftNode = column;
        alignLeft(column);
        // Read after alignLeft, so it holds the aligned right-hand x that layoutForHandedness
        // mirrors.
        leftNodePosX = column->position.x;
    }
    setupPopups();
    auto& run = ZMRunState::shared();
    run.currentBackgroundName.reset();
    if (run.isChallengeMode) {
        const auto package = ZMChallengeMode::currentPackage();
        // The particles come from the current challenge package's name and go under "bg". The
        // package also supplies the music pair.
        if (auto effect = ParticleSystem::nodesFromScene("ZMBackgroundEffectNode", package->name, 0, 0, 0.5, 0))
            if (auto bg = childNodeWithName("bg")) bg->addChild(effect);
        ZMGameSound::playMusic(package->challengeMusic.first, package->challengeMusic.second);
    }
}

void ZMGameScene::setupTopNode() {
    auto top = childNodeWithName("TopNode");
    if (!top) return;
    top->zPosition = 20;
    const bool challenge = ZMRunState::shared().isChallengeMode;
    if (auto score = top->childNodeWithName("ScoreLb")) {
        // The anchor is read from the scene-file node before shadowed replaces it. A label
        // anchored neither left nor right keeps the position the file gives it.
        const auto anchor = ZMUserDataLayout::anchorHori(*score);
        scoreLabel = shadowed(score);
        if (scoreLabel && anchor == HorizontalAnchorType::left) alignLeft(scoreLabel);
        if (scoreLabel && anchor == HorizontalAnchorType::right) alignRight(scoreLabel);
    }
    setupLevelLabel(*top);
    if (auto board = top->childNodeWithName("board")) {
        // In a challenge the board is hidden, but its "animDown" action still runs.
        if (challenge) board->hidden = true;
        if (auto down = ZMUserDataLayout::namedAction(*board, "animDown")) board->runAction(down);
    }
    if (auto egg = top->childNodeWithName("Egg")) {
        eggLabel = shadowed(egg->childNodeWithName("EggLb"));
        eggIcon = egg->childNodeWithName("EggIcon");
        alignRight(egg);
    }
    if ((heartLabel = shadowed(top->childNodeWithName("HeartLb")))) alignLeft(heartLabel);
    if ((heartIcon = sk::nodeCast<ZMButton>(top->childNodeWithName("HeartIcon")))) alignLeft(heartIcon);
    alignLeft(top->childNodeWithName("HeartCircle"));
    if ((brokenHeart = top->childNodeWithName("BrokenHeart"))) brokenHeart->hidden = true;
    stageProgress = top->childNodeWithName("ChallengeLevel");
    if (auto pause = sk::nodeCast<ZMButton>(top->childNodeWithName("pauseBtn"))) {
        alignLeft(pause);
        // A weak pointer keeps the button's closure from holding the scene alive; a tap after the
        // scene is gone does nothing.
        std::weak_ptr<sk::Node> weak = weak_from_this();
        pause->setupButtonWithSound(std::nullopt, true, [weak] {
            if (auto scene = std::dynamic_pointer_cast<ZMGameScene>(weak.lock())) scene->showPauseOnTap();
        });
    }
}

void ZMGameScene::setupLevelLabel(sk::Node& top) {
    lbLevel = top.childNodeWithName("LevelLb");
    if (!lbLevel) return;
    if (ZMRunState::shared().isChallengeMode) {
        // Erasing the key makes the bitmap-font check at the end find no font, so a challenge
        // level label stays a plain or shadowed label.
        if (lbLevel->userData) lbLevel->userData->erase("bitmapFont");
        auto x = numberValue(*lbLevel, "challengeX"), y = numberValue(*lbLevel, "challengeY");
        // Both coordinates must be numbers; if only one is set, the position is left alone.
        if (x && y) lbLevel->position = {*x, *y};
        if (auto label = sk::nodeCast<sk::LabelNode>(lbLevel)) {
            if (auto size = numberValue(*label, "challengeSize")) label->fontSize = *size;
            const fnd::Value& shadow = label->userValue("challengeShadow");
            // The label is replaced by a shadowed copy only when "challengeShadow" holds a bool
            // true; a string "true" is not enough.
            if (shadow.isBool() && shadow.boolOr(false)) lbLevel = shadowed(label);
        }
    } else {
        ZMUserDataLayout::moveUnderNamedSibling(lbLevel);
    }
    const std::string* font = lbLevel->userValue("bitmapFont").asString();
    // The font is applied only when it is a non-empty string. A node that is not a label then
    // leaves lbLevel null, so levelLabel returns null.
    if (!font || font->empty()) return;
    if (auto label = sk::nodeCast<sk::LabelNode>(lbLevel)) lbLevel = ZMUserDataLayout::applyBitmapFont(label);
    else lbLevel = nullptr;
}

void ZMGameScene::setupPopups() {
    // Popups are found by name, and any the file lacks stay null; each show and has method checks
    // for that.
    gameoverNode = sk::nodeCast<ZMGameoverNode>(childNodeWithName("GameoverNode"));
    continueNode = sk::nodeCast<ZMContinueNode>(childNodeWithName("ContinueNode"));
    if ((nextChallengeNode = sk::nodeCast<ZMNextChallengeNode>(childNodeWithName("NextChallengeNode"))))
        nextChallengeNode->hidden = true;
    if ((failedChallengeNode = sk::nodeCast<ZMFailedChallengeNode>(childNodeWithName("FailedChallengeNode"))))
        failedChallengeNode->hidden = true;
    pauseNode = sk::nodeCast<ZMPauseNode>(childNodeWithName("PauseNode"));
    if ((giftReceiveNode = sk::nodeCast<ZMGiftReceiveNode>(childNodeWithName("ReceiveGiftNode"))))
        giftReceiveNode->prepare();
}

// MARK: - The run and the display

void ZMGameScene::createGameNode() {
    ZMRunState::shared().resetContinueEggCost();
    // The old run's level nodes are removed before the run is dropped, so they do not stay in the
    // scene next to the new run's nodes.
    if (gameNode) gameNode->removeLevelNodes();
    gameNode.reset();
    // The play-test factory counts only when playAsEditor is on and a factory is installed. For
    // example, with playAsEditor on and no factory, the choice falls through to runNodeFactory and
    // then to ZMGameNode::create.
    const bool playTest = ZMRunState::shared().playAsEditor && playTestNodeFactory();
    gameNode = makeGameNode     ? makeGameNode()
               : playTest       ? playTestNodeFactory()()
               : runNodeFactory() ? runNodeFactory()()
                                : ZMGameNode::create();
    // Runs after the new node exists, so the popups are put away and the counters are redrawn for
    // the new run.
    layoutForHandedness();
}

void ZMGameScene::layoutForHandedness() {
    const bool leftHand = ZMUserSetting::shared().leftHandOn();
    // Left-handed play mirrors the column about x = 0; for example, a stored 140 becomes -140.
    if (leftNode) leftNode->position.x = leftHand ? -leftNodePosX : leftNodePosX;
    if (knifeIconNode) knifeIconNode->position.x = leftHand ? -knifeIconX : knifeIconX;
    if (gameoverNode) gameoverNode->dismiss();
    if (continueNode) continueNode->park();
    updateEggLabel(ZMUserData::shared().egg());
    updateHeartLabel();
}

void ZMGameScene::updateEggLabel(int count) {
    // A negative count leaves the old text in place. Otherwise the width is fitted after the new
    // digits are set.
    if (count < 0 || !eggLabel) return;
    setText(eggLabel, std::to_string(count));
    ZMUserDataLayout::fitToLimitWidth(*eggLabel);
}

void ZMGameScene::updateHeartLabel() { setText(heartLabel, std::to_string(ZMUserData::shared().heart())); }

void ZMGameScene::updateScoreLabel(int score) {
    if (scoreLabel) scoreLabel->setText(std::to_string(score));
}

void ZMGameScene::updateKnifeIcons(int active, int total) {
    if (!knifeIconNode) return;
    // A copy of the list, so icons added in the loop are not visited again.
    const auto icons = knifeIconNode->children();
    const int existing = int(icons.size());
    // Icons are never removed. Say 5 icons exist and total is 3 with active 1: icons 0 to 2 show,
    // only icon 0 is lit, and icons 3 and 4 hide. Say 3 exist and total is 5 with active 4: icons
    // 3 and 4 are made at y 75 and 100, and only icon 3 is lit.
    for (int i = 0; i < std::max(existing, total); ++i) {
        if (i < existing) {
            const auto& icon = icons[size_t(i)];
            icon->hidden = i >= total;
            if (i < total)
                if (auto lit = icon->childNodeWithName("active")) lit->hidden = i >= active;
            continue;
        }
        auto icon = sk::SpriteNode::withImageNamed("ZM_Gameplay_Knife_Iconblack");
        icon->position = {0, knifeIconSpacing * i};
        auto lit = sk::SpriteNode::withImageNamed("ZM_Gameplay_Knife_Icon");
        lit->name = "active";
        // Draws the lit sprite just above its dark icon so that showing it covers the dark one.
        lit->zPosition = 0.1;
        lit->hidden = i >= active;
        icon->addChild(lit);
        knifeIconNode->addChild(icon);
    }
}

void ZMGameScene::updateStageProgress(int current, int count) {
    const sk::NodePtr& dots = stageProgress;
    if (!dots) return;
    const auto d = numberValue(*dots, "distance"), b = numberValue(*dots, "distanceBoss");
    const std::string* normal = dots->userValue("normalLevel").asString();
    const std::string* boss = dots->userValue("bossLevel").asString();
    // All four user values are needed; if any is missing, the dots are left as they are.
    if (!d || !b || !normal || !boss) return;
    // The last index always gets the boss texture.
    auto textureOf = [&](int j) { return j == count - 1 ? *boss : *normal; };
    if (int(dots->children().size()) != count) {
        dots->removeAllChildren();
        if (count <= 0) return;
        // Normal dots sit d apart, and the boss dot sits b past the last normal one, with the row
        // centred. For example, d 20, b 30 and count 4 give width 70, normal dots at -35, -15 and
        // 5, and the boss dot at 35.
        const double width = *d * (count - 2) + *b;
        for (int j = 0; j < count; ++j) {
            auto dot = sk::SpriteNode::withImageNamed(textureOf(j));
            dot->position = {j == count - 1 ? width / 2 : -width / 2 + *d * j, 0};
            dot->name = std::to_string(j);
            dots->addChild(dot);
        }
    }
    for (int j = 0; j < count; ++j)
        if (auto dot = sk::nodeCast<sk::SpriteNode>(dots->childNodeWithName(std::to_string(j)))) {
            // Stages up to and including current get the "_Hover" texture; for example, current 1
            // lights dots 0 and 1. Size follows the texture because the textures can differ in
            // size.
            dot->texture = sk::Texture::named(textureOf(j) + (j <= current ? "_Hover" : ""));
            dot->size = dot->texture->size();
        }
}

void ZMGameScene::showBrokenHeart() {
    if (!brokenHeart || !heartIcon) return;
    // Earlier actions are stopped and alpha is restored because a previous drop leaves the node
    // faded out; a second loss restarts the drop from the heart icon.
    brokenHeart->removeAllActions();
    brokenHeart->position = heartIcon->position;
    brokenHeart->alpha = 1;
    brokenHeart->hidden = false;
    brokenHeart->runAction(sk::Action::sequence({dropAndFade(), sk::Action::hide()}));
}

void ZMGameScene::showEggSpent() {
    const int cost = ZMRunState::shared().continueEggCost;
    auto label = sk::nodeCast<SKDropShadowLabelNode>(eggLabel);
    auto parent = label ? label->parentPtr() : nullptr;
    // Needs a chestnut label that is a shadow label with a parent; the "-price" copy is added to
    // that parent and removes itself when its drop ends.
    if (cost <= 0 || !parent) return;
    auto spent = label->cloneLabel();
    spent->setText("-" + std::to_string(cost));
    spent->alpha = 1;
    parent->addChild(spent);
    spent->runAction(sk::Action::sequence({dropAndFade(), sk::Action::removeFromParent()}));
}

void ZMGameScene::setRewardVideoAvailable(bool available) {
    // The game-over popup is told in both cases; a gift is drawn only when a video is available,
    // and the same draw goes to both challenge popups.
    if (gameoverNode) gameoverNode->setRewardVideoAvailable(available);
    if (!available) return;
    const int gift = ZMVideoGift::drawCount();
    if (nextChallengeNode) nextChallengeNode->armVideoGift(gift);
    if (failedChallengeNode) failedChallengeNode->armVideoGift(gift);
}

void ZMGameScene::openKnifeShop() {
    if (gameoverNode) gameoverNode->openKnifeShop();
}

void ZMGameScene::showPauseOnTap() {
    if (!gameNode || gameNode->isGameOver || !pauseNode) return;
    pauseNode->show();
}

// MARK: - Popups the run asks for

bool ZMGameScene::showBossAlert(ZMBossElertType kind, std::function<void()> completion) {
    auto banner = sk::nodeCast<ZMBossElertNode>(childNodeWithName("BossElert"));
    // Without a "BossElert" node the result is false, and completion is never called.
    if (!banner) return false;
    banner->showBossAlert(kind, nullptr, std::move(completion));
    return true;
}

bool ZMGameScene::hasFreeContinue() const {
    // Only reports whether the scene file has a free-continue node.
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

// MARK: - Taps and contacts

void ZMGameScene::touchesBegan(const sk::Touches&) { throwOnTouch(); }

void ZMGameScene::throwOnTouch() {
    // Nothing is thrown while the level chooser is visible.
    if (levelNode && !levelNode->hidden) return;
    auto node = gameNode;
    if (!node || !node->gameStarted || node->isGameOver || node->isPause) return;
    node->isChecked = false;
    // The sound plays once per tap, however many queues throw.
    bool anyQueue = false;
    // A copy: each throw moves a knife into this scene.
    const auto all = children();
    for (const auto& child : all) {
        // Queues are found by name first, then by class.
        if (child->name != ZMQueu::queuName) continue;
        anyQueue = true;
        if (auto queue = sk::nodeCast<ZMQueu>(child)) queue->throwKnife();
    }
    if (anyQueue)
        ZMGameSound::playEffect(throwSound);
}

void ZMGameScene::didBeginContact(const sk::PhysicsContact& contact) { handleContact(contact); }

bool ZMGameScene::isInFlight(const ZMObstacle& knife) {
    // A thrown knife runs its flight as actions; pinned, it still moves in to its rim point
    // (the share of the way covered is below 1) and rests there until it is counted.
    if (knife.hasBroken || knife.name != ZMQueu::thrownKnifeName || !knife.hasActions()) return false;
    // A value that is missing or not a double counts as "not known". A pinned knife is in flight
    // only when the ratio is known and below 1: 0.4 is in flight, 1.0 is not.
    const auto covered = knife.userValue(ZMQueu::oldRatioTimeKey).asDouble();
    return !knife.hasPunc || (covered && *covered < 1);
}

void ZMGameScene::handleContact(const sk::PhysicsContact& contact) {
    const sk::NodePtr& a = contact.nodeA;
    const sk::NodePtr& b = contact.nodeB;
    // Both nodes must have a name, because every case below matches on names.
    if (!a || !b || a->name.empty() || b->name.empty()) return;
    auto has = [&](const char* name) { return a->name == name || b->name == name; };
    // Returns whichever node has the name, or b when neither does; it is used only after has() has
    // succeeded.
    auto named = [&](const char* name) { return a->name == name ? a : b; };

    if (has(kBladeObName) && has("MotionName")) {
        // Tries both orderings of the pair and stops at the first in-flight knife that meets a
        // motion obstacle. The flare and the sound come even when nothing is knocked off.
        for (const auto& [node, other] : {std::pair{a, b}, std::pair{b, a}}) {
            auto knife = sk::nodeCast<ZMKnifeObstacle>(node->parentPtr());
            auto motion = sk::nodeCast<ZMMotionObstacle>(other->parentPtr());
            if (knife && isInFlight(*knife) && motion) {
                motion->knockOff(knife);
                break;
            }
        }
        showCollideFlare(contact.contactPoint);
        ZMGameSound::playEffect(impactSound);
        return;
    }
    if (has(kBladeObName) && has(kMainObName)) {
        bladeHitsObstacle(named(kBladeObName), named(kMainObName), contact.contactPoint);
        return;
    }
    if (has(kBladeObName) && has(ZMGameNode::mainPlanetName)) {
        auto target = gameNode ? gameNode->mainCircle : nullptr;
        auto knife = sk::nodeCast<ZMKnifeObstacle>(named(kBladeObName)->parentPtr());
        // A knife that is already pinned is skipped, so a later contact with the main planet does
        // not stick it again.
        if (target && knife && !knife->hasPunc) stickKnife(target, knife);
    }
}

void ZMGameScene::bladeHitsObstacle(const sk::NodePtr& blade, const sk::NodePtr& hit, sk::Point contactPoint) {
    auto flying = sk::nodeCast<ZMKnifeObstacle>(blade->parentPtr());
    if (!flying) return;
    // Once every queue has run empty the level is complete: such contacts no longer count.
    bool knivesLeft = false;
    for (const auto& child : children())
        if (auto queue = sk::nodeCast<ZMQueu>(child); queue && queue->knifeCount() > 0) knivesLeft = true;
    if (!knivesLeft) return;
    if (auto hitKnife = sk::nodeCast<ZMKnifeObstacle>(hit->parentPtr())) {
        // A knife touching itself, or a knife no longer in flight, does not knock another knife
        // off.
        if (hitKnife == flying || !isInFlight(*flying)) return;
        hitKnife->knockOff(flying);
        showCollideFlare(contactPoint);
        return;
    }
    flying->alpha = 1;
    auto obstacle = sk::nodeCast<ZMObstacle>(hit);
    if (!obstacle) return;
    // Breakable obstacles break whatever touches them; only a knife in flight is knocked off.
    if (!sk::nodeCast<ZMBrokenObstacle>(obstacle) && !isInFlight(*flying)) return;
    obstacle->knockOff(flying);
    // Only static obstacles flash on a hit.
    if (sk::nodeCast<ZMStaticObstacle>(obstacle)) showCollideFlare(contactPoint);
}

void ZMGameScene::stickKnife(const sk::SpriteNodePtr& target, const std::shared_ptr<ZMObstacle>& knife) {
    if (!target || !knife) return;
    // The parts are taken off first and put back after the move, with their rotation zeroed.
    const auto parts = knife->children();
    knife->removeAllChildren();
    auto parent = knife->parentPtr();
    // The position is converted from the old parent's space into the target's space, so the knife
    // stays where it was on screen.
    const sk::Point place = parent ? parent->convertPointToNode(knife->position, *target) : knife->position;
    knife->removeFromParent();
    knife->position = place;
    target->addChild(knife);
    const double targetTurn = gameNode && gameNode->mainCircle ? gameNode->mainCircle->zRotation : 0;
    // Subtracting the circle's turn keeps the angle on screen. For example, a knife at 0 on a
    // circle turned 0.5 rad gets -0.5 inside it and still shows at 0.
    knife->zRotation -= targetTurn;
    for (const auto& part : parts) {
        part->zRotation = 0;
        knife->addChild(part);
    }
    if (knife->physicsBody) knife->physicsBody->isDynamic = true;
    knife->zPosition = -1;
    // hasPunc marks the knife as pinned; from here on, isInFlight depends on its covered ratio.
    knife->hasPunc = true;
}

void ZMGameScene::showCollideFlare(sk::Point point) {
    auto bg = childNodeWithName("bg");
    if (auto light = sk::nodeCast<sk::SpriteNode>(bg ? bg->childNodeWithName("light") : nullptr)) {
        // Stopping earlier actions lets a new hit restart the flash: it shows, fades over 0.1 s,
        // then hides.
        light->removeAllActions();
        light->alpha = 1;
        light->runAction(sk::Action::sequence({sk::Action::unhide(), sk::Action::fadeOut(0.1), sk::Action::hide()}));
    }
    if (auto flare = ParticleSystem::makeEmitter(collideFlare, point.x, point.y, 5, 1)) addChild(flare);
}
