#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sk {
class Node;
}

// The game's own music logic over the sound player: the menu track, the challenge tracks that
// fade in over 0.3 s and back into the menu track, the boss-break effect and preloading.
// All operations are static and run on the main thread; without a sound player they play
// nothing.
class ZMGameSound {
public:
    // (file name, volume)
    using Music = std::pair<std::string, float>;

    static constexpr const char* menuMusicName = "Music3.mp3";
    static constexpr float menuMusicVolume = 0.7f;
    static constexpr double fadeDuration = 0.3;  // seconds, both directions
    static constexpr const char* musicBgActionKey = "musicBgActionKey";
    static constexpr const char* levelStartSound = "Appearing Flash Whoosh (short version).mp3";
    static constexpr float effectVolume = 1.0f;

    // The game tracks; no operation starts them, and playMenuMusic leaves one of them playing.
    // The playing track and whether a game track plays are run state (ZMRunState::currentMusic,
    // ZMRunState::isGameMusicPlaying).
    static const std::vector<Music>& musicList();

    // The scene a fade runs on: the game scene while it is showing, else the home scene; null
    // for none. The scenes install it; unset, no fade runs.
    static std::function<std::shared_ptr<sk::Node>()>& fadeScene();

    // Starts the track looping at volume 0 and fades it in over 0.3 s; nothing without a name.
    static void playMusic(const std::optional<std::string>& name, float volume);
    // After playMusic of a track outside the music list: fades it out over 0.3 s, then
    // startMenuMusic. Otherwise nothing.
    static void playMenuMusic();
    // Stops the track and, unless one is still reported playing, starts the menu track.
    static void startMenuMusic();
    // One frame of a fade: the current track's volume times elapsed / duration (up) or
    // 1 - elapsed / duration (down).
    static void rampMusicUp(double elapsed, double duration);
    static void rampMusicDown(double elapsed, double duration);
    // An effect at pitch 1, pan 0, not looping.
    static void playEffect(const std::string& name, float volume = effectVolume);
    // "Break.mp3" when the level (a stage in a challenge) that just ended was a boss.
    static void playBossBreak(int level);
    // Preloads the menu and challenge tracks and the game's effects.
    static void preloadSounds();
};
