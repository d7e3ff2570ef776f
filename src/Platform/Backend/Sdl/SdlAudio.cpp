/*
 * Plays sound effects and music through SDL_mixer, loading each file once into a chunk cache keyed
 * by path. If the constructor cannot open the device, open_ stays false: every call then does
 * nothing, and those that return a result report success, so the game runs silently. Channel 0 is
 * reserved for music and channels 1–31 take effects. Each effect channel keeps its own volume so a
 * change of the effects gain can rescale what is playing. Pitch is changed by resampling 16-bit
 * samples into extra chunks cached by path and pitch.
 */
#include "Platform/Backend/Sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "Platform/Foundation/EventLog.h"

namespace backend::sdl {

namespace {
constexpr int kMixChannels = 32;
constexpr int kMusicChannel = 0;

// Clamps to 0–1 and scales to MIX_MAX_VOLUME (128), so 0.5 becomes 64.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Keeps what the sound libraries print while they look for a device (a dozen lines when there
// is none) off the console; our one line says what happened.
class QuietStderr {
public:
    // Flushes first so text already buffered still reaches the real stderr. The original
    // descriptor is saved, and stderr is redirected only when both the save and the open
    // succeeded.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // Copying would close the saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Opens the mixer; the reason when it cannot. `audioUp` tells whether the audio subsystem was
// started: a failed open leaves it up, since stopping it at once waits out the device watcher's
// 100 ms sleep on the way to the first frame; it stops with the player.
std::optional<std::string> openDevice(bool& audioUp) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
    audioUp = true;
    // These are the requested settings; the device may grant others, so the constructor queries
    // what it got.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return std::string(Mix_GetError());
    return std::nullopt;
}

} // namespace

SdlAudio::SdlAudio() {
    if (auto why = openDevice(audioUp_)) {
        fnd::consoleLog("Sound is off: no sound device (" + *why + ")");
        return;
    }
    open_ = true;
    int frequency = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels_);
    // Pitch changes are only made for signed 16-bit output in native order; for any other format,
    // sounds play at their own pitch.
    s16_ = format == AUDIO_S16SYS;
    Mix_AllocateChannels(kMixChannels);
    // Keeps channel 0 out of Mix_PlayChannel(-1)'s choices, so effects never take the music
    // channel.
    Mix_ReserveChannels(1);
    channelVolume_.assign(kMixChannels, 1.0f);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Every channel is halted first, so none is still playing a chunk that is about to be
        // freed.
        Mix_HaltChannel(-1);
        // The sample buffers of pitched chunks belong to their Pitched entries in the map, not to
        // the chunks.
        for (auto& [path, p] : pitched_) Mix_FreeChunk(p.chunk);
        for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    if (unloadable_.count(path)) return nullptr;  // said once, not at every play
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        fnd::consoleLog("Cannot load sound " + path + ": " + Mix_GetError());
        unloadable_.insert(path);
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

Mix_Chunk* SdlAudio::pitchedChunk(const std::string& path, Mix_Chunk* source, float pitch) {
    // Pitch is rounded to hundredths. A pitch of 1.0 gives 100 and returns the source unchanged,
    // and "path@150" names the 1.5 copy.
    long cents = std::lround(pitch * 100.0f);
    if (cents == 100 || !s16_ || channels_ <= 0) return source;
    std::string key = path + "@" + std::to_string(cents);
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second.chunk;

    const double step = double(cents) / 100.0;
    const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
    const size_t frames = source->alen / (sizeof(int16_t) * size_t(channels_));
    if (frames == 0) return source;
    // Linear resampling: at 1.5, 1000 frames become 666, and output frame 3 reads position 4.5,
    // halfway between frames 4 and 5. A higher pitch makes the sound shorter.
    const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / step));
    Pitched p;
    p.samples.resize(outFrames * size_t(channels_));
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = double(i) * step;
        // Both indices are clamped to the last frame, so interpolation near the end never reads
        // past the buffer.
        size_t i0 = std::min(size_t(pos), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double f = pos - double(i0);
        for (int c = 0; c < channels_; ++c) {
            double s = in[i0 * channels_ + c] * (1.0 - f) + in[i1 * channels_ + c] * f;
            // Clamps to the 16-bit range before narrowing.
            p.samples[i * channels_ + c] = int16_t(std::clamp(std::lround(s), -32768L, 32767L));
        }
    }
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                Uint32(p.samples.size() * sizeof(int16_t)));
    if (!p.chunk) return source;
    Mix_Chunk* result = p.chunk;
    // Moving the entry keeps the vector's buffer, which is the one the chunk points at.
    pitched_[key] = std::move(p);
    return result;
}

void SdlAudio::applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // At −1 only the left side plays, at 0 both sides are full, and at 1 only the right. A pan of
    // 0.5 gives left 128 and right 255.
    Uint8 left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    Uint8 right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

// Reports success when the device is off, so a silent game does not count sounds as missing.
bool SdlAudio::loadEffect(const std::string& path) { return !open_ || chunk(path) != nullptr; }

bool SdlAudio::loadMusic(const std::string& path) { return loadEffect(path); }

void SdlAudio::playEffect(const std::string& path, float volume, float pitch, float pan, bool loop) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    c = pitchedChunk(path, c, pitch);
    // Channel −1 takes any free unreserved channel, and a loop count of −1 repeats until halted.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channelVolume_.size())) return;
    // The base volume is stored per channel. The volume actually set is that base times the
    // effects gain.
    channelVolume_[size_t(channel)] = volume;
    Mix_Volume(channel, mixVolume(volume * effectsGain_));
    applyPan(channel, pan);
}

void SdlAudio::stopAllEffects() {
    if (!open_) return;
    // Starts at 1, leaving music on channel 0 playing.
    for (int ch = 1; ch < kMixChannels; ++ch) Mix_HaltChannel(ch);
}

void SdlAudio::setEffectsGain(float gain) {
    // The gain is stored even when the device is closed. Idle channels get the new gain when they
    // next play.
    effectsGain_ = gain;
    if (!open_) return;
    for (int ch = 1; ch < kMixChannels; ++ch)
        if (Mix_Playing(ch)) Mix_Volume(ch, mixVolume(channelVolume_[size_t(ch)] * effectsGain_));
}

bool SdlAudio::playMusic(const std::string& path, float gain, float pan, bool loop) {
    if (!open_) return true;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    // Any previous music is stopped before the new track takes channel 0.
    Mix_HaltChannel(kMusicChannel);
    if (Mix_PlayChannel(kMusicChannel, c, loop ? -1 : 0) < 0) return false;
    Mix_Volume(kMusicChannel, mixVolume(gain));
    applyPan(kMusicChannel, pan);
    return true;
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::setMusicGain(float gain) {
    if (open_) Mix_Volume(kMusicChannel, mixVolume(gain));
}

// Reports true when the device is off.
bool SdlAudio::musicActive() const { return !open_ || Mix_Playing(kMusicChannel) != 0; }

} // namespace backend::sdl
