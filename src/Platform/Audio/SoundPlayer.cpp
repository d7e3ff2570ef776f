/*
 * Plays game sounds and reports each call to the event log. It resolves sound names to bundle
 * files, clamps volume, pitch and pan, and hands them to an AudioBackend. The shared player lives
 * in a function-local static and is replaced by createShared. The player keeps the music name,
 * volume and playing flag itself. The backend only receives gains that the three mute switches
 * have already zeroed.
 */
#include "Platform/Audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/Backend.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"

namespace audio {

namespace {

// Function-local statics are built on first use, so the default kind and the shared player do not
// depend on static initialisation order.
BackendKind& defaultKind() { static BackendKind kind = BackendKind::Null; return kind; }
std::unique_ptr<SoundPlayer>& sharedPlayer() { static std::unique_ptr<SoundPlayer> player; return player; }

// A non-finite volume or pan becomes 0 and a non-finite pitch becomes 1. A pitch of zero or below
// also becomes 1, while 20 clamps to 8 and 0.01 to 0.125.
float clampUnit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float clampPan(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
float clampPitch(float v) { return std::isfinite(v) && v > 0 ? std::clamp(v, 0.125f, 8.0f) : 1.0f; }

} // namespace

SoundPlayer* SoundPlayer::shared() { return sharedPlayer().get(); }

SoundPlayer& SoundPlayer::createShared() { return createShared(defaultKind()); }

SoundPlayer& SoundPlayer::createShared(BackendKind kind) {
    // The old player and its backend are destroyed before the new one is built, so two backends
    // never exist at once.
    sharedPlayer().reset();
    sharedPlayer() = std::make_unique<SoundPlayer>(kind);
    return *sharedPlayer();
}

void SoundPlayer::destroyShared() { sharedPlayer().reset(); }

void SoundPlayer::setDefaultBackend(BackendKind kind) { defaultKind() = kind; }

BackendKind SoundPlayer::defaultBackend() { return defaultKind(); }

SoundPlayer::SoundPlayer(BackendKind kind) : SoundPlayer(sk::Backend::current().makeAudio(kind)) {}

SoundPlayer::SoundPlayer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

SoundPlayer::~SoundPlayer() = default;

// At most one trailing extension is stripped. "Button1.mp3" gives the stem "Button1" and looks up
// Sounds/Button1.wav. A bare ".wav" keeps its whole name, because the size must exceed the
// extension's length.
std::optional<std::string> SoundPlayer::pathForSound(const std::string& name) {
    std::string stem = name;
    for (const char* ext : {".mp3", ".wav"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (stem.size() > n && stem.compare(stem.size() - n, n, ext) == 0) {
            stem.resize(stem.size() - n);
            break;
        }
    }
    if (stem.empty() || stem.find('/') != std::string::npos) return std::nullopt;
    return fnd::Bundle::main().pathForResource(stem, "wav", "Sounds");
}

std::optional<std::string> SoundPlayer::resolve(const std::string& name) {
    auto path = pathForSound(name);
    // insert(...).second is true only the first time a name is seen, so each missing name logs
    // once.
    if (!path && reportedMissing_.insert(name).second) fnd::consoleLog("Sound file not found: " + name);
    return path;
}

bool SoundPlayer::preloadEffect(const std::string& name) {
    auto path = resolve(name);
    return path && backend_->loadEffect(*path);
}

bool SoundPlayer::preloadBackgroundMusic(const std::string& name) {
    auto path = resolve(name);
    return path && backend_->loadMusic(*path);
}

void SoundPlayer::playEffect(const std::string& name, float volume, float pitch, float pan, bool loop) {
    volume = clampUnit(volume);
    pitch = clampPitch(pitch);
    pan = clampPan(pan);
    auto path = resolve(name);
    fnd::Dictionary fields{{"name", name}, {"volume", double(volume)}, {"pitch", double(pitch)},
                           {"pan", double(pan)}, {"loop", loop}, {"muted", effectsMuted_ || allMuted_}};
    if (!path) fields["missing"] = true;
    fnd::EventLog::emit("sound", std::move(fields));
    // A muted effect is still played. Silence comes from the effects gain the backend applies, so
    // only the log's "muted" field reflects the switches.
    if (path) backend_->playEffect(*path, volume, pitch, pan, loop);
}

void SoundPlayer::stopAllEffects() { backend_->stopAllEffects(); }

void SoundPlayer::playBackgroundMusic(const std::string& name, float volume, float pan, bool loop) {
    volume = clampUnit(volume);
    pan = clampPan(pan);
    auto path = resolve(name);
    fnd::Dictionary fields{{"action", "play"}, {"name", name}, {"volume", double(volume)}, {"pan", double(pan)},
                           {"loop", loop}, {"muted", musicMuted_ || allMuted_}};
    if (!path) fields["missing"] = true;
    fnd::EventLog::emit("music", std::move(fields));
    if (musicPlaying_) backend_->stopMusic();
    musicVolume_ = volume;
    // musicVolume_ is stored even when the file is missing. A muted track starts at gain 0 and
    // keeps running, so applyMusicGain can make it heard again.
    musicPlaying_ = path && backend_->playMusic(*path, (musicMuted_ || allMuted_) ? 0.0f : volume, pan, loop);
    musicName_ = musicPlaying_ ? name : std::string();
}

void SoundPlayer::stopBackgroundMusic() {
    // The stop is logged only for a track this player started, but the backend is always told to
    // stop.
    if (musicPlaying_) fnd::EventLog::emit("music", {{"action", "stop"}, {"name", musicName_}});
    backend_->stopMusic();
    musicPlaying_ = false;
    musicName_.clear();
}

// The backend is also asked, so a non-looping track that ended by itself reads as stopped.
bool SoundPlayer::isBackgroundMusicPlaying() const { return musicPlaying_ && backend_->musicActive(); }

std::string SoundPlayer::backgroundMusicName() const {
    return isBackgroundMusicPlaying() ? musicName_ : std::string();
}

void SoundPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    applyMusicGain();
}

float SoundPlayer::backgroundMusicVolume() const { return musicVolume_; }

void SoundPlayer::applyMusicGain() { backend_->setMusicGain((musicMuted_ || allMuted_) ? 0.0f : musicVolume_); }

void SoundPlayer::setEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    backend_->setEffectsGain((effectsMuted_ || allMuted_) ? 0.0f : 1.0f);
}

void SoundPlayer::setBackgroundMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyMusicGain();
}

void SoundPlayer::setAllMuted(bool muted) {
    allMuted_ = muted;
    // This re-sends the effects gain with the unchanged effects switch, so the new master state is
    // folded in.
    setEffectsMuted(effectsMuted_);
    applyMusicGain();
}

} // namespace audio
