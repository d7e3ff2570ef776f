/*
 * Keeps the player's switches and play counters in memory and mirrors them into the user-defaults
 * store. The constructor registers fallback values, where the vibration default depends on haptic
 * support, then reads every key. Each setter writes and synchronises at once. The sound switches
 * are also passed to the sound player when one exists. Play counters log an analytics event when a
 * stored count changes to a tracked value, and trackSession counts launches under a key with no
 * registered default, logging milestone sessions.
 */
#include "GameItem/ZMUserSetting.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "SMSDK/SMVibrateSystem.h"

namespace {

// Store integers are 64-bit; values outside int saturate instead of wrapping.
int clampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

ZMUserSetting& ZMUserSetting::shared() { return fnd::SharedSlot<ZMUserSetting>::instance(); }

void ZMUserSetting::resetShared() { fnd::SharedSlot<ZMUserSetting>::reset(); }

// Vibration defaults to on only where the device supports haptics.
ZMUserSetting::ZMUserSetting() : ZMUserSetting(SMVibrateSystem::isSupportHaptic()) {}

namespace {

// Fresh-install values: sounds and music on, left hand and "use all" off, no shares or visits,
// zero plays, and first play still pending.
fnd::Dictionary registeredDefaults(bool supportsHaptics) {
    return {
        {ZMUserSetting::kZMUserDefaultSoundOn, true},
        {ZMUserSetting::kZMUserDefaultMusicOn, true},
        {ZMUserSetting::kZMUserDefaultVibrateOn, supportsHaptics},
        {ZMUserSetting::kZMUserDefaultLeftHandOn, false},
        {ZMUserSetting::kZMUserDefaultUseAll, false},
        {ZMUserSetting::kZMUserDefaultHasSharedFb, false},
        {ZMUserSetting::kZMUserDefaultHasSharedTwitter, false},
        {ZMUserSetting::kZMUserDefaultHasGoneFb, false},
        {ZMUserSetting::kZMUserDefaultHasGoneInstagram, false},
        {ZMUserSetting::kZMUserDefaultPlayedCount, 0},
        {ZMUserSetting::kZMUserDefaultPlayedClassicCount, 0},
        {ZMUserSetting::kZMUserDefaultPlayedJungleCount, 0},
        {ZMUserSetting::kZMUserDefaultPlayedAncientCount, 0},
        {ZMUserSetting::kZMUserDefaultPlayedFirstTime, true},
    };
}

} // namespace

std::vector<std::string> ZMUserSetting::storeKeys() {
    // The session key has no registered default, so it is added by hand; the haptic flag passed
    // below does not matter, since only the keys are used.
    std::vector<std::string> keys{kUserKeySession};
    for (const auto& [key, value] : registeredDefaults(false)) keys.push_back(key);
    return keys;
}

ZMUserSetting::ZMUserSetting(bool supportsHaptics) {
    auto& s = fnd::UserDefaults::standard();
    // Registers before reading, so keys never written read as these defaults.
    s.registerDefaults(registeredDefaults(supportsHaptics));
    soundOn_ = s.boolForKey(kZMUserDefaultSoundOn);
    musicOn_ = s.boolForKey(kZMUserDefaultMusicOn);
    vibrateOn_ = s.boolForKey(kZMUserDefaultVibrateOn);
    leftHandOn_ = s.boolForKey(kZMUserDefaultLeftHandOn);
    useAll_ = s.boolForKey(kZMUserDefaultUseAll);
    hasSharedFb_ = s.boolForKey(kZMUserDefaultHasSharedFb);
    hasSharedTwitter_ = s.boolForKey(kZMUserDefaultHasSharedTwitter);
    hasGoneFb_ = s.boolForKey(kZMUserDefaultHasGoneFb);
    hasGoneInstagram_ = s.boolForKey(kZMUserDefaultHasGoneInstagram);
    playedCount_ = clampToInt(s.integerForKey(kZMUserDefaultPlayedCount));
    playedClassicCount_ = clampToInt(s.integerForKey(kZMUserDefaultPlayedClassicCount));
    playedJungleCount_ = clampToInt(s.integerForKey(kZMUserDefaultPlayedJungleCount));
    playedAncientCount_ = clampToInt(s.integerForKey(kZMUserDefaultPlayedAncientCount));
    playFirstTime_ = s.boolForKey(kZMUserDefaultPlayedFirstTime);
}

void ZMUserSetting::saveBool(bool value, const char* key) {
    auto& s = fnd::UserDefaults::standard();
    s.setBool(value, key);
    s.synchronize();
}

// The flag chooses the channel: true mutes or unmutes effects, false the background music. Without
// a sound player the switch is only saved.
void ZMUserSetting::saveSoundSwitch(bool value, const char* key, bool effects) {
    saveBool(value, key);
    if (auto* player = audio::SoundPlayer::shared()) {
        if (effects)
            player->setEffectsMuted(!value);
        else
            player->setBackgroundMusicMuted(!value);
    }
}

void ZMUserSetting::setSoundOn(bool value) { saveSoundSwitch(soundOn_ = value, kZMUserDefaultSoundOn, true); }
void ZMUserSetting::setMusicOn(bool value) { saveSoundSwitch(musicOn_ = value, kZMUserDefaultMusicOn, false); }

// Pushes both cached switches to the player without writing the store, for a player that appears
// after the settings were loaded.
void ZMUserSetting::applySoundSwitches() const {
    if (auto* player = audio::SoundPlayer::shared()) {
        player->setEffectsMuted(!soundOn_);
        player->setBackgroundMusicMuted(!musicOn_);
    }
}

void ZMUserSetting::setVibrateOn(bool value) { saveBool(vibrateOn_ = value, kZMUserDefaultVibrateOn); }
void ZMUserSetting::setLeftHandOn(bool value) { saveBool(leftHandOn_ = value, kZMUserDefaultLeftHandOn); }
void ZMUserSetting::setUseAll(bool value) { saveBool(useAll_ = value, kZMUserDefaultUseAll); }
void ZMUserSetting::setHasSharedFb(bool value) { saveBool(hasSharedFb_ = value, kZMUserDefaultHasSharedFb); }
void ZMUserSetting::setHasSharedTwitter(bool value) {
    saveBool(hasSharedTwitter_ = value, kZMUserDefaultHasSharedTwitter);
}
void ZMUserSetting::setHasGoneFb(bool value) { saveBool(hasGoneFb_ = value, kZMUserDefaultHasGoneFb); }
void ZMUserSetting::setHasGoneInstagram(bool value) {
    saveBool(hasGoneInstagram_ = value, kZMUserDefaultHasGoneInstagram);
}
void ZMUserSetting::setPlayFirstTime(bool value) { saveBool(playFirstTime_ = value, kZMUserDefaultPlayedFirstTime); }

void ZMUserSetting::setPlayedCount(int value) {
    // Not clamped; the count is written as given.
    playedCount_ = value;
    savePlayedCount();
}
void ZMUserSetting::setPlayedClassicCount(int value) {
    playedClassicCount_ = value;
    savePlayedClassicCount();
}
void ZMUserSetting::setPlayedJungleCount(int value) {
    playedJungleCount_ = value;
    savePlayedJungleCount();
}
void ZMUserSetting::setPlayedAncientCount(int value) {
    playedAncientCount_ = value;
    savePlayedAncientCount();
}

void ZMUserSetting::savePlayedCount() { trackPlayedCount(playedCount_, kZMUserDefaultPlayedCount, "Play_count_"); }
void ZMUserSetting::savePlayedClassicCount() {
    trackPlayedCount(playedClassicCount_, kZMUserDefaultPlayedClassicCount, "Play_Classic_count_");
}
void ZMUserSetting::savePlayedJungleCount() {
    trackPlayedCount(playedJungleCount_, kZMUserDefaultPlayedJungleCount, "Play_Jungle_count_");
}
void ZMUserSetting::savePlayedAncientCount() {
    trackPlayedCount(playedAncientCount_, kZMUserDefaultPlayedAncientCount, "Play_Ancient_count_");
}

// Compares with the stored value before overwriting it, so writing the same count twice logs
// nothing. Counts below 10 get a leading zero, e.g. 7 gives "Play_count_07" and 12 gives
// "Play_count_12".
void ZMUserSetting::trackPlayedCount(int count, const char* key, const std::string& eventPrefix) {
    auto& s = fnd::UserDefaults::standard();
    if (count >= 1 && count <= playedCountToTrack && s.integerForKey(key) != count)
        svc::Analytics::logEvent(eventPrefix + (count < 10 ? "0" : "") + std::to_string(count));
    s.setInteger(count, key);
    s.synchronize();
}

// Every session from 2 to 20, then every 5th to 100, every 100th to 1000, every 1000th to 5000,
// every 10000th to 50000, and 100000 and 200000. E.g. 35 and 3000 pass, 150 does not.
bool ZMUserSetting::isSessionMilestone(long long n) {
    if (n >= 2 && n <= 20) return true;
    if (n >= 25 && n <= 100) return n % 5 == 0;
    if (n >= 200 && n <= 1000) return n % 100 == 0;
    if (n >= 2000 && n <= 5000) return n % 1000 == 0;
    if (n >= 10000 && n <= 50000) return n % 10000 == 0;
    return n == 100000 || n == 200000;
}

void ZMUserSetting::trackSession() {
    auto& s = fnd::UserDefaults::standard();
    const fnd::Value stored = s.objectForKey(kUserKeySession);
    // The first session on record stores 1 and logs nothing.
    if (stored.isNull()) {
        s.setInteger(1, kUserKeySession);
        s.synchronize();
        return;
    }
    // A stored value that is neither a number nor a string is left alone, so no session is
    // counted.
    if (!stored.isNumber() && !stored.isString()) return;
    const int64_t n = s.incrementInteger(kUserKeySession);
    s.synchronize();
    // Only the counter value that incrementInteger returns is tested.
    if (isSessionMilestone(n)) svc::Analytics::logEvent("SESSIONS_" + std::to_string(n));
}
