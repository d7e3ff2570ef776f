/*
 * Checks ZMUserSetting, the persisted switches and counters of the player: defaults that follow
 * haptic support, values that survive a restart, sound switches reaching the shared SoundPlayer,
 * and the play and session counters with the analytics events they log. As with the user data,
 * setters write to the store even when the value is unchanged, and restart() rebuilds the settings
 * from the store. The sound switches reach a player only once one exists: a setter called with no
 * player only stores its value, and applySoundSwitches pushes the stored switches to a player made
 * later.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GameItemTestSupport.h"

namespace {

using S = ZMUserSetting;

class ZMUserSettingTest : public GameItemTest {};

TEST_F(ZMUserSettingTest, FreshInstallFollowsHapticSupport) {
    for (bool haptics : {false, true}) {
        restart();
        // Built directly with the haptics flag, so the vibrate default can be checked both with
        // and without support.
        S s(haptics);
        EXPECT_TRUE(s.soundOn());
        EXPECT_TRUE(s.musicOn());
        EXPECT_EQ(s.vibrateOn(), haptics);
        EXPECT_FALSE(s.leftHandOn());
        EXPECT_FALSE(s.useAll());
        EXPECT_FALSE(s.hasSharedFb() || s.hasSharedTwitter() || s.hasGoneFb() || s.hasGoneInstagram());
        EXPECT_EQ(s.playedCount() + s.playedClassicCount() + s.playedJungleCount() + s.playedAncientCount(), 0);
        EXPECT_TRUE(s.playFirstTime());
    }
    EXPECT_FALSE(S::shared().vibrateOn());  // the desktop without a rumbling controller
}

TEST_F(ZMUserSettingTest, SettingsPersistAndWriteEvenWhenUnchanged) {
    auto& s = S::shared();
    s.setLeftHandOn(true);
    s.setUseAll(true);
    s.setHasGoneFb(true);
    s.setVibrateOn(true);
    store().setBool(true, S::kZMUserDefaultHasSharedTwitter);
    // The object still holds false, yet setting false writes over the true placed behind its back,
    // so false survives the restart.
    s.setHasSharedTwitter(false);
    restart();
    auto& t = S::shared();
    EXPECT_TRUE(t.leftHandOn());
    EXPECT_TRUE(t.useAll());
    EXPECT_TRUE(t.hasGoneFb());
    EXPECT_TRUE(t.vibrateOn());
    EXPECT_FALSE(t.hasSharedTwitter());
}

TEST_F(ZMUserSettingTest, SoundSwitchesFollowTheSettings) {
    S::shared().setMusicOn(false);  // no sound player: only stored
    EXPECT_FALSE(store().boolForKey(S::kZMUserDefaultMusicOn));
    auto& player = audio::SoundPlayer::createShared(audio::BackendKind::Null);
    // The same false value as before now reaches the new player and mutes only the music; effects
    // stay on until setSoundOn(false).
    S::shared().setMusicOn(false);
    EXPECT_TRUE(player.backgroundMusicMuted());
    EXPECT_FALSE(player.effectsMuted());
    S::shared().setSoundOn(false);
    EXPECT_TRUE(player.effectsMuted());
    S::shared().setMusicOn(true);
    EXPECT_FALSE(player.backgroundMusicMuted());
}

TEST_F(ZMUserSettingTest, StoredSwitchesAreAppliedAtLaunch) {
    S::shared().setSoundOn(false);
    restart();
    auto& player = audio::SoundPlayer::createShared(audio::BackendKind::Null);
    EXPECT_FALSE(player.effectsMuted());  // making the settings touches no switch
    S::shared().applySoundSwitches();
    EXPECT_TRUE(player.effectsMuted());
    EXPECT_FALSE(player.backgroundMusicMuted());
}

TEST_F(ZMUserSettingTest, PlayCountersLogTheirFirstTwentyCounts) {
    auto& s = S::shared();
    // Each counter logs its count, padded to two digits, under its own prefix.
    s.setPlayedCount(1);
    s.setPlayedClassicCount(1);
    s.setPlayedJungleCount(12);
    s.setPlayedAncientCount(20);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"Play_count_01", "Play_Classic_count_01", "Play_Jungle_count_12",
                                                     "Play_Ancient_count_20"}));
    events.clear();
    s.setPlayedCount(1);   // the stored value already: nothing logged, still written
    s.setPlayedCount(21);  // past the tracked range
    // Zero is outside the range that logs, yet it is written, so the store ends up holding 0.
    s.setPlayedCount(0);
    EXPECT_TRUE(analytics().empty());
    EXPECT_EQ(store().integerForKey(S::kZMUserDefaultPlayedCount), 0);
    s.setPlayedCount(9);
    EXPECT_EQ(analytics(), std::vector<std::string>{"Play_count_09"});
    restart();
    EXPECT_EQ(S::shared().playedCount(), 9);
    EXPECT_EQ(S::shared().playedJungleCount(), 12);
}

TEST_F(ZMUserSettingTest, SessionCounter) {
    // The rows show how a stored value is read: a missing value counts from 0, "9" reads as 9,
    // "41abc" as 41, "abc" as 0 and 2.9 as 2, each then raised by one; LLONG_MAX and an array stay
    // untouched, and an event appears only when the new count is a milestone, so 1 and 42 log
    // nothing.
    struct Row {
        fnd::Value stored;  // null: never stored
        fnd::Value after;
        const char* event;  // "" for none
    } rows[] = {
        {fnd::Value(), 1, ""},
        {1, 2, "SESSIONS_2"},
        {20, 21, ""},
        {24, 25, "SESSIONS_25"},
        {199999, 200000, "SESSIONS_200000"},
        {200000, 200001, ""},
        {"9", 10, "SESSIONS_10"},
        {"41abc", 42, ""},
        {"abc", 1, ""},
        {2.9, 3, "SESSIONS_3"},
        {fnd::Value(int64_t(LLONG_MAX)), fnd::Value(int64_t(LLONG_MAX)), ""},
        {fnd::Array{1}, fnd::Array{1}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(fnd::Value(r.stored).stringOr("") + " / " + std::to_string(r.after.intOr(-1)));
        store().setObject(r.stored, S::kUserKeySession);
        events.clear();
        S::trackSession();
        EXPECT_EQ(store().objectForKey(S::kUserKeySession), r.after);
        EXPECT_EQ(analytics(), std::string(r.event).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{r.event});
    }
}

TEST(ZMUserSettingMilestones, SessionMilestones) {
    // Every count from 0 to 300000 is checked, so 0, 1 and any value above 200000 must not be
    // milestones.
    std::vector<long long> milestones;
    for (long long n = 0; n <= 300000; ++n)
        if (S::isSessionMilestone(n)) milestones.push_back(n);
    std::vector<long long> expected;
    for (int n = 2; n <= 20; ++n) expected.push_back(n);
    for (int n = 25; n <= 100; n += 5) expected.push_back(n);
    for (int n = 200; n <= 1000; n += 100) expected.push_back(n);
    for (int n : {2000, 3000, 4000, 5000, 10000, 20000, 30000, 40000, 50000, 100000, 200000}) expected.push_back(n);
    EXPECT_EQ(milestones, expected);
}

} // namespace
