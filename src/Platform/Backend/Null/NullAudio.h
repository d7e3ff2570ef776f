#pragma once
#include <string>
#include <vector>

#include "Platform/Audio/AudioBackend.h"

namespace backend::null {

// Plays nothing; keeps the latest calls for tests. The record is bounded so that a long
// headless run does not grow: once it holds maxCalls, the older half is dropped.
class NullAudio : public audio::AudioBackend {
public:
    static constexpr size_t maxCalls = 4096;

    struct Call {
        std::string op;  // loadEffect, loadMusic, playEffect, stopAllEffects, effectsGain, playMusic, stopMusic, musicGain
        std::string path;
        float volume = 0;
        float pitch = 1;
        float pan = 0;
        bool loop = false;
    };

    bool loadEffect(const std::string& path) override;
    bool loadMusic(const std::string& path) override;
    void playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) override;
    void stopAllEffects() override;
    void setEffectsGain(float gain) override;
    bool playMusic(const std::string& path, float gain, float pan, bool loop) override;
    void stopMusic() override;
    void setMusicGain(float gain) override;
    bool musicActive() const override { return musicActive_; }

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    float effectsGain() const { return effectsGain_; }
    float musicGain() const { return musicGain_; }

private:
    void record(Call call);

    std::vector<Call> calls_;
    bool musicActive_ = false;
    float effectsGain_ = 1;
    float musicGain_ = 1;
};

} // namespace backend::null
