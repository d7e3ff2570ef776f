/*
 * Holds the behaviour the home and game scenes share. It runs a flash on the "bgTop" overlay that
 * runs a block at full cover, and it sends the chestnut count to every listener. It also provides
 * two leaving steps: releasing shared services first and stripping children last.
 * pendingFlashBlock_ ties together flashTransition, isFlashing and stripChildrenButBackground.
 */
#include "Scene/ZMPScene.h"

#include <utility>

#include "GameItem/ZMUserData.h"
#include "Platform/SpriteKit/Action.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/GameViewController.h"

void ZMPScene::flashTransition(std::function<void()> block) {
    sk::Scene& scene = asScene();
    auto top = scene.childNodeWithName("bgTop");
    if (!top) return;
    while (pendingFlashBlock_) std::exchange(pendingFlashBlock_, nullptr)();
    pendingFlashBlock_ = std::move(block);
    top->removeAllActions();
    top->alpha = 0;
    // The scene may be dropped before the fade-in ends, so the block runs only if the scene is
    // still alive.
    std::weak_ptr<sk::Node> weak = scene.weak_from_this();
    top->runAction(sk::Action::sequence({sk::Action::fadeIn(flashDuration), sk::Action::run([weak] {
                                             auto self = std::dynamic_pointer_cast<ZMPScene>(weak.lock());
                                             if (!self) return;
                                             if (auto pending = std::exchange(self->pendingFlashBlock_, nullptr))
                                                 pending();
                                         }),
                                         sk::Action::fadeOut(flashDuration)}));
}

bool ZMPScene::isFlashing() {
    auto top = asScene().childNodeWithName("bgTop");
    return pendingFlashBlock_ || (top && top->hasActions());
}

void ZMPScene::tellEggListeners() {
    auto& data = ZMUserData::shared();
    // Iterates over a copy, so a listener may change the list while it is told.
    const auto listeners = data.eggDelegate.events;
    for (const auto& listener : listeners)
        if (listener) listener->updateEggLabel(data.egg());
}

void ZMPScene::releaseSharedServices() {
    if (GameViewController::shared())
        if (auto scroll = SMScrollView::sharedScrollView()) scroll->moveableNode.reset();
    ZMUserData::shared().eggDelegate.events = {};
    // A scene that has already taken the client over keeps it.
    if (auto* client = QPAppClient::shared()) {
        auto delegate = client->rewardVideoAdDelegate.lock();
        if (!delegate || dynamic_cast<ZMPScene*>(delegate.get()) == this) client->rewardVideoAdDelegate.reset();
    }
}

void ZMPScene::stripChildrenButBackground() {
    sk::Scene& scene = asScene();
    // A pending flash block is dropped without running.
    pendingFlashBlock_ = nullptr;
    const auto children = scene.children();
    for (const auto& child : children) {
        if (child->name == "bg") continue;
        child->removeAllActions();
        child->removeAllChildren();
        child->removeFromParent();
    }
}
