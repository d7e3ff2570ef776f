#pragma once
#include <string>
#include <vector>

// The player's settings, one-time gift flags and play counters. Every value is mirrored in the
// user-defaults store under its own key: loaded once when the object is made, written and
// synchronised at every assignment (also of an unchanged value). Main thread only.
class ZMUserSetting {
public:
    static constexpr const char* kZMUserDefaultSoundOn = "kZMUserDefaultSoundOn";
    static constexpr const char* kZMUserDefaultMusicOn = "kZMUserDefaultMusicOn";
    static constexpr const char* kZMUserDefaultVibrateOn = "kZMUserDefaultVibrateOn";
    static constexpr const char* kZMUserDefaultLeftHandOn = "kZMUserDefaultLeftHandOn";
    static constexpr const char* kZMUserDefaultUseAll = "kZMUserDefaultUseAll";
    static constexpr const char* kZMUserDefaultHasSharedFb = "kZMUserDefaultHasSharedFb";
    static constexpr const char* kZMUserDefaultHasSharedTwitter = "kZMUserDefaultHasSharedTwitter";
    static constexpr const char* kZMUserDefaultHasGoneFb = "kZMUserDefaultHasGoneFb";
    static constexpr const char* kZMUserDefaultHasGoneInstagram = "kZMUserDefaultHasGoneInstagram";
    static constexpr const char* kZMUserDefaultPlayedCount = "kZMUserDefaultPlayedCountTime";
    static constexpr const char* kZMUserDefaultPlayedClassicCount = "kZMUserDefaultPlayedClassicCountTime";
    static constexpr const char* kZMUserDefaultPlayedJungleCount = "kZMUserDefaultPlayedJungleCountTime";
    static constexpr const char* kZMUserDefaultPlayedAncientCount = "kZMUserDefaultPlayedAncientCountTime";
    static constexpr const char* kZMUserDefaultPlayedFirstTime = "kZMUserDefaultPlayedFirstTime";
    // Activation counter; no field, no registered default.
    static constexpr const char* kUserKeySession = "UserKeySession";

    // Plays before the rating prompt after play is asked (asked while playedCount > 4).
    static constexpr int playedCountToEnableRate = 5;
    // The highest play count that is counted and tracked.
    static constexpr int playedCountToTrack = 20;

    // Every key the settings keep in the store.
    static std::vector<std::string> storeKeys();

    // The one instance, made (and loaded) on first use.
    static ZMUserSetting& shared();
    // Forgets the instance; the next shared() loads afresh (after the store has been replaced).
    static void resetShared();

    // Registers the defaults (vibration on exactly when the device supports haptics) and loads
    // every value; touches no mute switch.
    explicit ZMUserSetting(bool supportsHaptics);
    ZMUserSetting();
    ZMUserSetting(const ZMUserSetting&) = delete;
    ZMUserSetting& operator=(const ZMUserSetting&) = delete;

    // Sound effects and music; assigning also sets the sound player's matching mute switch.
    bool soundOn() const { return soundOn_; }
    void setSoundOn(bool value);
    bool musicOn() const { return musicOn_; }
    void setMusicOn(bool value);
    // Sets both mute switches of the sound player from the stored settings (at launch).
    void applySoundSwitches() const;

    bool vibrateOn() const { return vibrateOn_; }
    void setVibrateOn(bool value);
    bool leftHandOn() const { return leftHandOn_; }
    void setLeftHandOn(bool value);
    // Use all owned knives: each queued knife gets a random owned skin.
    bool useAll() const { return useAll_; }
    void setUseAll(bool value);
    bool hasSharedFb() const { return hasSharedFb_; }
    void setHasSharedFb(bool value);
    bool hasSharedTwitter() const { return hasSharedTwitter_; }
    void setHasSharedTwitter(bool value);
    bool hasGoneFb() const { return hasGoneFb_; }
    void setHasGoneFb(bool value);
    bool hasGoneInstagram() const { return hasGoneInstagram_; }
    void setHasGoneInstagram(bool value);

    // Runs started: all modes, classic, and per challenge package. Assigning logs
    // "<prefix>NN" for a new count of 1...20 and always writes.
    int playedCount() const { return playedCount_; }
    void setPlayedCount(int value);
    int playedClassicCount() const { return playedClassicCount_; }
    void setPlayedClassicCount(int value);
    int playedJungleCount() const { return playedJungleCount_; }
    void setPlayedJungleCount(int value);
    int playedAncientCount() const { return playedAncientCount_; }
    void setPlayedAncientCount(int value);

    bool playFirstTime() const { return playFirstTime_; }
    void setPlayFirstTime(bool value);

    // Counts one application activation under "UserKeySession" and logs "SESSIONS_<n>" at the
    // milestone counts. The count stops at the largest integer.
    static void trackSession();
    static bool isSessionMilestone(long long count);

private:
    void saveSoundSwitch(bool value, const char* key, bool effects);
    void saveBool(bool value, const char* key);
    void savePlayedCount();
    void savePlayedClassicCount();
    void savePlayedJungleCount();
    void savePlayedAncientCount();
    static void trackPlayedCount(int count, const char* key, const std::string& eventPrefix);

    bool soundOn_ = true;
    bool musicOn_ = true;
    bool vibrateOn_ = true;
    bool leftHandOn_ = false;
    bool useAll_ = true;
    bool hasSharedFb_ = false;
    bool hasSharedTwitter_ = false;
    bool hasGoneFb_ = false;
    bool hasGoneInstagram_ = false;
    int playedCount_ = 0;
    int playedClassicCount_ = 0;
    int playedJungleCount_ = 0;
    int playedAncientCount_ = 0;
    bool playFirstTime_ = true;
};
