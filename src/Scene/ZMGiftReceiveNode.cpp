/*
 * Runs the gift popup's life. setup finds the parts, wires the claim and double buttons, and
 * subscribes to app termination so a pending gift is paid. showGift first pays any unclaimed
 * earlier gift and lowers a lifted counter, then records the new kind, count, weak targets and
 * callbacks, resets each part's actions and scale, and pops them in. A claim credits through
 * credit, where the caller's savedWithPayment and the balance change share one UserDefaults frame
 * scope; it then flies a copy of the count to the first target and closes. shownKind_,
 * curGiftCount, claimed, targets_ and lifted_ carry the state between these steps.
 */
#include "Scene/ZMGiftReceiveNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Extension/ZMLabelText.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Path.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/UIKit/Application.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

namespace {

using sk::Action;

// Length of each pop-in scale step; with popInDelay the pop-in totals 0.3 + 2 × 0.1 = 0.5 s.
constexpr double kPopStep = 0.1;

// Wait 0.3 s, then 1.1 and back to 1.0 over 0.1 s each.
sk::ActionPtr popIn() {
    return Action::sequence({Action::wait(ZMGiftReceiveNode::popInDelay), Action::scaleTo(1.1, kPopStep),
                             Action::scaleTo(1.0, kPopStep)});
}

// The pending counter-lowering runs under this key, so lowerCounter can cancel it.
constexpr const char* kLiftKey = "counterLift";

// Every node of the subtree unpaused (the effect's emitters run while the scene is paused).
void unpauseTree(sk::Node& node) {
    // Recursive, reaching every descendant depth-first.
    node.isPaused = false;
    for (const auto& child : node.children()) unpauseTree(*child);
}

} // namespace

ZMGiftReceiveNode::~ZMGiftReceiveNode() { fnd::consoleLog("Deinit Receive gift"); }

void ZMGiftReceiveNode::setup() {
    if (!findBaseNode()) return;
    baseNode->userInteractionEnabled = true;
    // Kept hidden until showGift's unhide action.
    baseNode->hidden = true;
    bg = backgroundButton(nullptr);
    giftNode = baseNode->childNodeWithName("Gift");
    if ((title = sk::nodeCast<sk::SpriteNode>(baseNode->childNodeWithName("title")))) {
        prepareAnimatedNode(title);
        ZMUserDataLayout::applyBitmapFont(title->childNodeWithName("text"));
    }
    panel = baseNode->childNodeWithName("panel");
    text = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("text"));
    // Claim reads the count when pressed, so a doubled gift pays double.
    if ((claimBtn = setupButton("claimBtn", calling(&ZMGiftReceiveNode::claim))))
        ZMUserDataLayout::applyBitmapFont(claimBtn->childNodeWithName("text"));
    if ((doubleBtn = setupButton("doubleBtn", calling(&ZMGiftReceiveNode::doubleGift)))) markSpending(doubleBtn);
    // Enter and Escape both claim: closing the popup never drops the gift.
    setDefaultButton(claimBtn);
    setBackButton(claimBtn);
    if (giftNode)
        if (auto effect = giftNode->childNodeWithName("effect")) unpauseTree(*effect);
    // On termination an unclaimed gift is paid as it stands; payUnclaimedGift does nothing when
    // none is pending.
    terminateToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationWillTerminateNotification, nullptr,
        [pay = calling(&ZMGiftReceiveNode::payUnclaimedGift)](const fnd::Notification&) { pay(); });
}

