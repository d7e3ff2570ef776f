/*
 * Implements the silent audio backend: each call is logged into a bounded list, loads and music
 * starts report success, and only the two gains and whether music is active are kept as state.
 */
#include "Platform/Backend/Null/NullAudio.h"

#include <cstddef>
#include <utility>

namespace backend::null {

void NullAudio::record(Call call) {
    // At 4096 calls the oldest 2048 are dropped, so the next call leaves 2049.
    if (calls_.size() >= maxCalls) calls_.erase(calls_.begin(), calls_.begin() + std::ptrdiff_t(maxCalls / 2));
    calls_.push_back(std::move(call));
}

bool NullAudio::loadEffect(const std::string& path) {
    record({"loadEffect", path});
    return true;
}

bool NullAudio::loadMusic(const std::string& path) {
    record({"loadMusic", path});
    return true;
}

void NullAudio::playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) {
    record({"playEffect", path, volume, pitch, pan, loop});
}

void NullAudio::stopAllEffects() { record({"stopAllEffects", ""}); }

void NullAudio::setEffectsGain(float gain) {
    effectsGain_ = gain;
    record({"effectsGain", "", gain});
}

bool NullAudio::playMusic(const std::string& path, float gain, float pan, bool loop) {
    musicActive_ = true;
    musicGain_ = gain;
    // The music's gain is logged as the volume, with a pitch of 1.
    record({"playMusic", path, gain, 1, pan, loop});
    return true;
}

void NullAudio::stopMusic() {
    musicActive_ = false;
    record({"stopMusic", ""});
}

void NullAudio::setMusicGain(float gain) {
    musicGain_ = gain;
    record({"musicGain", "", gain});
}

} // namespace backend::null
