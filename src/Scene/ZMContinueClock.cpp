/*
 * Drives the continue countdown. start builds the ring once and fills it over timeToContinue with
 * a custom action stored under actionTimeKey; that action then waits graceTime and runs the
 * timeout. stop removes the keyed action, so a stopped clock never reaches its timeout.
 */
#include "Scene/ZMContinueClock.h"

#include <numbers>

#include "Extension/CircularProgressBar.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Texture.h"

void ZMContinueClock::start(std::function<void()> timeout) {
    buildRing();
    const double fill = timeToContinue;
    // fill is captured by value, so changing timeToContinue later does not alter a running fill.
    // For example, at 2 s of 4 the progress is 0.5 × 0.987 = 0.4935.
    auto fillRing = sk::Action::customAction(fill, [fill](sk::Node& node, double elapsed) {
        auto* clock = dynamic_cast<ZMContinueClock*>(&node);
        if (clock && clock->progressTime) clock->progressTime->setProgress(elapsed / fill * fullProgress);
    });
    // The key lets isRunning and stop find this sequence.
    runAction(sk::Action::sequence({fillRing, sk::Action::wait(graceTime), sk::Action::run(std::move(timeout))}),
              actionTimeKey);
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect(tickingSound, 1, 1, 0, false);
}

void ZMContinueClock::stop() {
    if (!isRunning()) return;
    if (auto* player = audio::SoundPlayer::shared()) player->stopAllEffects();
    removeActionForKey(actionTimeKey);
}

void ZMContinueClock::buildRing() {
    // Returns at once when the ring exists, so both reset and start can call it.
    if (progressTime) return;
    progressTime = CircularProgressBar::create(ringRadius, std::numbers::pi / 2, true);
    progressTime->lineCap = sk::LineCap::Round;
    progressTime->lineWidth = ringWidth;
    progressTime->strokeColor = sk::Color::white();
    progressTime->strokeTexture = sk::Texture::named(strokeTextureName);
    progressTime->isAntialiased = true;
    // The ring starts empty until the custom action fills it.
    progressTime->setProgress(0);
    progressTime->zPosition = 1;
    addChild(progressTime);
}
