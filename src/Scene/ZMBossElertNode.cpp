#include "Scene/ZMBossElertNode.h"

#include "Extension/ParticleSystem.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMPopupNode.h"

ZMBossElertNode::ZMBossElertNode() {
    hidden = true;
    position = {ZMPopupNode::parkedX, bannerY};
    zPosition = 180;
}

std::string ZMBossElertNode::titleTexture(ZMBossElertType kind) {
    return kind == ZMBossElertType::fight ? "ZM_BossElert_Title_Fight" : "ZM_BossElert_Title_Defeated";
}

void ZMBossElertNode::showBossAlert(ZMBossElertType kind, std::function<void()> onShown,
                                    std::function<void()> completion) {
    ZMPopupLog::record(className(), kind == ZMBossElertType::fight ? "fight" : "defeat");
    if (auto title = sk::nodeCast<sk::SpriteNode>(childNodeWithName("title"))) {
        title->texture = sk::Texture::named(titleTexture(kind));
        title->size = title->texture->size();
    }
    removeAllActions();
    position = {0, bannerY};
    hidden = false;
    alpha = 0;
    if (auto spark = ParticleSystem::makeEmitter("ZM_Particle_KnifeCollide", 0, -50, 0.1, 1)) addChild(spark);
    std::weak_ptr<sk::Node> weak = weak_from_this();
    runAction(sk::Action::sequence({
        sk::Action::fadeIn(fadeDuration),
        sk::Action::wait(holdDuration),
        sk::Action::run([onShown = std::move(onShown)] {
            if (onShown) onShown();
        }),
        sk::Action::fadeOut(fadeDuration),
        sk::Action::run([weak] {
            if (auto banner = weak.lock()) {
                banner->hidden = true;
                banner->position = {ZMPopupNode::parkedX, bannerY};
            }
        }),
        sk::Action::run([completion = std::move(completion)] {
            if (completion) completion();
        }),
    }));
}
