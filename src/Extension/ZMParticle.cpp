/*
 * Shows the animated "new best level" banner with particles and a sound, and briefly hides another
 * label so the banner can pass.
 */
#include "Extension/ZMParticle.h"

#include "Extension/ParticleSystem.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "SMSDK/SKDropShadowLabelNode.h"

void ZMParticle::showNewBestLevel(sk::Node& parent) {
    using sk::Action;
    auto label = SKDropShadowLabelNode::withFontNamed("Aachen-Regular");
    label->setShadow(sk::Color::fromHex("#000000").value_or(sk::Color::black()), {1, -1});
    label->fontColor = sk::Color::fromHex("#C78F53").value_or(sk::Color::white());
    label->setText(newBestLevelText);
    label->setFontSize(35);
    // The text's width scales with its font size; one correction lands within a point.
    for (int pass = 0; pass < 2; ++pass) {
        const double peak = label->frame().width() * bannerPeakScale;
        if (peak <= bannerMaxWidth) break;
        // The 0.995 factor puts the peak just under the cap. Example: with a peak of 400 and a
        // maximum of 300, the font size is multiplied by 0.75 * 0.995.
        label->setFontSize(label->fontSize * bannerMaxWidth / peak * 0.995);
    }
    label->zPosition = 60;
    // Scale 0 and alpha 0 are the start of the pop-in: it grows to bannerPeakScale in 0.2 s, then
    // wobbles.
    label->setScale(0);
    label->position.y = bannerY;
    label->alpha = 0;
    label->runAction(Action::sequence({
        Action::group({Action::fadeIn(0.2), Action::scaleTo(bannerPeakScale, 0.2)}),
        Action::scaleTo(1, 0.1),
        Action::scaleTo(1.1, 0.1),
        Action::scaleTo(1, 0.1),
        Action::scaleTo(1.05, 0.1),
        Action::scaleTo(1, 0.1),
        Action::wait(1.5),
        Action::fadeOut(0.3),
        Action::removeFromParent(),
    }));
    parent.addChild(label);
    // The emitter sits just above the label's z, is a child of the label and is removed after 2 s.
    if (auto emitter = ParticleSystem::makeEmitter("ZM_Particle_BestLevel", 0, 0, 0.1, 2)) label->addChild(emitter);
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect("Mystery.mp3", 1, 1, 0, false);
}

void ZMParticle::clearWayForBanner(sk::Node& label) {
    using sk::Action;
    // 0.2 + 2.0 + 0.3 = 2.5 s, the same length as the banner's own sequence (0.2 + 5 × 0.1 + 1.5 +
    // 0.3), so the label returns as the banner goes.
    label.runAction(Action::sequence({Action::fadeAlphaTo(0, 0.2), Action::wait(2.0), Action::fadeAlphaTo(1, 0.3)}),
                    "newBestLevel");
}
