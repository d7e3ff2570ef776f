/*
 * Implements the popup base: setup runs once through refresh, and show and hide move the popup
 * between x 0 and x 768, normally inside the current scene's flash transition, whose callback
 * holds the popup only weakly. Buttons wired by setupButton are registered with the keyboard
 * focus, which is reset on every show and told to leave on every hide. Entrance ends are kept in
 * the view's game time, so that hasFinishedShowing holds keys back until the appear action is
 * over. The game-scene helpers return the game scene only when it is the scene holding the popup.
 */
#include "Scene/ZMPopupNode.h"

#include <algorithm>
#include <cmath>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMUntouchedBackground.h"
#include "Scene/ZMUntouchedNode.h"
#include "Scene/ZMUserDataLayout.h"

std::shared_ptr<ZMPScene> ZMPopupNode::currentScene() {
    auto controller = GameViewController::shared();
    return controller ? controller->curScene : nullptr;
}

void ZMPopupNode::refresh() {
    // hasInit is set only after setup returns, so setup runs once per popup.
    if (!hasInit) {
        setup();
        hasInit = true;
    }
    updateContent();
}

bool ZMPopupNode::hasFinishedShowing() const {
    if (!isShowing() || focus_.isLeaving()) return false;
    // Without a view time the entrance check is skipped; otherwise the entrance counts as running
    // until the noted end is reached.
    if (auto now = viewTime(); now && entranceEnds_ && *now < *entranceEnds_) return false;
    auto* shown = dynamic_cast<ZMPScene*>(scene());
    // A popup outside a ZMPScene has no flash to wait for.
    return !shown || !shown->isFlashing();
}

std::optional<double> ZMPopupNode::viewTime() const {
    sk::Scene* shown = scene();
    sk::View* view = shown ? shown->view() : nullptr;
    if (!view) return std::nullopt;
    return view->currentTime();
}

void ZMPopupNode::noteEntrance(double seconds) {
    auto now = viewTime();
    // Rejects zero, negative, NaN and infinite durations; NaN fails the seconds > 0 test.
    if (!now || !(seconds > 0) || !std::isfinite(seconds)) return;
    // Keeps the latest end: at time 10, noting 0.5 and then 0.3 leaves 10.5.
    entranceEnds_ = std::max(entranceEnds_.value_or(0), *now + seconds);
}

void ZMPopupNode::markSpending(const SMButtonPtr& button) { focus_.addSpendingButton(button); }

bool ZMPopupNode::findBaseNode() {
    baseNode = childNodeWithName("node");
    return static_cast<bool>(baseNode);
}

void ZMPopupNode::blockTouches() {
    auto shade = sk::nodeCast<ZMUntouchedBackground>(childNodeWithName("bg"));
    auto base = sk::nodeCast<ZMUntouchedNode>(baseNode);
    if (shade) shade->userInteractionEnabled = true;
    if (base) base->userInteractionEnabled = true;
}

std::shared_ptr<ZMBackgroundButton> ZMPopupNode::backgroundButton(std::function<void()> action) {
    auto shade = sk::nodeCast<ZMBackgroundButton>(childNodeWithName("bg"));
    // Without a ZMBackgroundButton named "bg", nothing is wired and null is returned.
    if (!shade) return shade;
    if (action) {
        // Escape does what a tap on the shade does, unless a back button is marked.
        focus_.setBackAction(action);
        // The focus takes its copy of the action first, so moving the action into the shade here
        // leaves that copy intact.
        shade->setupButton(std::nullopt, std::move(action));
    } else {
        shade->setupButton(std::nullopt, [] {});
    }
    return shade;
}

void ZMPopupNode::prepareAnimatedNode(const sk::NodePtr& node) {
    animatedNode_ = node;
    if (!node) return;
    // Actions are stopped before the pose is read, so a running animation's pose is not stored as
    // the start pose.
    node->removeAllActions();
    startPos = node->position;
    startRot = node->zRotation;
    appearAction = ZMUserDataLayout::namedAction(*node, "anim");
}

sk::NodePtr ZMPopupNode::prepareLabel(const std::string& name) {
    if (!baseNode) return nullptr;
    // The "//" prefix searches the whole subtree of the base node, not only its direct children.
    auto label = baseNode->childNodeWithName("//" + name);
    if (!label) return nullptr;
    ZMUserDataLayout::moveUnderNamedSibling(label);
    return ZMUserDataLayout::applyBitmapFont(label);
}

ZMButtonPtr ZMPopupNode::setupButton(const std::string& name, std::function<void()> action, bool soundOn) {
    if (!baseNode) return nullptr;
    auto button = sk::nodeCast<ZMButton>(baseNode->childNodeWithName("//" + name));
    if (!button) return nullptr;
    // With a hoverName string, soundOn only mutes or unmutes the button; otherwise soundOn is
    // passed to setupButtonWithSound.
    if (button->userValue("hoverName").isString()) {
        button->setupButtonWithHoverName("hoverName", std::move(action));
        button->muted = !soundOn;
    } else {
        button->setupButtonWithSound(std::nullopt, soundOn, std::move(action));
    }
    ZMUserDataLayout::alignByAnchorHori(*button);
    buttons_.push_back(button);
    focus_.addButton(button);
    // A later button marked "default" or "back" replaces an earlier one, so the last one set up
    // wins.
    if (const std::string* role = button->userValue("keyRole").asString()) {
        if (*role == "default") focus_.setDefaultButton(button);
        if (*role == "back") focus_.setBackButton(button);
    }
    return button;
}

