/*
 * Tests a sound player that turns sound names into WAV files under the bundle's Sounds folder and
 * hands effects and music to an audio backend. Each test writes generated tone files into a
 * temporary directory and makes it the main bundle's only root, and TearDown restores the saved
 * roots. Most tests give the player a NullAudio backend and read back its recorded calls and
 * gains. Captured events show the sound, music and console records the player emits. The last two
 * tests use the SDL backend on its dummy driver instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Backend/Null/NullAudio.h"
#include "Platform/Backend/Sdl/SdlAudio.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Support/EventCapture.h"
#include "Support/TempDir.h"

using backend::null::NullAudio;
using audio::SoundPlayer;
using fnd::Dictionary;
using fnd::Value;

namespace {

// 16-bit stereo PCM WAV of a short tone.
std::vector<uint8_t> toneWav(int frames, int rate = 44100) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    // Each frame holds two 16-bit channels, so 4 bytes: 2000 frames give 8000 data bytes.
    uint32_t dataBytes = uint32_t(frames) * 4;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 4 for the WAVE tag, 24 for the fmt chunk
    // and 8 for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt body is 16 bytes: PCM, 2 channels, the rate, byte rate rate * 4, block align 4, 16
    // bits per sample.
    u32(16); u16(1); u16(2); u32(uint32_t(rate)); u32(uint32_t(rate) * 4); u16(4); u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 8000 stays well inside int16, and the same sample is written to both
        // channels.
        auto s = int16_t(8000 * std::sin(i * 0.05));
        u16(uint16_t(s)); u16(uint16_t(s));
    }
    return out;
}

// The fields of every captured event of a kind.
struct Events : zmtest::EventCapture {
    // Keeps capture order, so an index in a test follows the order of the calls that emitted the
    // events.
    std::vector<Dictionary> of(const std::string& kind) const {
        std::vector<Dictionary> out;
        for (const auto& e : events())
            if (e.kind == kind) out.push_back(e.fields);
        return out;
    }
};

// A bundle whose Sounds/ holds a few generated files.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main bundle is global, so its roots are saved here and put back in TearDown.
        savedRoots_ = fnd::Bundle::main().roots();
        // One stem contains a space, so resolving names with spaces is covered.
        for (const char* stem : {"Button1", "Slice Fruit", "Music3", "Jungle"})
            ASSERT_TRUE(fnd::Files::writeBytesAtomically(dir_.file(std::string("Sounds/") + stem + ".wav"), toneWav(2000)));
        fnd::Bundle::main().setRoots({dir_.path()});
        auto backend = std::make_unique<NullAudio>();
        // The raw pointer is taken before ownership moves into the player, and it stays valid
        // while player_ lives.
        null_ = backend.get();
        player_ = std::make_unique<SoundPlayer>(std::move(backend));
    }
    void TearDown() override { fnd::Bundle::main().setRoots(savedRoots_); }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& c : null_->calls()) out.push_back(c.op);
        return out;
    }

    zmtest::TempDir dir_;
    std::vector<std::string> savedRoots_;
    NullAudio* null_ = nullptr;
    std::unique_ptr<SoundPlayer> player_;
};

} // namespace

TEST_F(SoundPlayerTest, NamesFindTheWavWithTheSameStem) {
    // The requested extension is not kept: .mp3, .wav or no extension all find the .wav with the
    // same stem.
    EXPECT_EQ(SoundPlayer::pathForSound("Button1.mp3"), dir_.file("Sounds/Button1.wav"));
    EXPECT_EQ(SoundPlayer::pathForSound("Slice Fruit.wav"), dir_.file("Sounds/Slice Fruit.wav"));
    EXPECT_EQ(SoundPlayer::pathForSound("Button1"), dir_.file("Sounds/Button1.wav"));
    // An empty name, a bare extension, an unknown stem, names with a folder and a .ogg name all
    // resolve to nothing.
    for (const char* bad : {"", ".mp3", "Nope.mp3", "../Sounds/Button1.wav", "Sounds/Button1.wav", "Button1.ogg"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SoundPlayer::pathForSound(bad));
    }
}

TEST_F(SoundPlayerTest, EffectsAreRecordedAndPlayed) {
    Events events;
    EXPECT_TRUE(player_->preloadEffect("Button1.mp3"));
    player_->playEffect("Slice Fruit.wav", 0.5f, 1.5f, -0.25f, false);
    // The expectations below show volume 7, pitch -1 and pan 3 arriving as 1, 1 and 1.
    player_->playEffect("Button1.mp3", 7.0f, -1.0f, 3.0f, true);  // out-of-range values are clamped
    player_->stopAllEffects();

    auto sounds = events.of("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(Value(sounds[0]), Value(Dictionary{{"name", "Slice Fruit.wav"}, {"volume", 0.5}, {"pitch", 1.5},
                                                {"pan", -0.25}, {"loop", false}, {"muted", false}}));
    EXPECT_EQ(Value(sounds[1])["volume"], Value(1.0));
    EXPECT_EQ(Value(sounds[1])["pitch"], Value(1.0));
    EXPECT_EQ(Value(sounds[1])["pan"], Value(1.0));
    EXPECT_EQ(Value(sounds[1])["loop"], Value(true));
    // The preload is recorded as loadEffect, so call 1 is the first play, carrying the resolved
    // path.
    EXPECT_EQ(ops(), (std::vector<std::string>{"loadEffect", "playEffect", "playEffect", "stopAllEffects"}));
    EXPECT_EQ(null_->calls()[1].path, dir_.file("Sounds/Slice Fruit.wav"));
}

TEST_F(SoundPlayerTest, TheNullRecordKeepsTheLatestCallsAndStaysBounded) {
    // A long headless run plays sounds without end; the record must not grow with it.
    const size_t plays = 3 * NullAudio::maxCalls + 5;
    for (size_t i = 0; i < plays; ++i) player_->playEffect("Button1.mp3", float(i % 100) / 100, 1, 0, false);
    EXPECT_LE(null_->calls().size(), NullAudio::maxCalls);
    EXPECT_GE(null_->calls().size(), NullAudio::maxCalls / 2);
    // The volume i % 100 / 100 tells consecutive plays apart, so the last two calls prove the
    // newest ones are kept and in order.
    EXPECT_FLOAT_EQ(null_->calls().back().volume, float((plays - 1) % 100) / 100);
    EXPECT_FLOAT_EQ(null_->calls()[null_->calls().size() - 2].volume, float((plays - 2) % 100) / 100);
}

TEST_F(SoundPlayerTest, AMissingSoundPrintsOneLineAndPlaysNothing) {
    Events events;
    EXPECT_FALSE(player_->preloadEffect("Ghost.mp3"));
    player_->playEffect("Ghost.mp3");
    player_->playEffect("Ghost.mp3");
    player_->playBackgroundMusic("GhostTrack.mp3", 1, 0, true);
    auto console = events.of("console");
    // Ghost.mp3 is reported once across the preload and both plays, and GhostTrack.mp3 gives the
    // second line.
    ASSERT_EQ(console.size(), 2u);  // once per name
    EXPECT_EQ(Value(console[0])["text"], Value("Sound file not found: Ghost.mp3"));
    // A play of a missing file still emits a sound event, flagged missing.
    EXPECT_EQ(Value(events.of("sound")[0])["missing"], Value(true));
    EXPECT_TRUE(null_->calls().empty());
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    EXPECT_EQ(player_->backgroundMusicName(), "");
}

TEST_F(SoundPlayerTest, OneBackgroundTrackAtATime) {
    Events events;
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    player_->playBackgroundMusic("Music3.mp3", 0.7f, 0, true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    EXPECT_EQ(player_->backgroundMusicName(), "Music3.mp3");
    EXPECT_FLOAT_EQ(player_->backgroundMusicVolume(), 0.7f);

    // Starting a second track stops the first: the ops show stopMusic before the second playMusic,
    // yet that stop emits no music event.
    player_->playBackgroundMusic("Jungle.mp3", 0, 0, true);
    EXPECT_EQ(player_->backgroundMusicName(), "Jungle.mp3");
    for (float v : {0.25f, 0.5f, 1.0f}) {
        player_->setBackgroundMusicVolume(v);
        // Each volume change reaches the backend as a musicGain call.
        EXPECT_FLOAT_EQ(null_->musicGain(), v);
    }
    player_->stopBackgroundMusic();
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    EXPECT_EQ(player_->backgroundMusicName(), "");

    auto music = events.of("music");
    // The three events are play Music3, play Jungle and stop Jungle.
    ASSERT_EQ(music.size(), 3u);
    // The volume is compared as double(0.7f), which keeps the float's exact value.
    EXPECT_EQ(Value(music[0]), Value(Dictionary{{"action", "play"}, {"name", "Music3.mp3"}, {"volume", double(0.7f)},
                                               {"pan", 0.0}, {"loop", true}, {"muted", false}}));
    EXPECT_EQ(Value(music[2]), Value(Dictionary{{"action", "stop"}, {"name", "Jungle.mp3"}}));
    EXPECT_EQ(ops(), (std::vector<std::string>{"playMusic", "stopMusic", "playMusic", "musicGain", "musicGain",
                                               "musicGain", "stopMusic"}));
}

TEST_F(SoundPlayerTest, MuteSwitchesSilenceWithoutStopping) {
    player_->playBackgroundMusic("Music3.mp3", 0.7f, 0, true);
    player_->setBackgroundMusicMuted(true);
    // Muting sets the backend's music gain to 0 while the track keeps playing.
    EXPECT_EQ(null_->musicGain(), 0.0f);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    // The new volume is stored but not applied until unmute, and then it becomes the gain.
    player_->setBackgroundMusicVolume(0.4f);  // remembered while muted
    EXPECT_EQ(null_->musicGain(), 0.0f);
    player_->setBackgroundMusicMuted(false);
    EXPECT_FLOAT_EQ(null_->musicGain(), 0.4f);

    player_->setEffectsMuted(true);
    EXPECT_EQ(null_->effectsGain(), 0.0f);
    Events events;
    player_->playEffect("Button1.mp3");
    // A muted effect still emits its sound event, marked muted.
    EXPECT_EQ(Value(events.of("sound")[0])["muted"], Value(true));
    player_->setEffectsMuted(false);
    EXPECT_EQ(null_->effectsGain(), 1.0f);

    // The master switch overrides both and gives each back its own state.
    player_->setEffectsMuted(true);
    player_->setAllMuted(true);
    EXPECT_EQ(null_->effectsGain(), 0.0f);
    EXPECT_EQ(null_->musicGain(), 0.0f);
    player_->playBackgroundMusic("Jungle.mp3", 1, 0, true);
    // A track started under the master mute reaches the backend with volume 0.
    EXPECT_EQ(null_->calls().back().volume, 0.0f);  // starts silent
    player_->setAllMuted(false);
    // Turning the master mute off returns each channel to its own state: effects stay muted, and
    // music goes back to its volume of 1.
    EXPECT_EQ(null_->effectsGain(), 0.0f);  // effects still muted on their own
    EXPECT_FLOAT_EQ(null_->musicGain(), 1.0f);
    EXPECT_TRUE(player_->effectsMuted());
    EXPECT_FALSE(player_->allMuted());
}

TEST_F(SoundPlayerTest, SharedPlayerUsesTheChosenBackend) {
    // Destroying first makes shared() start out null whatever state came before.
    SoundPlayer::destroyShared();
    EXPECT_EQ(SoundPlayer::shared(), nullptr);
    EXPECT_EQ(SoundPlayer::defaultBackend(), audio::BackendKind::Null);
    SoundPlayer& shared = SoundPlayer::createShared();
    EXPECT_EQ(SoundPlayer::shared(), &shared);
    EXPECT_NE(dynamic_cast<NullAudio*>(&shared.backend()), nullptr);
    SoundPlayer::destroyShared();
    EXPECT_EQ(SoundPlayer::shared(), nullptr);
}

// The SDL backend on the dummy audio driver: everything loads and plays without a sound card.
TEST_F(SoundPlayerTest, SdlBackendPlaysOnTheDummyDriver) {
    // The last argument 0 keeps any SDL_AUDIODRIVER already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SoundPlayer player(std::make_unique<backend::sdl::SdlAudio>());
    EXPECT_TRUE(player.preloadEffect("Button1.mp3"));
    EXPECT_TRUE(player.preloadBackgroundMusic("Music3.mp3"));
    // Pitches include a repeat and a value that is not a power of two.
    for (float pitch : {1.0f, 0.5f, 2.0f, 1.37f, 2.0f}) player.playEffect("Button1.mp3", 1, pitch, 0.5f, false);
    player.playEffect("Slice Fruit.wav", 1, 1, 0, true);
    player.setEffectsMuted(true);
    player.stopAllEffects();
    player.playBackgroundMusic("Music3.mp3", 0.7f, -0.5f, true);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.setBackgroundMusicVolume(0.2f);
    player.playBackgroundMusic("Jungle.mp3", 0.7f, 0, true);
    EXPECT_EQ(player.backgroundMusicName(), "Jungle.mp3");
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
}

// A sound file that cannot be loaded is said once, not at every play.
TEST_F(SoundPlayerTest, ASoundThatCannotBeLoadedIsReportedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    zmtest::TempDir dir;
    const std::string broken = dir.file("Broken.wav");
    // The text starts with the RIFF tag but holds no valid WAV.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(broken, "RIFF, but no sound"));
    backend::sdl::SdlAudio audio;
    zmtest::EventCapture console;
    // If this file loads, the environment does not reject it, so the test cannot check the report
    // and is skipped.
    if (audio.loadEffect(broken)) GTEST_SKIP() << "no audio device: nothing is loaded";
    for (int i = 0; i < 3; ++i) audio.playEffect(broken, 1, 1, 0, false);
    EXPECT_FALSE(audio.playMusic(broken, 1, 0, true));
    EXPECT_FALSE(audio.loadMusic(broken));
    // Loading, three plays, playMusic and loadMusic together must give exactly one console line.
    const auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    // rfind at position 0 tests that the line begins with the message and the path.
    EXPECT_EQ(lines[0].rfind("Cannot load sound " + broken, 0), 0u) << lines[0];
}
