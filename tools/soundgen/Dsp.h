#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Building blocks of the sound synthesiser: buffers, a seeded noise source, filters,
// envelopes and a small reverb. Times are in seconds, frequencies in Hz, samples are
// floats in [-1, 1] at kRate samples per second.

namespace sg {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    explicit Stereo(std::size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    std::size_t size() const { return l.size(); }
};

inline std::size_t samples(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

// sin(2 pi x) from a table with linear interpolation; x is in cycles and may be any value.
double sinCycles(double cycles);

// xorshift64*: same seed, same stream.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t next();
    double uniform();                          // [0, 1)
    double uniform(double lo, double hi);
    double bipolar() { return uniform() * 2.0 - 1.0; } // [-1, 1)

private:
    uint64_t s_;
};

// A stable seed from a few numbers (so every note draws its own noise, whatever the order).
uint64_t seedOf(uint64_t a, uint64_t b = 0, uint64_t c = 0);

// Second-order filter (RBJ cookbook), direct form I. Coefficients may change between samples.
class Biquad {
public:
    void lowpass(double hz, double q = 0.7071);
    void highpass(double hz, double q = 0.7071);
    void bandpass(double hz, double q);         // 0 dB at the centre
    void peak(double hz, double q, double gainDb);
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass smoothing, cutoff in Hz.
class OnePole {
public:
    explicit OnePole(double hz = 1000.0) { setCutoff(hz); }
    void setCutoff(double hz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    double a_ = 0, z_ = 0;
};

// Envelopes, all of them 0 before t = 0.
double adsr(double t, double attack, double decay, double sustain, double release, double gateLength);
double expDecay(double t, double attack, double tau); // linear attack, then e^(-t/tau)
double hump(double t, double rise, double fall);      // smooth 0 -> 1 -> 0 over rise + fall
double exponentialSweep(double t, double duration, double from, double to); // holds after duration

// Band-limited sawtooth step (polyBLEP); phase in cycles [0, 1), dt = hz / kRate.
double sawBlep(double phase, double dt);
double squareBlep(double phase, double dt, double width = 0.5);

// Buffer helpers.
void mixInto(Mono& dst, const Mono& src, double atSeconds, double gain = 1.0);
void mixInto(Stereo& dst, const Mono& src, std::size_t at, double gain, double pan); // pan -1..1
float peakOf(const Mono& m);
void normalize(Mono& m, double peak);
void normalize(Stereo& s, double peak);
void fadeEdges(Mono& m, double inSeconds, double outSeconds);
void trimSilence(Mono& m, double threshold, double keepSeconds);

// Freeverb-style stereo reverb (8 combs and 4 all-passes per side).
class Reverb {
public:
    Reverb(double roomSize, double damping, double width = 1.0);
    void process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combL_, combR_;
    std::vector<Allpass> allL_, allR_;
    double feedback_, damp_, width_;
};

} // namespace sg