void ZMGiftReceiveNode::showGift(ZMGiftType kind, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                                 std::function<void()> completion, std::function<void()> savedWithPayment) {
    refresh();
    // The earlier gift is paid before its kind, count and savedWithPayment are overwritten, and
    // lowerCounter restores the z of any counter still lifted.
    payUnclaimedGift();
    lowerCounter();
    ZMPopupLog::record(className(), rawValue(kind));
    claimed = false;
    shownKind_ = kind;
    // Targets are held weakly, so the popup keeps none alive; liveTargets relocks them at the
    // claim.
    targets_.assign(targets.begin(), targets.end());
    completion_ = std::move(completion);
    savedWithPayment_ = std::move(savedWithPayment);
    if (title) title->hidden = !showTitle;
    curGiftCount = count;
    setLabelText(text, std::to_string(count));

    if (giftNode)
        for (const auto& child : giftNode->children())
            if (giftTypeFromRawValue(child->name)) child->hidden = child->name != rawValue(kind);

    // Dropping leftover actions first stops an interrupted close (shrink, tilt) from continuing
    // over the new show.
    for (const auto& node : {text, panel, title, sk::NodePtr(claimBtn), sk::NodePtr(doubleBtn), giftNode})
        if (node) node->removeAllActions();
    for (const auto& node : {text, panel}) if (node) node->setScale(0);
    for (const auto& node : {title, sk::NodePtr(claimBtn), sk::NodePtr(doubleBtn)}) if (node) node->setScale(1);
    if (giftNode) {
        giftNode->setScale(0);
        giftNode->zRotation = 0;
    }
    for (const auto& node : {text, panel, giftNode}) if (node) node->runAction(popIn());

    if (giftNode)
        for (const auto& child : giftNode->children()) {
            if (child->name == "effect") continue;
            // Each picture child but "effect" restarts its own idle action named "action" in the
            // scene file.
            if (auto idle = ZMUserDataLayout::namedAction(*child, "action")) {
                child->removeAllActions();
                child->runAction(idle);
            }
        }

    // The double button shows only while a rewarded video is available.
    if (doubleBtn) doubleBtn->hidden = !ZMVideoGift::available();
    fadeEffect(true);
    if (bg) {
        bg->removeAllActions();
        bg->alpha = 0;
        bg->runAction(Action::fadeAlphaTo(1, 0.1));
    }
    if (baseNode) {
        baseNode->removeAllActions();
        baseNode->setScale(0);
        // The base unhides and grows to 1.1 then 1.0 over 0.3 s in total.
        baseNode->runAction(Action::sequence({Action::unhide(), Action::scaleTo(1.1, 0.2), Action::scaleTo(1.0, 0.1)}));
    }
    resetAnimatedNode();
    keyboardFocus().reset();
    runAppearAction();
    // Keys reach the buttons once the count, the panel and the picture have popped in.
    noteEntrance(popInDelay + 2 * kPopStep);
    // shownX brings the popup on screen; close parks it at hiddenX.
    position.x = shownX;
    hidden = false;
    keyboardFocus().updateRing();
    runAction(Action::sequence({Action::wait(showSoundDelay), Action::run([showTitle] {
                                    ZMGameSound::playEffect(showTitle ? titleSound : plainSound);
                                })}));
}

void ZMGiftReceiveNode::deliver(const std::shared_ptr<ZMGiftReceiveNode>& popup, ZMGiftType kind, int count,
                                std::vector<sk::NodePtr> targets, bool showTitle, std::function<void()> completion,
                                std::function<void()> savedWithPayment) {
    if (popup) {
        popup->showGift(kind, count, std::move(targets), showTitle, std::move(completion), std::move(savedWithPayment));
        return;
    }
    // Without a popup the gift is paid at once, savedWithPayment in the same write, and completion
    // runs with no flight.
    credit(kind, count, savedWithPayment);
    if (completion) completion();
}

void ZMGiftReceiveNode::offerOnce(bool taken, int count, std::function<void()> markTaken) {
    // When taken, or with no current scene, markTaken runs directly and no gift is shown;
    // otherwise a titled chestnut gift with no targets carries markTaken as its savedWithPayment.
    auto scene = taken ? nullptr : currentScene();
    if (scene) scene->showGiftReceive(true, count, {}, true, nullptr, std::move(markTaken));
    else if (markTaken) markTaken();
}

void ZMGiftReceiveNode::claim() {
    // Nothing has been shown yet, so there is nothing to claim.
    if (!shownKind_) return;
    claimGift(*shownKind_, curGiftCount, liveTargets(), completion_);
}

void ZMGiftReceiveNode::claimGift(ZMGiftType kind, int count, const std::vector<sk::NodePtr>& targets,
                                  std::function<void()> completion) {
    // The flag makes the claim pay once; payUnclaimedGift sets it too, so a gift paid on exit is
    // never paid again.
    if (claimed) return;
    claimed = true;
    // std::exchange empties savedWithPayment_, so the caller's store step runs at most once.
    credit(kind, count, std::exchange(savedWithPayment_, {}));
    // The flight is for chestnuts only, and only when there is a target.
    if (!targets.empty() && kind == ZMGiftType::egg) showGiftFlight(targets);
    close(std::move(completion));
    ZMGameSound::playEffect(claimSound);
}

void ZMGiftReceiveNode::credit(ZMGiftType kind, int count, const std::function<void()>& savedWithPayment) {
    fnd::UserDefaults::FrameScope oneWrite;  // the store's writes wait for its end
    if (savedWithPayment) savedWithPayment();
    auto& data = ZMUserData::shared();
    // Every kind but egg is paid in hearts.
    if (kind == ZMGiftType::egg) data.setEgg(data.egg() + count);
    else data.setHeart(data.heart() + count);
}

bool ZMGiftReceiveNode::payUnclaimedGift() {
    // Requires the popup visible, the gift unclaimed and a kind recorded.
    if (!hasUnclaimedGift()) return false;
    claimed = true;
    credit(*shownKind_, curGiftCount, std::exchange(savedWithPayment_, {}));
    return true;
}

