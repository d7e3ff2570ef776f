// The synthesised sounds: every effect and track the game loads exists as a valid 16-bit WAV,
// is audible without clipping, and the music tracks loop without a seam.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// posix_spawn is passed this table so the tool runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// ZM_BINARY_DIR is a compile definition, and the generated WAVs are read from here in the build
// tree.
const fs::path kSounds = fs::path(ZM_BINARY_DIR) / "generated" / "Sounds";

// Every effect the game preloads, and the three tracks it plays.
const char* const kEffects[] = {
    "Button1", "Short_Whoosh_1", "knifetoss", "hit_metal", "Zeal_Mark_Wood", "Hit_Rock",
    "sword_hit_impact", "Slice Fruit", "Broken", "Fast Whoosh Knife", "WoodDrop1", "EggBroken",
    "Button2", "ChooseSkin", "UnlockKnife", "icon_drop_1", "drop",
    "Appearing Flash Whoosh (short version)", "New Bonus", "OutOfLine", "Level", "Mystery",
    "Sound -003", "Slide", "areablaster", "Levelup", "Update", "Ticking", "Appearing",
    "BossFight", "BossDefeated", "Break", "punch3"};
const char* const kTracks[] = {"Music3", "Jungle", "Ancient"};

// The decoded file keeps one vector per channel, all of the same frame count, deinterleaved from
// the data chunk.
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::vector<int16_t>> samples; // per channel

    // Duration is frames over rate; for example, 22050 frames at 44100 Hz is 0.5 s.
    double seconds() const { return samples.empty() ? 0 : static_cast<double>(samples[0].size()) / rate; }
};

// Reads a little-endian unsigned value of 1 to 4 bytes; for example, bytes 44 AC 00 00 give
// 0xAC44, which is 44100. Callers check bounds first.
uint32_t le(const std::vector<uint8_t>& b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// Reads a PCM WAV; absent when the container is malformed.
std::optional<Wav> readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return std::nullopt;
    // The RIFF size counts everything after its first 8 bytes, so a truncated file or one with
    // trailing bytes is rejected.
    if (le(b, 4, 4) + 8 != b.size()) return std::nullopt;
    Wav w;
    bool haveFormat = false;
    // Each chunk is a 4-byte id and a 4-byte size followed by its payload. The loop stops when
    // fewer than 8 bytes remain for a chunk header.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return std::nullopt;
        // Format fields sit at fixed offsets: the format tag at +8, channels at +10, rate at +12
        // and bits at +22, after byte rate and block align.
        if (!std::memcmp(b.data() + at, "fmt ", 4) && size >= 16) {
            if (le(b, at + 8, 2) != 1) return std::nullopt; // PCM only
            w.channels = static_cast<int>(le(b, at + 10, 2));
            w.rate = static_cast<int>(le(b, at + 12, 4));
            w.bits = static_cast<int>(le(b, at + 22, 2));
            haveFormat = true;
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            // The format chunk must come before the data chunk, and the data must hold whole
            // 16-bit frames; stereo, for example, needs a size that is a multiple of 4.
            if (!haveFormat || w.bits != 16 || w.channels < 1 || size % (2 * w.channels)) return std::nullopt;
            std::size_t frames = size / (2 * w.channels);
            w.samples.assign(w.channels, std::vector<int16_t>(frames));
            for (std::size_t f = 0; f < frames; ++f)
                for (int c = 0; c < w.channels; ++c)
                    w.samples[c][f] = static_cast<int16_t>(le(b, at + 8 + 2 * (f * w.channels + c), 2));
            // Reading stops at the first data chunk, and any chunk after it is not read.
            return w;
        }
        // Odd-sized chunks carry one pad byte, so a 5-byte chunk advances the cursor by 14.
        at += 8 + size + (size & 1);
    }
    // A file without a data chunk is treated as malformed.
    return std::nullopt;
}

