#include "Catalogue.h"
#include "Voices.h"

#include <cmath>
#include <functional>
#include <initializer_list>

// The game's sound effects. Each is built from struck modes, filtered noise and tuned voices,
// then trimmed, faded at the edges and set to its peak level.

namespace sg::voice {

namespace {

Mono finish(Mono m, double peak, bool trim = true) {
    if (trim) trimSilence(m, peakOf(m) * 0.003, 0.02);
    fadeEdges(m, 0.0003, 0.015);
    normalize(m, peak);
    return m;
}

Curve constant(double v) {
    return [v](double) { return v; };
}

Curve sweep(double duration, double from, double to) {
    return [=](double t) { return exponentialSweep(t, duration, from, to); };
}

Curve decay(double attack, double tau) {
    return [=](double t) { return expDecay(t, attack, tau); };
}

// Sparse random clicks (splinters, crumbs) through a band-pass, thinning out along `env`.
Mono crackle(double seconds, uint64_t seed, double clicksPerSecond, const Curve& env, double hz) {
    Mono raw(samples(seconds), 0.0f);
    Rng rng(seed);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if (rng.uniform() < clicksPerSecond * env(t) / kRate) {
            double amp = rng.uniform(0.3, 1.0) * env(t);
            double sign = rng.uniform() < 0.5 ? -1.0 : 1.0;
            for (std::size_t k = 0; k < 40 && i + k < raw.size(); ++k)
                raw[i + k] += static_cast<float>(sign * amp * std::exp(-static_cast<double>(k) / 8.0) * rng.bipolar());
        }
    }
    Biquad bp;
    bp.bandpass(hz, 0.8);
    for (float& v : raw) v = bp.process(v);
    return raw;
}

// A chunk of wood knocking on something: low wooden modes and a short click; `size` > 1 is smaller.
Mono woodKnock(double size, uint64_t seed) {
    Mono m = modal({{290 * size, 1.0, 0.045}, {670 * size, 0.5, 0.028}, {1130 * size, 0.3, 0.016},
                    {1900 * size, 0.15, 0.008}},
                   0.25, 0.12, 0.006);
    mixInto(m, noiseBand(0.01, seed, constant(2800), 1.0, decay(0.0002, 0.0015)), 0, 1.2);
    return m;
}

// A sharp crack: a few micro-clicks within a few milliseconds.
Mono crack(uint64_t seed, int clicks, double spread, double lowHz, double highHz) {
    Mono m;
    Rng rng(seed);
    double at = 0;
    for (int k = 0; k < clicks; ++k) {
        double hz = rng.uniform(lowHz, highHz);
        mixInto(m, noiseBand(0.015, seed + 1 + k, constant(hz), 1.2, decay(0.0001, 0.0016)), at,
                3.0 * std::pow(0.75, k));
        at += rng.uniform(0.3, 1.0) * spread;
    }
    return m;
}

// Notes one after another, `step` seconds apart; the last is held for lastGate, the others for gate.
Mono arpeggio(std::initializer_list<double> midis, double step, double gate, double lastGate,
              const std::function<Mono(double midi, double gate)>& layer) {
    Mono m;
    std::size_t k = 0;
    for (double n : midis) {
        mixInto(m, layer(n, k + 1 == midis.size() ? lastGate : gate), step * static_cast<double>(k));
        ++k;
    }
    return m;
}

Mono chord(const std::vector<double>& midis, double gate, double velocity,
           Mono (*voiceFn)(double, double, double)) {
    Mono m;
    for (double n : midis) mixInto(m, voiceFn(midiHz(n), gate, velocity), 0, 1.0 / midis.size());
    return m;
}

// --- UI ---------------------------------------------------------------------------------------

Mono button1() {
    Mono m = glide(0.09, sweep(0.03, 1500, 760), decay(0.001, 0.02), 0.25);
    mixInto(m, noiseHigh(0.01, 11, 3000, decay(0.0001, 0.0015)), 0, 0.25);
    return finish(m, 0.7);
}

Mono button2() {
    Mono m = modal({{820, 1.0, 0.035}, {2150, 0.35, 0.014}, {3500, 0.15, 0.007}}, 0.12, 0.05, 0.004);
    mixInto(m, noiseBand(0.01, 12, constant(2500), 1.0, decay(0.0001, 0.001)), 0, 0.6);
    return finish(m, 0.65);
}

Mono slide() {
    Mono m = noiseBand(0.13, 13, sweep(0.09, 900, 2600), 1.8, [](double t) { return hump(t, 0.03, 0.07); });
    mixInto(m, woodblock(2400, 1.0), 0.085, 0.08);
    return finish(m, 0.7);
}

Mono chooseSkin() {
    Mono m = bell(midiHz(88), 0.22, 0.8); // E6
    mixInto(m, bell(midiHz(95), 0.3, 0.8), 0.07, 0.8); // B6
    mixInto(m, noiseHigh(0.01, 14, 3000, decay(0.0001, 0.0015)), 0, 0.1);
    return finish(m, 0.75);
}

Mono iconDrop() {
    Mono m = glide(0.16, sweep(0.05, 500, 1500), decay(0.002, 0.04), 0.1);
    mixInto(m, glide(0.1, sweep(0.03, 900, 2000), decay(0.001, 0.02)), 0.06, 0.35);
    return finish(m, 0.7);
}

Mono drop() {
    Mono m = glide(0.3, sweep(0.12, 900, 330), decay(0.004, 0.07), 0.2);
    return finish(m, 0.75);
}

Mono appearing() {
    Mono m = glide(0.2, sweep(0.08, 300, 900), [](double t) { return hump(t, 0.01, 0.12); }, 0.3);
    mixInto(m, bell(midiHz(91), 0.18, 0.6), 0.05, 0.45); // G6
    mixInto(m, bell(midiHz(98), 0.22, 0.6), 0.1, 0.35);  // D7
    return finish(m, 0.75);
}

// --- Throws, hits and breaks ---------------------------------------------------------------------

Mono shortWhoosh() {
    Mono m = noiseBand(0.26, 21, sweep(0.2, 450, 2600), 1.4, [](double t) { return hump(t, 0.09, 0.16); });
    mixInto(m, noiseLow(0.26, 22, 700, [](double t) { return hump(t, 0.07, 0.15); }), 0, 0.3);
    return finish(m, 0.8);
}

Mono knifeToss() {
    // A whoosh that flutters faster and faster, as a spinning blade cuts the air.
    Mono m = noiseBand(0.4, 31, sweep(0.3, 700, 2200), 1.6, [](double t) {
        double flutter = 0.55 + 0.45 * sinCycles(16 * t + 18 * t * t);
        return hump(t, 0.12, 0.26) * flutter;
    });
    return finish(m, 0.75);
}

Mono fastWhoosh() {
    Mono m = noiseBand(0.2, 41, sweep(0.12, 900, 4500), 2.0, [](double t) { return hump(t, 0.05, 0.12); });
    mixInto(m, glide(0.2, [](double t) { return 3400 - 600 * t; }, [](double t) { return 0.04 * hump(t, 0.04, 0.14); }), 0);
    return finish(m, 0.8);
}

Mono zealMarkWood() {
    // The blade bites into the wooden target: a dull wooden body, a sharp contact click, a low
    // thump and a faint ring of the blade.
    Mono m = modal({{185, 1.0, 0.07}, {410, 0.55, 0.045}, {760, 0.4, 0.028}, {1240, 0.28, 0.016}, {2050, 0.18, 0.009}},
                   0.3, 0.18, 0.008);
    mixInto(m, noiseBand(0.02, 51, constant(3200), 0.8, decay(0.0003, 0.0025)), 0, 2.5);
    mixInto(m, glide(0.2, constant(95), decay(0.001, 0.05)), 0, 0.6);
    mixInto(m, modal({{2750, 0.12, 0.04}, {4100, 0.06, 0.025}}, 0.15), 0.002);
    return finish(m, 0.9);
}

Mono hitMetal() {
    Mono m = modal({{430, 1.0, 0.3}, {1150, 0.7, 0.22}, {1990, 0.55, 0.18}, {2880, 0.4, 0.13}, {4120, 0.3, 0.09}, {5630, 0.2, 0.06}},
                   0.9, 0.01, 0.005);
    mixInto(m, noiseHigh(0.02, 61, 2000, decay(0.0001, 0.003)), 0, 0.8);
    return finish(m, 0.85);
}

Mono swordHitImpact() {
    // Blade on blade: bright inharmonic ring with a slow beat, a hard transient and a knock.
    Mono m = modal({{1480, 1.0, 0.4}, {1493, 0.6, 0.38}, {2390, 0.75, 0.3}, {3720, 0.55, 0.22}, {5150, 0.45, 0.15}, {6900, 0.3, 0.1}},
                   1.0);
    mixInto(m, noiseHigh(0.03, 71, 1800, decay(0.0002, 0.006)), 0, 1.2);
    mixInto(m, glide(0.15, constant(150), decay(0.001, 0.03)), 0, 0.5);
    return finish(m, 0.85);
}

Mono hitRock() {
    Mono m = noiseBand(0.25, 81, sweep(0.1, 2200, 800), 0.9, decay(0.0005, 0.03));
    for (float& v : m) v *= 2.0f;
    mixInto(m, glide(0.3, sweep(0.1, 110, 80), decay(0.001, 0.06)), 0, 0.7);
    mixInto(m, crackle(0.15, 82, 400, [](double t) { return std::exp(-t / 0.04); }, 3000), 0.005, 1.0);
    return finish(m, 0.85);
}

Mono eggBroken() {
    // A chestnut shell cracks: a burst of micro-clicks, the shell's small resonances, crumbs.
    Mono m = crack(91, 6, 0.008, 2500, 5000);
    mixInto(m, modal({{1750, 0.5, 0.02}, {2650, 0.4, 0.015}, {3900, 0.3, 0.01}}, 0.1), 0);
    mixInto(m, crackle(0.18, 93, 250, [](double t) { return std::exp(-t / 0.05); }, 2200), 0.01, 0.8);
    mixInto(m, glide(0.1, sweep(0.05, 320, 180), decay(0.001, 0.025)), 0, 0.5);
    return finish(m, 0.85);
}

Mono sliceFruit() {
    Mono m = noiseBand(0.12, 101, sweep(0.08, 2000, 7000), 1.5, [](double t) { return hump(t, 0.02, 0.08); });
    mixInto(m, noiseBand(0.2, 102, [](double t) { return 700 + 300 * sinCycles(23 * t); }, 2.0,
                         [](double t) { return hump(t, 0.02, 0.15); }),
            0.03, 0.8);
    mixInto(m, glide(0.12, sweep(0.08, 600, 300), decay(0.002, 0.04)), 0.04, 0.35);
    return finish(m, 0.8);
}

Mono broken() {
    Mono m = crack(111, 7, 0.01, 2000, 6000);
    Rng rng(112);
    double at = 0.04;
    for (int k = 0; k < 9; ++k) {
        double hz = rng.uniform(2500, 6500);
        mixInto(m, modal({{hz, 1.0, rng.uniform(0.04, 0.08)}, {hz * 1.47, 0.5, 0.03}}, 0.3), at, 0.5 * std::pow(0.85, k));
        at += rng.uniform(0.03, 0.07);
    }
    mixInto(m, crackle(0.3, 113, 300, [](double t) { return std::exp(-t / 0.08); }, 2500), 0.01, 0.6);
    return finish(m, 0.85);
}

Mono woodDrop() {
    // The target bursts into wooden pieces that bounce away: a crunch, then knocks that come
    // closer together and softer, from a few pieces at once.
    Mono m = noiseLow(0.15, 121, 2500, decay(0.0005, 0.04));
    mixInto(m, woodKnock(0.7, 122), 0, 1.0);
    Rng rng(123);
    for (int piece = 0; piece < 3; ++piece) {
        double at = 0.12 + 0.05 * piece, gap = rng.uniform(0.11, 0.15), amp = 0.75 - 0.15 * piece;
        double size = rng.uniform(0.9, 1.6);
        for (int bounce = 0; bounce < 6; ++bounce) {
            mixInto(m, woodKnock(size * rng.uniform(0.95, 1.05), 124 + piece * 10 + bounce), at, amp);
            at += gap;
            gap *= 0.72;
            amp *= 0.68;
        }
    }
    return finish(m, 0.85);
}

Mono bossBreak() {
    // A big wooden target splits: a long crack, a deep thump, splinters and falling chunks.
    Mono m = noiseBand(0.6, 131, sweep(0.3, 3000, 400), 0.7, decay(0.0005, 0.09));
    for (float& v : m) v *= 2.0f;
    mixInto(m, glide(1.0, sweep(0.2, 90, 45), decay(0.002, 0.25), 0.2), 0, 1.0);
    mixInto(m, crackle(0.8, 132, 500, [](double t) { return std::exp(-t / 0.2); }, 2500), 0, 0.9);
    Rng rng(133);
    double at = 0.25;
    for (int k = 0; k < 6; ++k) {
        mixInto(m, woodKnock(rng.uniform(0.7, 1.4), 134 + k), at, 0.6 * std::pow(0.8, k));
        at += rng.uniform(0.08, 0.14);
    }
    return finish(m, 0.95);
}

Mono punch3() {
    Mono m = glide(0.35, sweep(0.08, 130, 48), decay(0.001, 0.08));
    mixInto(m, noiseLow(0.1, 141, 1600, decay(0.0003, 0.02)), 0, 0.8);
    mixInto(m, modal({{240, 0.4, 0.03}}, 0.15), 0);
    for (float& v : m) v = static_cast<float>(std::tanh(1.5 * v));
    return finish(m, 0.9);
}

Mono areaBlaster() {
    Mono m = glide(0.55, sweep(0.35, 1800, 140),
                   [](double t) { return expDecay(t, 0.002, 0.12) * (0.7 + 0.3 * sinCycles(30 * t)); }, 0.4, 0.25);
    mixInto(m, noiseLow(0.3, 151, 3000, decay(0.0005, 0.05)), 0, 0.5);
    mixInto(m, glide(0.5, constant(60), decay(0.003, 0.12)), 0, 0.6);
    return finish(m, 0.85);
}

// --- Rewards and banners ---------------------------------------------------------------------------

Mono appearingFlashWhoosh() {
    // A swell of air that rushes in and ends in a bright flash.
    constexpr double peakAt = 0.42;
    Curve swell = [](double t) {
        return t < peakAt ? std::pow(t / peakAt, 2.5) : std::exp(-(t - peakAt) / 0.06);
    };
    Mono m = noiseBand(0.8, 161, sweep(peakAt, 350, 3500), 1.2, swell);
    mixInto(m, noiseLow(0.8, 162, 600, swell), 0, 0.4);
    mixInto(m, bell(midiHz(96), 0.25, 1.0), peakAt, 0.5);  // C7
    mixInto(m, bell(midiHz(103), 0.2, 1.0), peakAt, 0.3); // G7
    mixInto(m, noiseHigh(0.2, 163, 6000, decay(0.001, 0.04)), peakAt, 0.4);
    mixInto(m, glide(0.5, constant(70), decay(0.005, 0.15)), peakAt - 0.01, 0.5);
    return finish(m, 0.85);
}

Mono sound003() {
    Mono m = glide(0.1, sweep(0.05, 400, 800), decay(0.002, 0.03), 0.2);
    mixInto(m, bell(midiHz(81), 0.25, 0.7), 0.02, 0.8); // A5
    mixInto(m, bell(midiHz(88), 0.35, 0.7), 0.1, 0.8);  // E6
    return finish(m, 0.8);
}

Mono level() {
    // C5 E5 G5 C6 on a marimba, then a bell chord.
    Mono m = arpeggio({72, 76, 79, 84}, 0.08, 0, 0, [](double n, double) { return marimba(midiHz(n), 0.8, 171); });
    for (double n : {84.0, 88.0, 91.0}) mixInto(m, bell(midiHz(n), 0.5, 0.7), 0.32, 0.35);
    return finish(m, 0.85);
}

Mono newBonus() {
    // G5 B5 D6 G6, each doubled by a bell an octave up.
    Mono m = arpeggio({79, 83, 86, 91}, 0.06, 0.06, 0.35, [](double n, double gate) {
        Mono note = lead(midiHz(n), gate, 0.63);
        mixInto(note, bell(midiHz(n + 12), gate + 0.05, 0.6), 0, 0.25);
        return note;
    });
    return finish(m, 0.8);
}

Mono mystery() {
    // A magic glissando up a pentatonic scale over an airy swell, settling on a shimmering chord.
    Mono m = noiseBand(1.5, 181, sweep(1.0, 2000, 8000), 0.8, [](double t) { return hump(t, 0.4, 0.9); });
    for (float& v : m) v *= 0.5f;
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    for (int k = 0; k < 10; ++k) mixInto(m, bell(midiHz(scale[k]), 0.45, 0.8), 0.06 * k, 0.45 - 0.02 * k);
    for (double n : {88.0, 91.0, 96.0}) mixInto(m, bell(midiHz(n), 0.6, 1.0), 0.65, 0.3);
    return finish(m, 0.85);
}

Mono unlockKnife() {
    // A blade drawn from its sheath ("shing"), then a rising arpeggio and sparkles.
    Mono m = noiseBand(0.45, 191, sweep(0.25, 3000, 9000), 3.0, [](double t) { return hump(t, 0.03, 0.35); });
    for (float& v : m) v *= 1.5f;
    mixInto(m, modal({{3520, 0.4, 0.25}, {5280, 0.25, 0.18}, {7040, 0.15, 0.12}}, 1.0), 0.05, 0.5);
    mixInto(m, arpeggio({84, 88, 91, 96}, 0.08, 0, 0, [](double n, double) { return bell(midiHz(n), 0.35, 0.8); }),
            0.08, 0.6); // C6 E6 G6 C7
    Rng rng(192);
    for (int k = 0; k < 8; ++k)
        mixInto(m, bell(rng.uniform(3000, 7000), 0.12, 0.3), rng.uniform(0.35, 1.0), 0.12);
    return finish(m, 0.85);
}

Mono update() {
    Mono m = glide(0.5, [](double t) { return exponentialSweep(t, 0.35, 400, 1400) * (1 + 0.02 * sinCycles(12 * t)); },
                   [](double t) { return adsr(t, 0.02, 0.1, 0.7, 0.1, 0.35); }, 0.3);
    for (float& v : m) v *= 0.6f;
    mixInto(m, bell(midiHz(91), 0.3, 0.8), 0.3, 0.6);  // G6
    mixInto(m, bell(midiHz(96), 0.35, 0.8), 0.38, 0.6); // C7
    return finish(m, 0.8);
}

Mono levelUp() {
    // G4 C5 E5 G5 in octaves on brass.
    Mono m = arpeggio({67, 72, 76, 79}, 0.11, 0.09, 0.55, [](double n, double gate) {
        Mono note = brass(midiHz(n), gate, 0.9);
        mixInto(note, brass(midiHz(n - 12), gate, 0.7), 0, 0.5);
        return note;
    });
    mixInto(m, crash(0.5, 1.0, 201), 0.33, 0.25);
    for (double n : {91.0, 96.0}) mixInto(m, bell(midiHz(n), 0.4, 0.7), 0.33, 0.25);
    return finish(m, 0.85);
}

Mono outOfLine() {
    // The end popup slides in, with a falling two-note "aw-ww".
    Mono m = noiseBand(0.3, 211, sweep(0.25, 2500, 600), 1.2, [](double t) { return hump(t, 0.05, 0.2); });
    for (float& v : m) v *= 0.6f;
    Curve hz = [](double t) {
        double g4 = midiHz(67), d4 = midiHz(62);
        if (t < 0.17) return g4;
        double fall = std::max(0.0, t - 0.5) / 0.3;
        return d4 * (1.0 - 0.06 * fall) * (1 + 0.012 * sinCycles(6 * t) * std::min(1.0, (t - 0.17) / 0.2));
    };
    Curve env = [](double t) {
        double first = adsr(t, 0.015, 0.05, 0.8, 0.04, 0.13);
        double second = adsr(t - 0.17, 0.02, 0.1, 0.75, 0.2, 0.55);
        return first + second;
    };
    mixInto(m, glide(1.0, hz, env, 0.45, 0.25), 0.05, 0.5);
    return finish(m, 0.8);
}

Mono bossFight() {
    // Drums build up to a tense brass chord and a crash.
    Mono m;
    mixInto(m, taiko(0.8, 221), 0.0, 0.7);
    mixInto(m, taiko(0.85, 222), 0.18, 0.75);
    mixInto(m, taiko(1.0, 223), 0.36, 1.0);
    mixInto(m, chord({50, 57, 62, 65}, 0.22, 0.9, brass), 0.36, 0.9);  // D minor
    mixInto(m, chord({46, 58, 62, 65}, 0.16, 0.9, brass), 0.66, 0.9);  // B-flat
    mixInto(m, chord({45, 57, 61, 64, 69}, 0.75, 1.0, brass), 0.9, 1.1); // A major, unresolved
    mixInto(m, taiko(1.0, 224), 0.9, 1.0);
    mixInto(m, crash(0.9, 1.6, 225), 0.9, 0.35);
    return finish(m, 0.9);
}

Mono bossDefeated() {
    // Victory: brass fanfare landing on a bright major chord, timpani and a crash.
    Mono m;
    mixInto(m, chord({60, 64, 67}, 0.1, 0.85, brass), 0.0, 0.8);
    mixInto(m, chord({60, 64, 67}, 0.1, 0.85, brass), 0.15, 0.8);
    mixInto(m, chord({65, 69, 72}, 0.1, 0.9, brass), 0.3, 0.85);
    mixInto(m, chord({67, 71, 74}, 0.1, 0.9, brass), 0.45, 0.85);
    mixInto(m, chord({48, 60, 64, 67, 72}, 0.95, 1.0, brass), 0.6, 1.1);
    mixInto(m, timpani(midiHz(36), 0.9, 231), 0.0, 0.6);
    mixInto(m, timpani(midiHz(43), 0.9, 232), 0.45, 0.6);
    mixInto(m, timpani(midiHz(36), 1.0, 233), 0.6, 0.8);
    mixInto(m, crash(1.0, 1.8, 234), 0.6, 0.35);
    for (double n : {96.0, 100.0, 103.0}) mixInto(m, bell(midiHz(n), 0.5, 0.7), 0.62, 0.12);
    return finish(m, 0.9);
}

Mono ticking() {
    // The continue clock: tick-tock twice a second through its four seconds, 4.7 s in all.
    Mono m(samples(4.7), 0.0f);
    for (int k = 0; k <= 8; ++k) {
        bool tick = k % 2 == 0;
        double s = tick ? 1.0 : 0.8;
        Mono t = modal({{3100 * s, 1.0, 0.008}, {5200 * s, 0.5, 0.005}, {1800 * s, 0.35, 0.012}}, 0.08);
        mixInto(t, noiseHigh(0.005, 241 + k, 4000, decay(0.0001, 0.0008)), 0, 0.5);
        mixInto(m, t, 0.5 * k, k >= 6 ? 1.0 : 0.85);
    }
    m.resize(samples(4.7));
    return finish(m, 0.7, false);
}

} // namespace

} // namespace sg::voice