void ZMGiftReceiveNode::doubleGift() {
    auto* client = QPAppClient::shared();
    if (!client) return;
    client->showRewardVideo(calling(&ZMGiftReceiveNode::videoDoubled), calling(&ZMGiftReceiveNode::hideDoubleButton));
}

void ZMGiftReceiveNode::videoDoubled() {
    // A video finishing after the claim changes nothing. Before it, 40 becomes 80 and claim then
    // pays 80.
    if (claimed) return;
    curGiftCount *= 2;
    setCountText(curGiftCount, true);
    hideDoubleButton();
}

void ZMGiftReceiveNode::hideDoubleButton() {
    if (doubleBtn) doubleBtn->hidden = true;
}

void ZMGiftReceiveNode::setCountText(int count, bool pop) {
    if (!text) return;
    if (pop) {
        text->removeAllActions();
        text->setScale(0);
        // The count grows from 0 to 1.2 and settles at 1.0 over 0.3 s.
        text->runAction(Action::sequence({Action::scaleTo(1.2, 0.2), Action::scaleTo(1.0, 0.1)}));
    }
    setLabelText(text, std::to_string(count));
}

void ZMGiftReceiveNode::fadeEffect(bool in) {
    auto effect = giftNode ? giftNode->childNodeWithName("effect") : nullptr;
    if (!effect) return;
    effect->removeAllActions();
    // Fading in starts from alpha 0; fading out starts from whatever alpha the effect has.
    if (in) effect->alpha = 0;
    effect->runAction(in ? Action::fadeIn(0.1) : Action::fadeOut(0.1));
}

void ZMGiftReceiveNode::bumpTargets(const std::vector<sk::NodePtr>& targets) {
    for (const auto& target : targets) {
        if (!target) continue;
        // Each target bumps around its own x scale: 1.0 goes to 1.2, 0.8, 1.1 and back to 1.0 over
        // 0.34 s.
        const double x = target->xScale;
        target->runAction(Action::sequence({Action::scaleTo(x + 0.2, 0.07), Action::scaleTo(x - 0.2, 0.07),
                                            Action::scaleTo(x + 0.1, 0.1), Action::scaleTo(x, 0.1)}));
    }
}

void ZMGiftReceiveNode::showGiftFlight(const std::vector<sk::NodePtr>& targets) {
    auto count = sk::nodeCast<sk::LabelNode>(text);
    auto parent = count ? count->parentPtr() : nullptr;
    // Needs a label count with a parent, a first target and a base node, or no flight runs.
    if (targets.empty() || !targets.front() || !parent || !baseNode) return;
    // The target must be on screen in the same scene as the popup.
    const sk::Node* targetScene = targets.front()->scene();
    if (!targetScene || targetScene != scene()) return;

    sk::LabelNodePtr flying;
    if (auto shadow = sk::nodeCast<SKDropShadowLabelNode>(count)) {
        // A shadowed count is cloned whole; a plain one is copied into a new label in the flight
        // font, 20 points larger.
        flying = shadow->cloneLabel();
    } else {
        flying = sk::LabelNode::withFontNamed(flightFont);
        copyLabelProperties(*count, *flying);
        flying->fontName = flightFont;
        flying->fontSize = count->fontSize + 20;
        flying->setScale(1);
    }
    flying->position = count->position;
    flying->zPosition = count->zPosition;
    flying->alpha = 1;
    flying->hidden = false;
    parent->addChild(flying);
    liftCounter(targets);

    // The curve ends at the target's origin in base-node coordinates, with its control point at
    // the midpoint moved 200 left and 200 up: d = (400, 600) gives control (0, 500).
    const sk::Point target = targets.front()->convertPointToNode({0, 0}, *baseNode);
    const sk::Point d{target.x - flying->position.x, target.y - flying->position.y};
    auto path = std::make_shared<sk::Path>();
    path->moveTo({0, 0});
    path->quadCurveTo(d, {d.x * 0.5 - 200, d.y * 0.5 + 200});

    std::vector<std::weak_ptr<sk::Node>> weakTargets(targets.begin(), targets.end());
    std::weak_ptr<sk::Node> weakSelf = weak_from_this();
    std::weak_ptr<sk::Node> weakLabel = flying;
    // On arrival the targets still alive are bumped and the flying label is hidden.
    auto arrive = Action::run([weakSelf, weakTargets, weakLabel] {
        std::vector<sk::NodePtr> live;
        for (const auto& weak : weakTargets)
            if (auto t = weak.lock()) live.push_back(t);
        if (auto self = std::dynamic_pointer_cast<ZMGiftReceiveNode>(weakSelf.lock())) self->bumpTargets(live);
        if (auto label = weakLabel.lock()) label->hidden = true;
    });
    // The pulses (0.44 s) share a 0.7 s wait, then the 0.4 s path runs with a 2.0-to-1.0 scale and
    // the arrival at 0.38 s. A 0.1 s fade and removal follow, so about 1.2 s in all.
    flying->runAction(Action::sequence({
        Action::group({Action::sequence({Action::scaleTo(1.8, 0.1), Action::scaleTo(1.5, 0.1),
                                         Action::scaleTo(2.0, 0.12), Action::scaleTo(1.8, 0.12)}),
                       Action::wait(flightPulse)}),
        Action::group({Action::followPath(path, flightDuration),
                       Action::sequence({Action::scaleTo(2.0, 0.15), Action::scaleTo(1.0, 0.15)}),
                       Action::sequence({Action::wait(bumpDelay), arrive})}),
        Action::fadeOut(0.1),
        Action::removeFromParent(),
    }));
}

