#include "Platform/Backend/Null/NullAudio.h"

namespace backend::null {

bool NullAudio::loadEffect(const std::string& path) {
    calls_.push_back({"loadEffect", path});
    return true;
}

bool NullAudio::loadMusic(const std::string& path) {
    calls_.push_back({"loadMusic", path});
    return true;
}

void NullAudio::playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) {
    calls_.push_back({"playEffect", path, volume, pitch, pan, loop});
}

void NullAudio::stopAllEffects() { calls_.push_back({"stopAllEffects", ""}); }

void NullAudio::setEffectsGain(float gain) {
    effectsGain_ = gain;
    calls_.push_back({"effectsGain", "", gain});
}

bool NullAudio::playMusic(const std::string& path, float gain, float pan, bool loop) {
    musicActive_ = true;
    musicGain_ = gain;
    calls_.push_back({"playMusic", path, gain, 1, pan, loop});
    return true;
}

void NullAudio::stopMusic() {
    musicActive_ = false;
    calls_.push_back({"stopMusic", ""});
}

void NullAudio::setMusicGain(float gain) {
    musicGain_ = gain;
    calls_.push_back({"musicGain", "", gain});
}

} // namespace backend::null
