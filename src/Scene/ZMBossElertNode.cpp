#include "Scene/ZMBossElertNode.h"

#include "Extension/ParticleSystem.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMPopupLog.h"

void ZMBossElertNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
}

std::string ZMBossElertNode::titleTexture(ZMBossElertType kind) {
    return kind == ZMBossElertType::fight ? "ZM_BossElert_Title_Fight" : "ZM_BossElert_Title_Defeated";
}

void ZMBossElertNode::showBossAlert(ZMBossElertType kind, std::function<void()> onShown,
                                    std::function<void()> completion) {
    ZMPopupLog::record(className(), kind == ZMBossElertType::fight ? "fight" : "defeat");
    refresh();
    if (auto title = sk::nodeCast<sk::SpriteNode>(baseNode ? baseNode->childNodeWithName("title") : nullptr)) {
        title->texture = sk::Texture::named(titleTexture(kind));
        title->size = title->texture->size();
    }
    removeAllActions();
    showImmediately();
    alpha = 0;
    if (auto spark = ParticleSystem::makeEmitter("ZM_Particle_KnifeCollide", 0, -50, 0.1, 1))
        (baseNode ? baseNode : shared_from_this())->addChild(spark);
    std::weak_ptr<sk::Node> weak = weak_from_this();
    runAction(sk::Action::sequence({
        sk::Action::fadeIn(fadeDuration),
        sk::Action::wait(holdDuration),
        sk::Action::run([onShown = std::move(onShown)] {
            if (onShown) onShown();
        }),
        sk::Action::fadeOut(fadeDuration),
        sk::Action::run([weak] {
            if (auto banner = std::static_pointer_cast<ZMBossElertNode>(weak.lock())) {
                banner->hideImmediately();
                banner->removeParticleEffects();
            }
        }),
        sk::Action::run([completion = std::move(completion)] {
            if (completion) completion();
        }),
    }));
}
