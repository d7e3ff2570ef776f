/*
 * Plays the free second-chance banner. show sets the node up on first use and adds fresh
 * particles. It then places both texts at the far sides, squashed to 0.1 tall, and runs mirrored
 * rushAcross actions on them while the effect layer and the node fade in. When the second text's
 * action finishes, hide fades the node out, runs the caller's completion and removes the emitters.
 */
#include "Scene/ZMFreeContinueNode.h"

#include "Extension/ParticleSystem.h"
#include "Platform/SpriteKit/Action.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMPopupLog.h"

namespace {

using sk::Action;

// In from `from` to the drift start, across to the drift end, out to `to`.
sk::ActionPtr rushAcross(double driftFrom, double driftTo, double out) {
    // Timing: 0.1 s in while regaining full height, 1.2 s of drift, then 0.1 s out while
    // flattening to 0.2 within 0.05 s. For example, text1 goes from -580 to -50 to 50 to 580 in
    // 1.4 s.
    return Action::sequence({
        Action::group({Action::moveToX(driftFrom, ZMFreeContinueNode::rushDuration),
                       Action::scaleYTo(1.0, ZMFreeContinueNode::rushDuration)}),
        Action::moveToX(driftTo, ZMFreeContinueNode::driftDuration),
        Action::group({Action::moveToX(out, ZMFreeContinueNode::rushDuration), Action::scaleYTo(0.2, 0.05)}),
    });
}

} // namespace

void ZMFreeContinueNode::setup() {
    // The background becomes a button with an empty handler, so pressing it does nothing.
    if (auto bg = sk::nodeCast<ZMBackgroundButton>(childNodeWithName("bg")))
        bg->setupButtonWithHoverName("hoverName", [] {});
    text1 = sk::nodeCast<sk::SpriteNode>(childNodeWithName("text_1"));
    text2 = sk::nodeCast<sk::SpriteNode>(childNodeWithName("text_2"));
    effectNode = childNodeWithName("effect");
}

void ZMFreeContinueNode::addParticles() {
    removeEffects();
    if (!effectNode) return;
    // Each emitter is added only if it could be made; removeEffects has already cleared earlier
    // ones, so shows do not stack emitters.
    if (auto flare = ParticleSystem::makeEmitter(flareParticle, 0, 0, -3, 0)) effectNode->addChild(flare);
    if (auto light = ParticleSystem::makeEmitter(lightParticle, 0, 0, -1, 0)) effectNode->addChild(light);
}

void ZMFreeContinueNode::removeEffects() {
    if (!effectNode) return;
    // The child list is copied because removing children changes it; only emitters go, and other
    // children of "effect" stay.
    const auto children = effectNode->children();
    for (const auto& child : children)
        if (sk::nodeCast<sk::EmitterNode>(child)) {
            child->removeAllActions();
            child->removeFromParent();
        }
}

void ZMFreeContinueNode::show(std::function<void()> completion) {
    ZMPopupLog::record(className());
    // setup runs on the first show, not when the node is created.
    if (!hasInit) {
        setup();
        hasInit = true;
    }
    addParticles();
    // Old actions on the texts, the effect layer and the node are cleared, so a restarted show
    // drops the earlier timeline and its completion.
    for (const auto& node : {sk::NodePtr(text1), sk::NodePtr(text2), effectNode})
        if (node) node->removeAllActions();
    removeAllActions();
    if (text1) {
        text1->position.x = -startX;
        text1->yScale = 0.1;
    }
    if (text2) {
        text2->position.x = startX;
        text2->yScale = 0.1;
    }
    if (effectNode) effectNode->alpha = 0;
    alpha = 0;
    // Back at x 0, made unhidden at alpha 0, then faded in over 0.1 s.
    position.x = 0;
    if (text1) text1->runAction(rushAcross(-driftX, driftX, startX));
    if (text2) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        // Only text2's action carries the completion; without text2, hide is never called from
        // show.
        text2->runAction(rushAcross(driftX, -driftX, -startX), [weak, completion = std::move(completion)] {
            if (auto self = std::dynamic_pointer_cast<ZMFreeContinueNode>(weak.lock())) self->hide(completion);
        });
    }
    if (effectNode)
        effectNode->runAction(Action::sequence({Action::fadeIn(0.05), Action::wait(driftDuration), Action::fadeOut(0.1)}));
    runAction(Action::fadeIn(fadeDuration));
    hidden = false;
}

void ZMFreeContinueNode::hide(std::function<void()> completion) {
    // Earlier fades are cleared so this fade-out alone decides when the completion runs.
    removeAllActions();
    std::weak_ptr<sk::Node> weak = weak_from_this();
    runAction(Action::fadeOut(fadeDuration), [weak, completion = std::move(completion)] {
        // The completion runs even if the node is gone; the emitters are removed only while it
        // exists.
        if (completion) completion();
        if (auto self = std::dynamic_pointer_cast<ZMFreeContinueNode>(weak.lock())) self->removeEffects();
    });
}