namespace sg {

const std::vector<EffectEntry>& effects() {
    using namespace voice;
    static const std::vector<EffectEntry> list = {
        {"Button1", button1},
        {"Short_Whoosh_1", shortWhoosh},
        {"knifetoss", knifeToss},
        {"hit_metal", hitMetal},
        {"Zeal_Mark_Wood", zealMarkWood},
        {"Hit_Rock", hitRock},
        {"sword_hit_impact", swordHitImpact},
        {"Slice Fruit", sliceFruit},
        {"Broken", broken},
        {"Fast Whoosh Knife", fastWhoosh},
        {"WoodDrop1", woodDrop},
        {"EggBroken", eggBroken},
        {"Button2", button2},
        {"ChooseSkin", chooseSkin},
        {"UnlockKnife", unlockKnife},
        {"icon_drop_1", iconDrop},
        {"drop", drop},
        {"Appearing Flash Whoosh (short version)", appearingFlashWhoosh},
        {"New Bonus", newBonus},
        {"OutOfLine", outOfLine},
        {"Level", level},
        {"Mystery", mystery},
        {"Sound -003", sound003},
        {"Slide", slide},
        {"areablaster", areaBlaster},
        {"Levelup", levelUp},
        {"Update", update},
        {"Ticking", ticking},
        {"Appearing", appearing},
        {"BossFight", bossFight},
        {"BossDefeated", bossDefeated},
        {"Break", bossBreak},
        {"punch3", punch3},
    };
    return list;
}

} // namespace sg
