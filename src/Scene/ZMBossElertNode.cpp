/*
 * Builds and plays the boss banner's two forms from nodes found by name under the base node. setup
 * runs once, caching the title's drop-in action and the knives' laid-out positions. Each
 * showBossAlert sets elertType and calls prepare, which rebuilds the fight or the defeated form
 * from scratch (actions removed, positions, scales and textures reset), so the banner can be shown
 * again and again. Timed effects (bursts, sounds, blade slides, crack frames) are delayed actions
 * on the nodes they touch. The fade in, hold and fade out run on the banner itself, and their
 * closures hold it weakly.
 */
#include "Scene/ZMBossElertNode.h"

#include "Extension/NodeHelpers.h"
#include "Extension/ParticleSystem.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMPopupLog.h"
#include "Scene/ZMUserDataLayout.h"

namespace {

using sk::Action;

// A null parent gives null, so lookups can chain through missing nodes, as in
// child(child(defeated, name), "img").
sk::NodePtr child(const sk::NodePtr& parent, const char* name) {
    return parent ? parent->childNodeWithName(name) : nullptr;
}

} // namespace

void ZMBossElertNode::setup() {
    // The background gets an empty action, so a tap on it runs nothing.
    if (auto bg = sk::nodeCast<ZMBackgroundButton>(childNodeWithName("bg")))
        bg->setupButtonWithHoverName("hoverName", [] {});
    // Without the base node the rest is skipped: titleAction stays null and the knife positions
    // keep their defaults.
    if (!findBaseNode()) return;
    baseNode->userInteractionEnabled = true;
    // Waits 0.6 s, then fades in over 0.3 s while shrinking to 0.6 in 0.25 s and back to 1.0 in
    // 0.15 s, eased out. Starting from animateTitle's scale 3, the title settles at 1.0 at 0.6 +
    // 0.4 = 1.0 s.
    titleAction = Action::sequence({Action::wait(0.6),
                                    Action::group({Action::fadeIn(0.3), Action::sequence({Action::scaleTo(0.6, 0.25),
                                                                                          Action::scaleTo(1.0, 0.15)})})})
                      ->withTimingMode(sk::TimingMode::EaseOut);
    // The knives' positions are kept as laid out, so prepareFight can put them back after their
    // "anim" actions have moved them.
    auto fight = child(baseNode, "fight");
    if (auto left = child(fight, "leftKnife")) knifeLeftPos = left->position;
    if (auto right = child(fight, "rightKnife")) knifeRightPos = right->position;
    auto defeated = child(baseNode, "defeated");
    for (const char* name : {"knife_1", "knife_2"})
        if (auto crop = sk::nodeCast<sk::CropNode>(child(defeated, name))) applyCropMaskFromUserData(*crop);
}

void ZMBossElertNode::runAnim(const sk::NodePtr& node) {
    if (!node) return;
    if (auto anim = ZMUserDataLayout::namedAction(*node, "anim")) node->runAction(anim);
}

void ZMBossElertNode::burstAt(const sk::NodePtr& form, bool sparks, double sparkZ) {
    std::weak_ptr<sk::Node> weak = form;
    // The form is held weakly: if it is gone by 0.45 s, nothing is added. The delay runs on the
    // form, so the removeAllActions before each call cancels a burst still pending from an earlier
    // show.
    form->runAction(Action::sequence({Action::wait(burstTime), Action::run([weak, sparks, sparkZ] {
                                          auto node = weak.lock();
                                          if (!node) return;
                                          if (sparks) {
                                              if (auto e = ParticleSystem::makeEmitter("ZM_Particle_KnifeCollide", 0, -50,
                                                                                       sparkZ, 1))
                                                  node->addChild(e);
                                              if (auto e = ParticleSystem::makeEmitter("ZM_Particle_ZealMarkEffect", 0,
                                                                                       -50, sparkZ, 1)) {
                                                  // Clearing the colour sequence lets the single white
                                                  // colour, fully blended, apply to every particle of
                                                  // this emitter.
                                                  e->particleColorSequence.clear();
                                                  e->particleColor = sk::Color::white();
                                                  e->particleColorBlendFactor = 1;
                                                  node->addChild(e);
                                              }
                                          }
                                          if (auto wood = ParticleSystem::nodesFromScene("ZM_Particle_Gift_Effect_Wood",
                                                                                         "", 0, 10, 1, 2))
                                              node->addChild(wood);
                                      })}));
}

void ZMBossElertNode::playAfter(double seconds, const char* sound) {
    // The sound waits on the banner itself, so the removeAllActions in showBossAlert drops a sound
    // still pending from an earlier show. Without a shared player nothing plays.
    runAction(Action::sequence({Action::wait(seconds), Action::run([sound] {
                                    if (auto* player = audio::SoundPlayer::shared())
                                        player->playEffect(sound, 1, 1, 0, false);
                                })}));
}

void ZMBossElertNode::animateTitle(const sk::NodePtr& form) {
    auto title = child(form, "title");
    if (!title) return;
    // Old actions go first, so a rerun starts again from scale 3 and fully transparent.
    title->removeAllActions();
    title->setScale(3.0);
    title->alpha = 0;
    if (titleAction) title->runAction(titleAction);
}

