#pragma once
#include "Dsp.h"

#include <functional>
#include <vector>

// Sound sources: struck objects as damped modes, filtered noise, and the instruments of the
// music tracks. Each returns the whole sound (attack to silence) as a mono buffer, starting at
// sample 0. `gate` is how long a note is held, in seconds.

namespace sg::voice {

using Curve = std::function<double(double)>; // a value over time in seconds

struct Mode {
    double hz, amp, tau; // frequency, start amplitude, decay time constant
};

// Damped sinusoids struck at t = 0. The modes start `pitchDrop` (a fraction) sharp and settle
// with time constant dropTau, as a struck body does.
Mono modal(const std::vector<Mode>& modes, double seconds, double pitchDrop = 0, double dropTau = 0.01);

// White noise through a band-pass whose centre follows `centre`, shaped by `env`.
Mono noiseBand(double seconds, uint64_t seed, const Curve& centre, double q, const Curve& env);
// White noise low- or high-passed (fixed cutoff), shaped by `env`.
Mono noiseLow(double seconds, uint64_t seed, double cutoff, const Curve& env);
Mono noiseHigh(double seconds, uint64_t seed, double cutoff, const Curve& env);

// A sine (plus optional 2nd and 3rd harmonics) gliding along `hz`, shaped by `env`.
Mono glide(double seconds, const Curve& hz, const Curve& env, double h2 = 0, double h3 = 0);

// Tuned sources.
Mono bell(double hz, double tau, double brightness = 1.0);
Mono pluck(double hz, double gate, double t60, double brightness, uint64_t seed);
Mono marimba(double hz, double velocity, uint64_t seed);
Mono brass(double hz, double gate, double velocity);
Mono epiano(double hz, double gate, double velocity);
Mono lead(double hz, double gate, double velocity);
Mono pad(double hz, double gate);
Mono bass(double hz, double gate, double velocity);
Mono flute(double hz, double gate, double velocity, uint64_t seed);

// Percussion.
Mono kick(double velocity, uint64_t seed);
Mono snare(double velocity, uint64_t seed);
Mono clap(double velocity, uint64_t seed);
Mono hat(double velocity, bool open, uint64_t seed);
Mono shaker(double velocity, uint64_t seed);
Mono tom(double hz, double velocity, uint64_t seed);
Mono conga(double hz, bool slap, double velocity, uint64_t seed);
Mono woodblock(double hz, double velocity);
Mono crash(double velocity, double seconds, uint64_t seed);
Mono frameDrum(bool low, double velocity, uint64_t seed);
Mono taiko(double velocity, uint64_t seed);
Mono timpani(double hz, double velocity, uint64_t seed);

} // namespace sg::voice
