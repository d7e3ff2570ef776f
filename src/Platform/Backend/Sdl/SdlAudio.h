#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Audio/AudioBackend.h"

struct Mix_Chunk;

namespace backend::sdl {

// SDL_mixer: effects on mixer channels 1..N, the track on reserved channel 0 (so it has its
// own volume and pan). Pitch is done by resampling a copy of the effect, cached per pitch.
// Without an audio device every call is accepted and nothing sounds.
class SdlAudio : public audio::AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;

    bool loadEffect(const std::string& path) override;
    bool loadMusic(const std::string& path) override;
    void playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) override;
    void stopAllEffects() override;
    void setEffectsGain(float gain) override;
    bool playMusic(const std::string& path, float gain, float pan, bool loop) override;
    void stopMusic() override;
    void setMusicGain(float gain) override;
    bool musicActive() const override;

private:
    struct Pitched {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* source, float pitch);
    static void applyPan(int channel, float pan);

    bool open_ = false;
    bool audioUp_ = false;  // the audio subsystem started (also when no device opened)
    int channels_ = 2;
    bool s16_ = false;
    float effectsGain_ = 1;
    std::vector<float> channelVolume_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Pitched> pitched_;
    std::set<std::string> unloadable_;  // files that failed to load: not tried (nor reported) again
};

} // namespace backend::sdl
