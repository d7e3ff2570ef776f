/*
 * Tests the static ZMGameSound calls against a shared sound player on the Null backend. SetUp
 * points the main bundle at a temporary directory of empty sound files before it creates the
 * player. It also hooks the fade scene to a bare node whose actions only run when a test calls
 * advance. Each test then calls the sound API and checks the player's music name and volume, the
 * shared run state, the recorded "sound" events or the backend's call log. TearDown clears the
 * hook and puts the old bundle roots back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameItem/ZMGameSound.h"
#include "GameItemTestSupport.h"
#include "Platform/Backend/Null/NullAudio.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/SpriteKit/Node.h"

namespace {

using GS = ZMGameSound;

// A sound player on the Null backend over a bundle of empty sound files, and a node standing in
// for the shown scene.
class ZMGameSoundTest : public GameItemTest {
protected:
    // The old roots are kept so TearDown can restore them. The files are empty text; they only
    // need to exist under Sounds/.
    void SetUp() override {
        GameItemTest::SetUp();
        savedRoots = fnd::Bundle::main().roots();
        fnd::Bundle::main().setRoots({bundle.path()});
        fnd::Files::createDirectories(bundle.file("Sounds"));
        for (const char* stem : {"Music3", "Jungle", "Ancient", "GameMusic2", "Break", "Button1", "punch3",
                                 "Appearing Flash Whoosh (short version)"})
            fnd::Files::writeTextAtomically(bundle.file(std::string("Sounds/") + stem + ".wav"), "");
        player = &audio::SoundPlayer::createShared(audio::BackendKind::Null);
        // The hook captures this, so it must be cleared in TearDown before the fixture goes away.
        GS::fadeScene() = [this] { return scene; };
    }
    void TearDown() override {
        GS::fadeScene() = nullptr;
        fnd::Bundle::main().setRoots(savedRoots);
        GameItemTest::TearDown();
    }

    // Runs the scene's actions for the given time in 1/60 s frames.
    void advance(double seconds) {
        // Frames are rounded to the nearest whole frame: 0.15 s gives int(9.5) = 9 frames, and 0.2
        // s gives 12 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) scene->updateActionsInTree(1.0 / 60);
    }
    // This is a reference dynamic_cast, so it throws std::bad_cast if the player's backend is not
    // NullAudio.
    backend::null::NullAudio& backend() { return dynamic_cast<backend::null::NullAudio&>(player->backend()); }
    // These are the effect names the support fixture recorded under the "sound" event kind, in the
    // order they were played.
    std::vector<std::string> effects() {
        return events.names("sound");
    }

    zmtest::TempDir bundle;
    std::vector<std::string> savedRoots;
    audio::SoundPlayer* player = nullptr;
    std::shared_ptr<sk::Node> scene = sk::Node::create();
};

// The music was started on the player directly, not through playMusic. So playMenuMusic neither
// starts a fade nor switches the track.
TEST_F(ZMGameSoundTest, MenuMusicBeforeAnyTrackDoesNothing) {
    player->playBackgroundMusic("Music3.mp3", 0.7f, 0, true);
    GS::playMenuMusic();
    EXPECT_FALSE(scene->hasActions());
    EXPECT_EQ(player->backgroundMusicName(), "Music3.mp3");
}

// A new track starts at volume 0 and ramps up. Half the target after 9 frames and the full target
// by 21 frames fit a linear ramp of about 0.3 s.
TEST_F(ZMGameSoundTest, ChallengeTrackFadesInAndBackToTheMenuTrack) {
    GS::playMusic("Jungle.mp3", 1.0f);
    EXPECT_TRUE(ZMRunState::shared().isGameMusicPlaying);
    EXPECT_EQ(player->backgroundMusicName(), "Jungle.mp3");
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.0f);
    advance(0.15);
    EXPECT_NEAR(player->backgroundMusicVolume(), 0.5f, 0.01);
    advance(0.2);
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 1.0f);

    // Going back first fades the challenge track down while its name stays the same. Only after
    // the fade does the menu track Music3 start, at 0.7, and the game-music flag clear.
    GS::playMenuMusic();
    advance(0.15);
    EXPECT_NEAR(player->backgroundMusicVolume(), 0.5f, 0.01);
    EXPECT_EQ(player->backgroundMusicName(), "Jungle.mp3");
    advance(0.2);
    EXPECT_EQ(player->backgroundMusicName(), "Music3.mp3");
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.7f);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_FALSE(ZMRunState::shared().isGameMusicPlaying);
}

// Once a game track such as GameMusic2 is set, playMenuMusic leaves it playing and keeps the
// game-music flag set.
TEST_F(ZMGameSoundTest, AGameTrackKeepsPlaying) {
    GS::playMusic("GameMusic2.mp3", 0.6f);
    advance(0.4);
    GS::playMenuMusic();
    advance(0.4);
    EXPECT_EQ(player->backgroundMusicName(), "GameMusic2.mp3");
    EXPECT_TRUE(ZMRunState::shared().isGameMusicPlaying);
}

// The second call drops the volume back to 0 and stores the new (name, volume) pair. After 0.15 s
// the volume is half of 0.5. No action is left once the ramp ends, so the first fade was replaced
// rather than queued.
TEST_F(ZMGameSoundTest, ASecondTrackRestartsFromSilenceAndReplacesTheFade) {
    GS::playMusic("Jungle.mp3", 1.0f);
    advance(0.1);
    GS::playMusic("Ancient.mp3", 0.5f);
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(ZMRunState::shared().currentMusic, GS::Music("Ancient.mp3", 0.5f));
    advance(0.15);
    EXPECT_NEAR(player->backgroundMusicVolume(), 0.25f, 0.01);
    advance(0.2);
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.5f);
    EXPECT_FALSE(scene->hasActions());
}

// With no scene, no ramp runs: the volume stays at 0, the menu call does not switch the track, and
// a nullopt track leaves currentMusic unchanged.
TEST_F(ZMGameSoundTest, WithoutASceneNoFadeRuns) {
    GS::fadeScene() = [] { return std::shared_ptr<sk::Node>(); };
    GS::playMusic("Jungle.mp3", 1.0f);
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.0f);
    GS::playMenuMusic();
    EXPECT_EQ(player->backgroundMusicName(), "Jungle.mp3");
    GS::playMusic(std::nullopt, 1.0f);
    EXPECT_EQ(ZMRunState::shared().currentMusic.first, "Jungle.mp3");
}

// Outside challenge mode, levels 5, 10 and 100 play Break while 0, -5 and 7 do not. In challenge
// mode, four of the six stages listed play it.
TEST_F(ZMGameSoundTest, BossBreakOnBossLevelsAndStages) {
    for (int level : {5, 10, 100, 0, -5, 7}) GS::playBossBreak(level);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Break.mp3", "Break.mp3", "Break.mp3"}));
    events.clear();
    ZMRunState::shared().isChallengeMode = true;
    for (int stage : {2, 3, 15, 16, 19, 80}) GS::playBossBreak(stage);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Break.mp3", "Break.mp3", "Break.mp3", "Break.mp3"}));
}

// The backend log is filtered to load calls, and each path is cut to its file name. Tracks must
// load before effects, in a fixed order. GameMusic2.wav is in the bundle but is not among the
// expected loads.
TEST_F(ZMGameSoundTest, PreloadsTracksThenEffectsInOrder) {
    GS::preloadSounds();
    std::vector<std::pair<std::string, std::string>> loads;
    for (const auto& c : backend().calls())
        if (c.op == "loadMusic" || c.op == "loadEffect")
            loads.emplace_back(c.op, c.path.substr(c.path.rfind('/') + 1));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"loadMusic", "Music3.wav"},  {"loadMusic", "Jungle.wav"}, {"loadMusic", "Ancient.wav"},
        {"loadEffect", "Button1.wav"}, {"loadEffect", "Appearing Flash Whoosh (short version).wav"},
        {"loadEffect", "Break.wav"},   {"loadEffect", "punch3.wav"}};
    EXPECT_EQ(loads, expected);  // the stub bundle holds only some of the files
    audio::SoundPlayer::destroyShared();
    // This runs after the shared player is destroyed, so it passes only if preloading with no
    // player returns without crashing.
    GS::preloadSounds();  // no player: nothing
}

} // namespace