void ZMGiftReceiveNode::close(std::function<void()> completion) {
    startLeaving();
    if (giftNode) {
        giftNode->removeAllActions();
        // The picture grows to 1.2, tilts π/8 each way and back, then shrinks to 0: 0.9 s in all.
        giftNode->runAction(Action::sequence({Action::scaleTo(1.2, 0.1), Action::wait(0.1),
                                              Action::rotateToAngle(std::numbers::pi / 8, 0.1),
                                              Action::rotateToAngle(-std::numbers::pi / 8, 0.1),
                                              Action::rotateToAngle(0, 0.1), Action::wait(0.2),
                                              Action::scaleTo(0, 0.2)}));
        for (const auto& child : giftNode->children()) {
            if (child->name == "effect") continue;
            child->removeAllActions();
            child->zRotation = 0;
        }
    }
    if (bg) {
        bg->removeAllActions();
        // The backdrop stays 1.0 s, then fades over 0.1 s.
        bg->runAction(Action::sequence({Action::wait(shadeStays), Action::fadeAlphaTo(0, shadeFade)}));
    }
    for (const auto& node : {title, panel, text, sk::NodePtr(claimBtn), sk::NodePtr(doubleBtn)}) {
        if (!node) continue;
        node->removeAllActions();
        node->runAction(Action::scaleTo(0, 0.1));
    }
    fadeEffect(false);
    // With no base node the popup hides and completes at once.
    if (!baseNode) {
        hidden = true;
        if (completion) completion();
        return;
    }
    baseNode->removeAllActions();
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // After 2.3 s the base hides, the popup (if still alive) is hidden and moved to hiddenX, and
    // completion runs either way.
    baseNode->runAction(Action::sequence({Action::wait(closeDuration), Action::hide(),
                                          Action::run([weak, completion = std::move(completion)] {
                                              if (auto self = weak.lock()) {
                                                  self->hidden = true;
                                                  self->position.x = hiddenX;
                                              }
                                              if (completion) completion();
                                          })}));
}

std::vector<sk::NodePtr> ZMGiftReceiveNode::liveTargets() const {
    std::vector<sk::NodePtr> live;
    for (const auto& weak : targets_)
        if (auto target = weak.lock()) live.push_back(target);
    return live;
}

void ZMGiftReceiveNode::liftCounter(const std::vector<sk::NodePtr>& targets) {
    // Restoring any earlier lift first makes the z values stored below the nodes' own.
    lowerCounter();
    if (!bg || targets.empty() || !targets.front()) return;
    std::vector<sk::NodePtr> counter;
    for (const auto& target : targets)
        if (target) counter.push_back(target);
    // The board is looked up by name among the first target's siblings.
    if (auto holder = targets.front()->parentPtr())
        if (auto board = holder->childNodeWithName(counterBoardName)) counter.push_back(board);
    // The lowest global z among the counter nodes decides; if it is already above the backdrop,
    // nothing rises.
    double lowest = INFINITY;
    for (const auto& node : counter) lowest = std::min(lowest, node->globalZ());
    const double shade = bg->globalZ();
    if (lowest > shade) return;
    // All by the same step, so the board stays behind the label and the icon.
    const double rise = shade - lowest + 0.5;
    for (const auto& node : counter) {
        lifted_.emplace_back(node, node->zPosition);
        node->zPosition += rise;
    }
    // Lowered after 1.1 s, once the backdrop has faded; the key lets a new lift or show cancel it.
    runAction(Action::sequence({Action::wait(shadeStays + shadeFade), Action::run(calling(&ZMGiftReceiveNode::lowerCounter))}),
              kLiftKey);
}

void ZMGiftReceiveNode::lowerCounter() {
    // Cancels the pending lowering, then restores z on nodes still alive; freed ones are dropped
    // with the list.
    removeActionForKey(kLiftKey);
    for (const auto& [weak, z] : lifted_)
        if (auto node = weak.lock()) node->zPosition = z;
    lifted_.clear();
}
