/*
 * Drives game music and effects through the shared sound player, with the run state recording
 * which track plays and at what volume. playMusic starts a track silent and runs a keyed custom
 * action that raises its volume frame by frame on the scene given by fadeScene. playMenuMusic runs
 * the reverse fade and then calls startMenuMusic. Both fades share one action key, so starting a
 * fade cancels any fade still running on that scene.
 */
#include "GameItem/ZMGameSound.h"

#include <algorithm>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMRunState.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"

namespace {

audio::SoundPlayer* player() { return audio::SoundPlayer::shared(); }

ZMRunState& run() { return ZMRunState::shared(); }

// Share of the fade done, held in 0...1. A zero, negative or NaN duration counts as finished, so
// the ramp jumps to its end value. Example: 0.15 s of 0.3 gives 0.5, and 0.4 s of 0.3 gives 1.
double fraction(double elapsed, double duration) {
    if (!(duration > 0)) return 1;
    return std::clamp(elapsed / duration, 0.0, 1.0);
}

// Wraps a ramp function in a custom action lasting fadeDuration. On each frame the action passes
// the elapsed time and the duration to the function and ignores the node.
sk::ActionPtr rampAction(void (*step)(double, double)) {
    const double duration = ZMGameSound::fadeDuration;
    return sk::Action::customAction(duration, [step, duration](sk::Node&, double elapsed) { step(elapsed, duration); });
}

} // namespace

const std::vector<ZMGameSound::Music>& ZMGameSound::musicList() {
    static const std::vector<Music> list = {
        {"GameMusic1.mp3", 0.6f}, {"GameMusic2.mp3", 0.6f}, {"GameMusic3.mp3", 0.9f}};
    return list;
}

// One process-wide callback slot. Callers assign to the returned reference to install the scene
// lookup.
std::function<std::shared_ptr<sk::Node>()>& ZMGameSound::fadeScene() {
    static std::function<std::shared_ptr<sk::Node>()> lookup;
    return lookup;
}

void ZMGameSound::playMusic(const std::optional<std::string>& name, float volume) {
    if (!name) return;
    // Run state is updated before any sound starts, because rampMusicUp reads the target volume
    // from currentMusic on every frame.
    run().isGameMusicPlaying = true;
    run().currentMusic = {*name, volume};
    if (auto* p = player()) {
        p->stopBackgroundMusic();
        // The track starts at volume 0 and the ramp below raises it. Without a fade scene no ramp
        // runs.
        p->playBackgroundMusic(*name, 0.0f, 0.0f, true);
    }
    auto scene = fadeScene() ? fadeScene()() : nullptr;
    if (!scene) return;
    // Cancels a fade still running, so two ramps never set the volume against each other.
    scene->removeActionForKey(musicBgActionKey);
    scene->runAction(rampAction(&ZMGameSound::rampMusicUp), musicBgActionKey);
}

void ZMGameSound::playMenuMusic() {
    // Acts only while a track started by playMusic has not yet been replaced by the menu track.
    if (!run().isGameMusicPlaying) return;
    const auto& list = musicList();
    const std::string& name = run().currentMusic.first;
    // A track from musicList is left playing, because the early return skips the fade.
    if (std::any_of(list.begin(), list.end(), [&](const Music& m) { return m.first == name; })) return;
    auto scene = fadeScene() ? fadeScene()() : nullptr;
    if (!scene) return;
    scene->removeActionForKey(musicBgActionKey);
    // The track switch runs only after the fade-out ends. Removing the keyed action cancels both
    // steps.
    scene->runAction(sk::Action::sequence({rampAction(&ZMGameSound::rampMusicDown),
                                           sk::Action::run([] { ZMGameSound::startMenuMusic(); })}),
                     musicBgActionKey);
}

void ZMGameSound::startMenuMusic() {
    if (auto* p = player()) {
        // The stop comes before the check, so the menu track starts unless the player still
        // reports music after the stop.
        p->stopBackgroundMusic();
        if (!p->isBackgroundMusicPlaying()) p->playBackgroundMusic(menuMusicName, menuMusicVolume, 0.0f, true);
    }
    // Cleared even without a player, so a later playMenuMusic does not fade again.
    run().isGameMusicPlaying = false;
}

void ZMGameSound::rampMusicUp(double elapsed, double duration) {
    // Example: a track at volume 0.6, 0.15 s into 0.3 s, plays at 0.3.
    if (auto* p = player()) p->setBackgroundMusicVolume(float(run().currentMusic.second * fraction(elapsed, duration)));
}

void ZMGameSound::rampMusicDown(double elapsed, double duration) {
    // Mirror of rampMusicUp. A 0.9 track plays at 0.45 halfway and at 0 at the end.
    if (auto* p = player())
        p->setBackgroundMusicVolume(float(run().currentMusic.second * (1.0 - fraction(elapsed, duration))));
}

void ZMGameSound::playEffect(const std::string& name, float volume) {
    if (auto* p = player()) p->playEffect(name, volume, 1.0f, 0.0f, false);
}

void ZMGameSound::playBossBreak(int level) {
    // Challenge runs ask the current package. Otherwise every fifth level from 5 on is a boss,
    // such as 5, 10 or 15, but not 0 or negative levels.
    const bool boss = run().isChallengeMode ? ZMChallengeMode::currentPackage()->isBossStage(level)
                                      : level >= 1 && level % 5 == 0;
    if (!boss) return;
    playEffect("Break.mp3");
}

void ZMGameSound::preloadSounds() {
    auto* p = player();
    // Without a player nothing is preloaded.
    if (!p) return;
    for (const char* track : {"Music3.mp3", "Jungle.mp3", "Ancient.mp3"}) p->preloadBackgroundMusic(track);
    for (const char* effect :
         {"Button1.mp3", "Short_Whoosh_1.mp3", "knifetoss.mp3", "hit_metal.mp3", "Zeal_Mark_Wood.mp3", "Hit_Rock.mp3",
          "sword_hit_impact.mp3", "Slice Fruit.wav", "Broken.mp3", "Fast Whoosh Knife.mp3", "WoodDrop1.wav",
          "EggBroken.mp3", "Button2.mp3", "ChooseSkin.wav", "UnlockKnife.mp3", "icon_drop_1.mp3", "drop.mp3",
          "Appearing Flash Whoosh (short version).mp3", "New Bonus.wav", "OutOfLine.mp3", "Level.mp3", "Mystery.mp3",
          "Sound -003.mp3", "Slide.mp3", "areablaster.mp3", "Levelup.wav", "Update.mp3", "Ticking.wav",
          "Appearing.mp3", "BossFight.mp3", "BossDefeated.mp3", "Break.mp3", "punch3.mp3"})
        p->preloadEffect(effect);
}
