#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace audio {

class AudioBackend;

// What a newly created shared player plays through, from the installed back-end (sk::Backend).
// Null (the default) plays nothing and records every call; Sdl is the back-end's sound (SDL_mixer
// in the window back-end; the Null back-end records there too).
enum class BackendKind { Null, Sdl };

// The game's sound player: short effects, mixed freely, and one background track.
//
// Sound names are file names as the game writes them ("Button1.mp3", "Slice Fruit.wav"): any
// ".mp3" or ".wav" name finds the bundle's "Sounds/<stem>.wav". A name that finds no file prints
// one console line (once per name) and plays nothing.
//
// Every call is reported to fnd::EventLog: kind "sound" for effects (fields name, volume, pitch,
// pan, loop, muted) and kind "music" for the track (field action "play" with name, volume, pan,
// loop, muted; "stop" with name). Volumes are 0...1, pitch a playback-rate factor (1 = as
// recorded), pan -1 (left) ... 1 (right). Main thread only.
class SoundPlayer {
public:
    // The shared player, or nullptr while none has been created.
    static SoundPlayer* shared();
    // Creates the shared player (replacing an earlier one) on the chosen backend.
    static SoundPlayer& createShared();
    static SoundPlayer& createShared(BackendKind kind);
    static void destroyShared();
    static void setDefaultBackend(BackendKind kind);
    static BackendKind defaultBackend();

    explicit SoundPlayer(BackendKind kind);
    explicit SoundPlayer(std::unique_ptr<AudioBackend> backend);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads the sound now so that its first play does not wait; false when it is missing.
    bool preloadEffect(const std::string& name);
    bool preloadBackgroundMusic(const std::string& name);

    // Plays an effect once (or looping until stopAllEffects). Muted effects are recorded and
    // not heard.
    void playEffect(const std::string& name, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f,
                    bool loop = false);
    void stopAllEffects();

    // Replaces the current track. A missing file leaves no track playing.
    void playBackgroundMusic(const std::string& name, float volume = 1.0f, float pan = 0.0f, bool loop = true);
    void stopBackgroundMusic();
    // True from playBackgroundMusic until stopBackgroundMusic or a non-looping track's end;
    // a muted track still counts as playing.
    bool isBackgroundMusicPlaying() const;
    // Name of the playing track, as given to playBackgroundMusic; empty when none.
    std::string backgroundMusicName() const;
    // Takes effect at once, also on a playing track.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const;

    // Mute switches: effects, the background track, and all sound (the master switch).
    // Muting does not stop anything: unmuting makes a playing track heard again.
    void setEffectsMuted(bool muted);
    bool effectsMuted() const { return effectsMuted_; }
    void setBackgroundMusicMuted(bool muted);
    bool backgroundMusicMuted() const { return musicMuted_; }
    void setAllMuted(bool muted);
    bool allMuted() const { return allMuted_; }

    // Finds the file of a sound name; nullopt when the bundle has none.
    static std::optional<std::string> pathForSound(const std::string& name);

    AudioBackend& backend() { return *backend_; }

private:
    std::optional<std::string> resolve(const std::string& name);
    void applyMusicGain();

    std::unique_ptr<AudioBackend> backend_;
    std::string musicName_;
    float musicVolume_ = 1.0f;
    bool musicPlaying_ = false;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    bool allMuted_ = false;
    std::set<std::string> reportedMissing_;
};

} // namespace audio