// Returns the root mean square of [from, to) as a fraction of full scale; callers pass a nonempty
// range.
double rms(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

// Audible and not clipped: every channel has a real level and stays clear of full scale.
void expectCleanLevel(const Wav& w, const std::string& name) {
    for (const auto& ch : w.samples) {
        int peak = 0;
        for (int16_t v : ch) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The bounds are a peak above 9830 and below about 31785 out of 32768, with an RMS above
        // 1% of full scale.
        EXPECT_GT(peak, 0.3 * 32768) << name << " is too quiet";
        EXPECT_LT(peak, 0.97 * 32768) << name << " reaches full scale";
        EXPECT_GT(rms(ch, 0, ch.size()), 0.01) << name << " is nearly silent";
    }
}

TEST(Soundgen, EveryEffectIsAShortCleanMonoWav) {
    for (const char* stem : kEffects) {
        SCOPED_TRACE(stem);
        auto wav = readWav(kSounds / (std::string(stem) + ".wav"));
        ASSERT_TRUE(wav) << "missing or malformed";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->rate, 44100);
        EXPECT_GE(wav->seconds(), 0.05);
        EXPECT_LE(wav->seconds(), 5.0);
        expectCleanLevel(*wav, stem);
        // Starts and ends quietly: no click at either edge.
        const auto& s = wav->samples[0];
        // The first sample must be under 5% of full scale and the last under 1%.
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 0.05 * 32768);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 0.01 * 32768);
    }
}

TEST(Soundgen, TheContinueClockTicksForItsWholeRun) {
    auto wav = readWav(kSounds / "Ticking.wav");
    ASSERT_TRUE(wav);
    EXPECT_NEAR(wav->seconds(), 4.7, 0.05);
    // A tick in every half second of the four counted seconds.
    const auto& s = wav->samples[0];
    for (int k = 0; k < 8; ++k) {
        // Half second k spans samples k*22050 up to 22050 more; k = 7 ends at sample 176400, which
        // is 4.0 s and inside the 4.7 s file.
        std::size_t from = static_cast<std::size_t>(k * 0.5 * 44100), to = from + 22050;
        EXPECT_GT(rms(s, from, to), 0.003) << "no tick in half second " << k;
    }
}

TEST(Soundgen, TracksLoopWithoutASeam) {
    for (const char* stem : kTracks) {
        SCOPED_TRACE(stem);
        auto wav = readWav(kSounds / (std::string(stem) + ".wav"));
        ASSERT_TRUE(wav) << "missing or malformed";
        EXPECT_EQ(wav->rate, 44100);
        EXPECT_GE(wav->seconds(), 20.0);
        EXPECT_LE(wav->seconds(), 40.0);
        expectCleanLevel(*wav, stem);
        for (const auto& s : wav->samples) {
            // The step from the last sample back to the first is no bigger than the steps the
            // music itself makes: the 99.9th percentile of all sample-to-sample steps.
            std::vector<int> steps(s.size() - 1);
            // The int16 values promote to int before subtracting, so a full-swing step of 65535
            // cannot overflow.
            for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
            // nth_element puts the 99.9th-percentile step at that index without sorting the rest;
            // with 1,000,000 steps, for example, that is index 999000.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            int typical = steps[steps.size() * 999 / 1000];
            // The wrap from the last sample to the first must be no larger than that typical step.
            EXPECT_LE(std::abs(s.back() - s.front()), typical);
            // Neither end fades: the music runs at full level through the loop point.
            double whole = rms(s, 0, s.size());
            // A quarter second is 11025 samples, and each end's level must exceed 30% of the whole
            // track's RMS.
            std::size_t quarter = 44100 / 4;
            EXPECT_GT(rms(s, 0, quarter), 0.3 * whole);
            EXPECT_GT(rms(s, s.size() - quarter, s.size()), 0.3 * whole);
        }
    }
}

// Regenerates two effects into a fresh folder and requires the new files to match the build's
// copies byte for byte.
TEST(Soundgen, OutputIsDeterministic) {
    const fs::path tool = fs::path(ZM_BINARY_DIR) / "tools" / "soundgen" / "soundgen";
    ASSERT_TRUE(fs::exists(tool));
    // The process id in the folder name keeps concurrent test runs from sharing it.
    const fs::path dir = fs::temp_directory_path() / ("soundgen-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* stem : {"Slice Fruit", "EggBroken"}) {
        std::string toolArg = tool.string(), out = dir.string();
        // posix_spawn takes non-const char pointers, hence the casts on the literal arguments.
        std::vector<char*> argv = {toolArg.data(), const_cast<char*>("--out"), out.data(),
                                   const_cast<char*>("--only"), const_cast<char*>(stem), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, toolArg.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The tool must exit normally and with status 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto bytes = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        std::string file = std::string(stem) + ".wav";
        EXPECT_EQ(bytes(dir / file), bytes(kSounds / file)) << stem;
    }
    fs::remove_all(dir);
}

} // namespace
