#pragma once
#include <string>

namespace audio {

// What a sound backend does for the SoundPlayer. Paths are resolved files. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool loadEffect(const std::string& path) = 0;
    virtual bool loadMusic(const std::string& path) = 0;
    // volume 0...1 before the effects gain; pitch > 0; pan -1...1.
    virtual void playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    // Scales every effect, also those already playing (0 while effects are muted).
    virtual void setEffectsGain(float gain) = 0;
    // gain already includes the mute switches.
    virtual bool playMusic(const std::string& path, float gain, float pan, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicGain(float gain) = 0;
    // Whether the track still sounds (a non-looping track ends by itself).
    virtual bool musicActive() const = 0;
};

} // namespace audio