std::vector<std::shared_ptr<SMButton>> ZMPopupNode::buttons() const {
    std::vector<std::shared_ptr<SMButton>> live;
    for (const auto& weak : buttons_)
        if (auto button = weak.lock()) live.push_back(button);
    return live;
}

void ZMPopupNode::prepareToShow() {
    refresh();
    // Clearing the move and the leaving flag here is what lets the ring show again after a hide.
    focus_.reset();
    if (baseNode) baseNode->removeAllActions();
    resetAnimatedNode();
}

void ZMPopupNode::resetAnimatedNode() {
    if (!animatedNode_) return;
    animatedNode_->removeAllActions();
    animatedNode_->position = startPos;
    animatedNode_->zRotation = startRot;
}

void ZMPopupNode::runAppearAction() {
    if (!animatedNode_ || !appearAction) return;
    animatedNode_->runAction(appearAction);
    // The duration is noted so that keys wait until the appear action is over.
    noteEntrance(appearAction->duration);
}

void ZMPopupNode::showPopup(std::function<void()> onShown, const std::string& sound) {
    prepareToShow();
    sk::Texture::prefetchTree(*this);  // decoded during the flash, before the popup moves in
    if (auto scene = currentScene()) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        // If the popup is freed before the flash reaches the callback, moveIn is skipped.
        scene->flashTransition([weak, onShown = std::move(onShown)] {
            if (auto self = std::dynamic_pointer_cast<ZMPopupNode>(weak.lock())) self->moveIn(onShown);
        });
    }
    hidden = false;
    if (!sound.empty())
        if (auto* player = audio::SoundPlayer::shared()) player->playEffect(sound);
}

void ZMPopupNode::showImmediately(std::function<void()> onShown) {
    prepareToShow();
    moveIn(onShown);
    hidden = false;
}

void ZMPopupNode::moveIn(const std::function<void()>& onShown) {
    runAppearAction();
    position.x = shownX;
    focus_.updateRing();  // on the default button while keys are in use
    if (onShown) onShown();
}

void ZMPopupNode::hide(std::function<void()> completion) {
    if (baseNode) baseNode->removeAllActions();
    // The focus leaves at once, before the flash, so keys stop reaching the buttons during it.
    focus_.leave();
    auto scene = currentScene();
    if (!scene) return;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    scene->flashTransition([weak, completion = std::move(completion)] {
        if (auto self = std::dynamic_pointer_cast<ZMPopupNode>(weak.lock())) self->moveOut();
        // The completion runs even when the popup is already gone.
        if (completion) completion();
    });
}

void ZMPopupNode::hideImmediately() {
    if (baseNode) baseNode->removeAllActions();
    moveOut();
}

void ZMPopupNode::moveOut() {
    focus_.leave();
    position.x = hiddenX;
    hidden = true;
}

void ZMPopupNode::removeParticleEffects() {
    if (!baseNode) return;
    // A copy of the list is iterated, so removing children does not disturb the loop.
    const auto children = baseNode->children();
    for (const auto& child : children)
        if (sk::nodeCast<sk::EmitterNode>(child)) {
            child->removeAllActions();
            child->removeFromParent();
        }
}

std::shared_ptr<ZMGameScene> ZMPopupNode::gameScene() const {
    auto shown = ZMGameScene::current();
    // Null when the popup belongs to a scene other than the current game scene.
    return shown && scene() == shown.get() ? shown : nullptr;
}

std::shared_ptr<ZMGameNode> ZMPopupNode::gameNode() const {
    auto s = gameScene();
    return s ? s->gameNode : nullptr;
}

void ZMPopupNode::restartRun() {
    hideImmediately();
    auto node = gameNode();
    if (!node) return;
    if (ZMRunState::shared().isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        // In a challenge, the level goes back to the first stage of the group that holds the
        // current stage.
        node->currentLevel = package->firstStageOfGroup(package->groupOfStage(node->currentLevel));
    } else {
        node->currentLevel = 1;
    }
    node->updateLevelLabel();
    node->restartGame();
}

void ZMPopupNode::setText(const std::string& childName, const std::string& text) {
    auto root = baseNode ? baseNode : childNodeWithName("node");
    auto found = (root ? root : shared_from_this())->childNodeWithName("//" + childName);
    if (auto shadow = sk::nodeCast<SKDropShadowLabelNode>(found)) shadow->setText(text);
    else if (auto label = sk::nodeCast<sk::LabelNode>(found)) label->text = text;
}

std::shared_ptr<ZMPopupNode> ZMPopupNode::topmostShowing(sk::Node& scene) {
    std::shared_ptr<ZMPopupNode> front;
    double frontZ = 0;
    // Tree order is draw order among equal z: a later popup of the same z wins.
    std::function<void(const sk::NodePtr&, double)> walk = [&](const sk::NodePtr& node, double z) {
        // A hidden node hides its whole subtree, so the popups under it are skipped.
        if (node->hidden) return;
        // z accumulates zPosition along the path from the scene, giving the global z.
        z += node->zPosition;
        if (auto popup = sk::nodeCast<ZMPopupNode>(node)) {
            // The >= test lets the later popup in a depth-first, child-order walk win a tie.
            if (!front || z >= frontZ) {
                front = popup;
                frontZ = z;
            }
        }
        for (const auto& child : node->children()) walk(child, z);
    };
    for (const auto& child : scene.children()) walk(child, 0);
    return front;
}
