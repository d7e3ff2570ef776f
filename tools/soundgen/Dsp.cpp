/*
 * Implements the synthesiser's building blocks. Envelopes, oscillators and buffer edits are plain
 * functions with no state. Rng, Biquad, OnePole and Reverb keep per-instance history that moves
 * one step per call, so each sound needs its own instance and must feed samples in order. Every
 * Biquad response funnels its cookbook coefficients through set, which normalises them once. The
 * sine table is built on first use and shared by all callers.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sg {

// Each 12 notes doubles the frequency, e.g. note 81 gives 440 * 2^1 = 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {
constexpr int kTableSize = 4096;

// 4097 entries; the extra one repeats the start of the cycle, so interpolating from index 4095
// reads index 4096 without wrapping.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}
} // namespace

double sinCycles(double cycles) {
    // Keeps only the fractional cycle, in [0, 1) even for negative input: -0.25 becomes 0.75.
    double f = cycles - std::floor(cycles);
    double pos = f * kTableSize;
    int i = static_cast<int>(pos);
    // For a tiny negative input, f can round up to exactly 1.0, giving pos = 4096; clamping to
    // 4095 with frac = 1 still reads the last entry.
    if (i >= kTableSize) i = kTableSize - 1;
    double frac = pos - i;
    const auto& t = sineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// An all-zero xorshift state would stay zero forever, so seed 0 is replaced. The four discarded
// outputs spread apart nearby seeds such as 1 and 2.
Rng::Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {
    for (int i = 0; i < 4; ++i) next();
}

uint64_t Rng::next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    // The multiply scrambles only the returned value; the state keeps the plain shifted bits.
    return s_ * 0x2545F4914F6CDD1Dull;
}

// Uses the top 53 bits, scaled by 2^-53, so every double in [0, 1) is evenly spaced.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Each value is folded into the running hash in turn, so order matters: seedOf(1, 2) differs from
// seedOf(2, 1).
uint64_t seedOf(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint64_t v : {a, b, c}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0x100000001B3ull;
    }
    return h;
}

// Dividing through by a0 lets process use the form where a0 is 1.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
// Keeps w between near zero and 0.9 pi; asking for 30000 Hz gives 0.45 * 44100 = 19845 Hz.
double clampHz(double hz) { return std::clamp(hz, 10.0, kRate * 0.45); }
} // namespace

void Biquad::lowpass(double hz, double q) {
    double w = kTwoPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
    double w = kTwoPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
    double w = kTwoPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::peak(double hz, double q, double gainDb) {
    // Amplitude is 10^(dB/40), the square root of the linear gain; +6 dB gives a ≈ 1.41.
    double a = std::pow(10.0, gainDb / 40.0);
    double w = kTwoPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::process(float x) {
    // The history holds raw inputs and outputs, not internal state, so coefficients can change
    // between calls without a jump.
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// For 1000 Hz, w = 2 pi * 1000 / 44100 ≈ 0.1425, and a = 1 - e^-0.1425 ≈ 0.133.
void OnePole::setCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * clampHz(hz) / kRate); }

float OnePole::lowpass(float x) {
    // Each sample moves z a fraction a of the way toward the input.
    z_ += a_ * (x - z_);
    return static_cast<float>(z_);
}

double adsr(double t, double attack, double decay, double sustain, double release, double gateLength) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < gateLength) return held(t);
    // Release starts from the level reached when the gate closed. With attack 0.1 and a gate of
    // 0.05, release starts at 0.5.
    double level = held(gateLength);
    double r = t - gateLength;
    // The release falls with a squared curve: halfway through it, the level is a quarter of the
    // start.
    return r >= release ? 0.0 : level * (1.0 - r / release) * (1.0 - r / release);
}

double expDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // Returns 1 at the end of the attack; one tau later it is e^-1 ≈ 0.37.
    return std::exp(-(t - attack) / tau);
}

double hump(double t, double rise, double fall) {
    if (t <= 0 || t >= rise + fall) return 0;
    if (t < rise) {
        double s = std::sin(0.5 * kPi * t / rise);
        return s * s;
    }
    double s = std::cos(0.5 * kPi * (t - rise) / fall);
    return s * s;
}

double exponentialSweep(double t, double duration, double from, double to) {
    // u is clamped, so the result is from before t = 0 and to after duration. Halfway from 100 to
    // 400 gives 100 * 4^0.5 = 200.
    double u = std::clamp(t / duration, 0.0, 1.0);
    return from * std::pow(to / from, u);
}

namespace {
// Polynomial correction that is non-zero only within dt of the wrap, on either side of it.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

// The naive saw 2p - 1 jumps from +1 to -1 at the wrap; subtracting the blep rounds off that step.
double sawBlep(double phase, double dt) { return 2.0 * phase - 1.0 - blep(phase, dt); }

double squareBlep(double phase, double dt, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += blep(phase, dt);
    // The falling edge sits at width, so its correction uses the phase measured from width,
    // wrapped back into [0, 1).
    double shifted = phase - width;
    if (shifted < 0) shifted += 1.0;
    v -= blep(shifted, dt);
    return v;
}

void mixInto(Mono& dst, const Mono& src, double atSeconds, double gain) {
    // The start time is rounded to a sample; dst grows with zeros to hold the whole source.
    std::size_t at = samples(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

void mixInto(Stereo& dst, const Mono& src, std::size_t at, double gain, double pan) {
    // Constant-power pan.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
    // Pan -1 gives angle 0: left gets gain * sqrt(2) and right gets 0. Pan 0 gives pi/4: both
    // sides get exactly gain.
    double gl = std::cos(angle) * gain * std::sqrt(2.0), gr = std::sin(angle) * gain * std::sqrt(2.0);
    // size() reads only l, so l and r are always resized together.
    if (dst.size() < at + src.size()) {
        dst.l.resize(at + src.size(), 0.0f);
        dst.r.resize(at + src.size(), 0.0f);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst.l[at + i] += static_cast<float>(src[i] * gl);
        dst.r[at + i] += static_cast<float>(src[i] * gr);
    }
}

float peakOf(const Mono& m) {
    float p = 0;
    for (float v : m) p = std::max(p, std::fabs(v));
    return p;
}

void normalize(Mono& m, double peak) {
    float p = peakOf(m);
    // A silent buffer is left unchanged rather than divided by zero.
    if (p <= 0) return;
    double g = peak / p;
    for (float& v : m) v = static_cast<float>(v * g);
}

void normalize(Stereo& s, double peak) {
    // One gain for both channels keeps the balance between them.
    float p = std::max(peakOf(s.l), peakOf(s.r));
    if (p <= 0) return;
    double g = peak / p;
    for (float& v : s.l) v = static_cast<float>(v * g);
    for (float& v : s.r) v = static_cast<float>(v * g);
}

void fadeEdges(Mono& m, double inSeconds, double outSeconds) {
    std::size_t nIn = std::min(samples(inSeconds), m.size());
    // Linear ramps: the first sample and the last sample both become 0.
    for (std::size_t i = 0; i < nIn; ++i) m[i] *= static_cast<float>(static_cast<double>(i) / nIn);
    std::size_t nOut = std::min(samples(outSeconds), m.size());
    for (std::size_t i = 0; i < nOut; ++i) m[m.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / nOut);
}

void trimSilence(Mono& m, double threshold, double keepSeconds) {
    // If nothing passes the threshold, last stays 0 and the buffer keeps 1 + keep samples, e.g. 1
    // + 882 for 0.02 s.
    std::size_t last = 0;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (std::fabs(m[i]) > threshold) last = i;
    m.resize(std::min(m.size(), last + 1 + samples(keepSeconds)));
}

Reverb::Reverb(double roomSize, double damping, double width)
    : feedback_(0.7 + 0.28 * roomSize), damp_(damping * 0.4), width_(width) {
    static constexpr int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int alls[] = {556, 441, 341, 225};
    constexpr int spread = 23;
    for (int c : combs) {
        combL_.push_back({std::vector<float>(c, 0.0f)});
        // Right-side lines are 23 samples longer, so the two sides decorrelate.
        combR_.push_back({std::vector<float>(c + spread, 0.0f)});
    }
    for (int a : alls) {
        allL_.push_back({std::vector<float>(a, 0.0f)});
        allR_.push_back({std::vector<float>(a + spread, 0.0f)});
    }
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
    // Both sides are fed the same scaled mono sum; the stereo image comes only from the different
    // delay lengths.
    float input = (inL + inR) * 0.015f;
    auto run = [&](std::vector<Comb>& combs, std::vector<Allpass>& alls) {
        float out = 0;
        for (auto& c : combs) {
            float y = c.buf[c.pos];
            // A one-pole low-pass inside the feedback loop: a larger damp_ makes the tail duller.
            c.store = static_cast<float>(y * (1 - damp_) + c.store * damp_);
            c.buf[c.pos] = static_cast<float>(input + c.store * feedback_);
            if (++c.pos == c.buf.size()) c.pos = 0;
            out += y;
        }
        for (auto& a : alls) {
            float b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5f;
            if (++a.pos == a.buf.size()) a.pos = 0;
            out = b - out;
        }
        return out;
    };
    float wl = run(combL_, allL_), wr = run(combR_, allR_);
    // Width 1 gives w1 = 1 and w2 = 0, full separation; width 0 gives 0.5 each, a mono result.
    double w1 = 0.5 * (1 + width_), w2 = 0.5 * (1 - width_);
    outL = static_cast<float>(wl * w1 + wr * w2);
    outR = static_cast<float>(wr * w1 + wl * w2);
}

} // namespace sg