void ZMBossElertNode::prepareFight() {
    if (auto defeated = child(baseNode, "defeated")) defeated->hidden = true;
    auto fight = child(baseNode, "fight");
    if (fight) {
        fight->removeAllActions();
        auto left = child(fight, "leftKnife");
        if (left) {
            left->removeAllActions();
            left->position = knifeLeftPos;
            runAnim(left);
        }
        // The sparks sit 0.1 above the left knife's z so they draw over it, or at z 0.1 without a
        // left knife.
        burstAt(fight, true, (left ? left->zPosition : 0) + 0.1);
        if (auto right = child(fight, "rightKnife")) {
            right->removeAllActions();
            right->position = knifeRightPos;
            runAnim(right);
        }
        if (auto skull = child(fight, "skull")) {
            skull->removeAllActions();
            // The skull starts at scale 0 and grows only through its "anim" action, if it has one.
            skull->setScale(0);
            runAnim(skull);
        }
        fight->hidden = false;
    }
    // The sound is played even without a fight form; the title is animated only with one.
    playAfter(fightSoundTime, fightSound);
    if (fight) animateTitle(fight);
}

void ZMBossElertNode::prepareDefeat() {
    if (auto fight = child(baseNode, "fight")) fight->hidden = true;
    auto defeated = child(baseNode, "defeated");
    if (defeated) {
        defeated->removeAllActions();
        for (const char* name : {"knife_1", "knife_2"})
            if (auto img = child(child(defeated, name), "img")) {
                img->removeAllActions();
                // Each blade starts at x −400 in its crop node, waits 0.7 s, then slides to 0 over
                // 0.09 s, eased out.
                img->position.x = bladeStartX;
                img->runAction(Action::sequence(
                    {Action::wait(bladeTime), Action::moveToX(0, bladeSlide)->withTimingMode(sk::TimingMode::EaseOut)}));
            }
        if (auto crack = sk::nodeCast<sk::SpriteNode>(child(defeated, "crack"))) {
            crack->removeAllActions();
            std::vector<sk::TexturePtr> frames;
            for (const char* name : {"ZM_BossElert_Crack1", "ZM_BossElert_Crack2", "ZM_BossElert_Crack3"})
                frames.push_back(sk::Texture::named(name));
            // The first frame is set while hidden. From 0.74 s the crack shows and steps through
            // the three textures at 0.04 s each, the last starting at 0.82 s.
            crack->texture = frames.front();
            crack->hidden = true;
            crack->runAction(Action::sequence(
                {Action::wait(crackTime), Action::unhide(), Action::animateWithTextures(frames, crackFrame)}));
        }
        // No sparks here, so the z passed is unused.
        burstAt(defeated, false, 0);
        if (auto skull = child(defeated, "skull")) {
            skull->removeAllActions();
            skull->setScale(0);
            runAnim(skull);
        }
        defeated->hidden = false;
    }
    playAfter(defeatSoundTime, defeatSound);
    if (defeated) animateTitle(defeated);
}

void ZMBossElertNode::prepare() {
    refresh();
    if (elertType == ZMBossElertType::fight) prepareFight();
    else prepareDefeat();
}

void ZMBossElertNode::showBossAlert(ZMBossElertType type, std::function<void()> afterShown,
                                    std::function<void()> afterHidden) {
    ZMPopupLog::record(className(), type == ZMBossElertType::fight ? "fight" : "defeat");
    elertType = type;
    removeAllActions();
    prepare();
    // Runs after prepare, which acts only on the forms' nodes, so this stops only actions on the
    // base node itself.
    if (baseNode) baseNode->removeAllActions();
    // Placed at shownX and fully transparent. It fades in for 0.1 s and holds for 2 s, so
    // afterShown runs at 2.1 s. hideBanner then fades out for 0.1 s, so afterHidden runs at 2.2 s.
    // If the banner has gone by then, afterShown still runs but nothing is hidden.
    position.x = shownX;
    alpha = 0;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    runAction(Action::sequence({Action::fadeIn(fadeDuration), Action::wait(holdDuration)}),
              [weak, afterShown = std::move(afterShown), afterHidden = std::move(afterHidden)] {
                  if (afterShown) afterShown();
                  if (auto self = std::dynamic_pointer_cast<ZMBossElertNode>(weak.lock())) self->hideBanner(afterHidden);
              });
    // Unhidden in the same call that starts the fade from alpha 0, so it never shows at full alpha
    // first.
    hidden = false;
}

void ZMBossElertNode::hideBanner(std::function<void()> completion) {
    if (baseNode) baseNode->removeAllActions();
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // The completion runs even when the banner has gone and could not be parked.
    runAction(Action::fadeOut(fadeDuration), [weak, completion = std::move(completion)] {
        if (auto self = weak.lock()) {
            self->position.x = hiddenX;
            self->hidden = true;
        }
        if (completion) completion();
    });
}
