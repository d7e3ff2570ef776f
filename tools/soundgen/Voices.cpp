/*
 * Synthesizes single sounds as Mono buffers, one function per instrument. Pitched voices run
 * per-sample oscillators, with phases kept in cycles, through Biquad filters and envelopes, and
 * gate sets how long the sound holds. Percussion is built from modal, which sums exponentially
 * decaying sine modes, plus short filtered-noise bursts from noiseBand, noiseLow and noiseHigh.
 * Noise always comes from an Rng seeded by the caller's seed. Each call builds its own oscillator
 * and filter state, and most voices scale the finished buffer by velocity at the end.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace sg::voice {

namespace {

// Sum of square waves at inharmonic ratios: the metallic core of hats and cymbals.
double metallic(double t) {
    // Each ratio is scaled by 1.6 and turned into a square wave by its sign. Six +-1 values summed
    // and divided by 6 keep the result within -1..1.
    static constexpr double ratios[] = {263.0, 400.0, 421.0, 474.0, 587.0, 845.0};
    double v = 0;
    for (double r : ratios) v += sinCycles(r * 1.6 * t) > 0 ? 1.0 : -1.0;
    return v / 6.0;
}

double softClip(double x) { return std::tanh(x); }

// A phase running through [0, 1) at a fixed frequency.
struct Phasor {
    // tick returns the phase before advancing and wraps by a single subtraction, so dt must stay
    // below 1, that is, hz below kRate.
    explicit Phasor(double hz) : dt(hz / kRate) {}
    double tick() {
        double p = phase;
        phase += dt;
        if (phase >= 1) phase -= 1;
        return p;
    }
    double phase = 0, dt;
};

// Three slightly detuned band-limited saws: the body of brass and pads.
class SawStack {
public:
    // The three saws start at different phases, so they are not in step at the first sample. next
    // averages them.
    explicit SawStack(double spread) : detune_{1.0, 1.0 + spread, 1.0 - spread} {}
    double next(double hz) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            double dt = hz * detune_[k] / kRate;
            v += sawBlep(phase_[k], dt);
            phase_[k] += dt;
            if (phase_[k] >= 1) phase_[k] -= 1;
        }
        return v / 3.0;
    }

private:
    double detune_[3];
    double phase_[3] = {0.0, 0.37, 0.71};
};

} // namespace

// Each mode rings as its own decaying sine, and all modes are summed into one buffer of the given
// length.
Mono modal(const std::vector<Mode>& modes, double seconds, double pitchDrop, double dropTau) {
    Mono out(samples(seconds), 0.0f);
    for (const Mode& m : modes) {
        // Amplitude and pitch offset decay by a constant factor per sample.
        double phase = 0, amp = m.amp, drop = pitchDrop;
        // Multiplying by this each sample makes the amplitude fall by a factor of e every tau
        // seconds.
        const double ampStep = std::exp(-1.0 / (m.tau * kRate));
        // With dropTau 0 the step is 0, so the pitch offset lasts only the first sample.
        const double dropStep = dropTau > 0 ? std::exp(-1.0 / (dropTau * kRate)) : 0.0;
        // After 9 tau a mode is down to e^-9, about 0.0001 of its start. It stops there or at the
        // buffer end, whichever comes first.
        std::size_t n = std::min(out.size(), samples(m.tau * 9.0));
        for (std::size_t i = 0; i < n; ++i) {
            out[i] += static_cast<float>(amp * sinCycles(phase));
            // The frequency starts at hz * (1 + pitchDrop) and settles to hz. The snare's 185 Hz
            // mode with pitchDrop 0.2 starts near 222 Hz.
            phase += m.hz * (1.0 + drop) / kRate;
            amp *= ampStep;
            drop *= dropStep;
        }
    }
    return out;
}

namespace {

// The filter is taken by value, so each call filters with its own state. An envelope curve scales
// the noise sample by sample.
Mono filteredNoise(double seconds, uint64_t seed, Biquad filter, const Curve& env,
                   const std::function<void(Biquad&, double)>& retune = {}) {
    Mono out(samples(seconds));
    Rng rng(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Retuning runs every 16 samples starting at sample 0, so noiseBand's default Biquad gets
        // its bandpass before the first sample is filtered.
        if (retune && i % 16 == 0) retune(filter, t);
        out[i] = static_cast<float>(filter.process(static_cast<float>(rng.bipolar())) * env(t));
    }
    return out;
}

} // namespace

Mono noiseBand(double seconds, uint64_t seed, const Curve& centre, double q, const Curve& env) {
    return filteredNoise(seconds, seed, Biquad{}, env, [&](Biquad& f, double t) { f.bandpass(centre(t), q); });
}

Mono noiseLow(double seconds, uint64_t seed, double cutoff, const Curve& env) {
    Biquad f;
    f.lowpass(cutoff);
    return filteredNoise(seconds, seed, f, env);
}

Mono noiseHigh(double seconds, uint64_t seed, double cutoff, const Curve& env) {
    Biquad f;
    f.highpass(cutoff);
    return filteredNoise(seconds, seed, f, env);
}

// The phase advances by hz(t) / kRate per sample, so pitch can follow any curve. h2 and h3 add the
// second and third harmonics.
Mono glide(double seconds, const Curve& hz, const Curve& env, double h2, double h3) {
    Mono out(samples(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = sinCycles(phase) + h2 * sinCycles(2 * phase) + h3 * sinCycles(3 * phase);
        out[i] = static_cast<float>(v * env(t));
        phase += hz(t) / kRate;
    }
    return out;
}

// Lasts 6 tau. Each partial keeps its own per-sample decay factor, with the higher ones dying
// faster. shimmer is the depth of a phase modulation at 3.5 times the pitch.
Mono bell(double hz, double tau, double brightness) {
    // Fundamental with a few decaying partials and a touch of inharmonic FM shimmer.
    double seconds = tau * 6.0;
    Mono out(samples(seconds));
    auto step = [](double t) { return std::exp(-1.0 / (t * kRate)); };
    const double kA = step(tau), kShimmer = step(tau * 0.25), k2 = step(tau * 0.5), k3 = step(tau * 0.3), k5 = step(tau * 0.12);
    double a = 1, shimmer = brightness * 0.9, p2 = 0.35 * brightness, p3 = 0.15 * brightness, p5 = 0.08 * brightness;
    // 0.58 is 0.35 + 0.15 + 0.08, the starting partial levels per unit of brightness, so the sum
    // is scaled back toward the fundamental's level.
    const double norm = 1.0 / (1.0 + 0.58 * brightness);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A 2 ms linear ramp avoids a click at the start.
        double attack = std::min(1.0, t / 0.002);
        double v = sinCycles(hz * t + shimmer / kTwoPi * sinCycles(3.5 * hz * t));
        v += p2 * sinCycles(2.0 * hz * t) + p3 * sinCycles(3.0 * hz * t) + p5 * sinCycles(5.4 * hz * t);
        out[i] = static_cast<float>(attack * a * v * norm);
        a *= kA;
        shimmer *= kShimmer;
        p2 *= k2;
        p3 *= k3;
        p5 *= k5;
    }
    return out;
}

Mono pluck(double hz, double gate, double t60, double brightness, uint64_t seed) {
    // Karplus-Strong string: a noise-filled delay line, averaged and slightly damped on each
    // round trip; an all-pass supplies the fractional part of the period.
    double period = kRate / hz;
    // The two-point average adds half a sample of delay, hence the -0.5. A period of 100.3 samples
    // gives n = 99 and frac 0.8, and the all-pass coefficient c = 0.2 / 1.8, about 0.11.
    int n = std::max(2, static_cast<int>(std::floor(period - 0.5)));
    double frac = period - n - 0.5;
    // A fraction below 0.1 borrows one sample from the line, so frac ends between 1.0 and 1.1
    // rather than near 0. Period 100.55 gives n 99 and frac 1.05.
    if (frac < 0.1) {
        --n;
        frac += 1.0;
    }
    double c = (1.0 - frac) / (1.0 + frac);
    // A per-period gain chosen so that after t60 * hz periods, that is t60 seconds, the amplitude
    // has fallen to 0.001.
    double loss = std::pow(0.001, 1.0 / (t60 * hz));

    std::vector<double> line(n);
    Rng rng(seed);
    OnePole shape(800.0 + 9000.0 * brightness);
    // The line starts as lowpassed noise, and brightness moves the cutoff from 800 Hz at 0 to 9800
    // Hz at 1.
    for (int i = 0; i < n; ++i) line[i] = shape.lowpass(static_cast<float>(rng.bipolar()));
    double mean = 0;
    for (double v : line) mean += v;
    // Removing the mean keeps a constant offset out of the line, which the loop would otherwise
    // sustain.
    mean /= n;
    for (double& v : line) v -= mean;

    // The sound holds for the gate plus a 0.25 s release, but never past 1.2 * t60.
    double seconds = std::min(gate + 0.25, t60 * 1.2);
    Mono out(samples(seconds));
    double apIn = 0, apOut = 0;
    int idx = 0;
    Biquad body1, body2;
    body1.peak(220.0, 1.2, 4.0);
    body2.peak(560.0, 1.5, 3.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = line[idx];
        double next = line[(idx + 1) % n];
        // Each sample averages the current and next line values, applies the loss and passes the
        // result through the all-pass before writing it back. The line keeps n entries while the
        // loop delay equals the full period.
        double avg = loss * (0.5 * (x + next));
        double ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        line[idx] = ap;
        idx = (idx + 1) % n;
        // After the gate the level falls linearly to zero over 0.25 s, matching the extra length
        // above. The 0.8 ms fade-in removes the step at the first sample.
        double release = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / 0.25);
        double fadeIn = std::min(1.0, t / 0.0008);
        out[i] = body2.process(body1.process(static_cast<float>(x * release * fadeIn)));
    }
    return out;
}

Mono marimba(double hz, double velocity, uint64_t seed) {
    // Tuned bar: partials near 1 : 4 : 10, the upper ones dying quickly; a soft mallet knock.
    double tau = std::clamp(0.55 * std::sqrt(262.0 / hz), 0.12, 0.9);
    Mono out = modal({{hz, 1.0, tau},
                      {hz * 3.99, 0.28 * velocity, tau * 0.22},
                      {hz * 9.9, 0.10 * velocity, tau * 0.07}},
                     tau * 5.0);
    fadeEdges(out, 0.0, tau * 0.8);
    Mono knock = noiseLow(0.01, seed, 2500.0, [](double t) { return std::exp(-t / 0.002); });
    for (std::size_t i = 0; i < knock.size() && i < out.size(); ++i) out[i] += 0.12f * knock[i];
    // The first 40 samples ramp up from zero, so the knock and modes do not start with a jump.
    for (std::size_t i = 0; i < out.size() && i < 40; ++i) out[i] *= static_cast<float>(i / 40.0);
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono brass(double hz, double gate, double velocity) {
    double seconds = gate + 0.3;
    Mono out(samples(seconds));
    SawStack saws(0.0035);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The vibrato depth is 0 for the first 0.2 s, then ramps up over the next 0.2 s to +-0.3%
        // at 5.5 Hz.
        double vib = 1.0 + 0.003 * std::min(1.0, std::max(0.0, t - 0.2) / 0.2) * sinCycles(5.5 * t);
        double v = saws.next(hz * vib);
        double bright = adsr(t, 0.05, 0.25, 0.45, 0.2, gate);
        // Filter coefficients are recomputed only every 16 samples. The cutoff runs from 1.2 * hz
        // up to 8.2 * hz as brightness and velocity rise.
        if (i % 16 == 0) lp.lowpass(hz * (1.2 + 7.0 * bright * velocity), 0.9);
        double a = adsr(t, 0.025, 0.12, 0.8, 0.22, gate);
        out[i] = static_cast<float>(lp.process(static_cast<float>(v)) * a * velocity);
    }
    return out;
}

Mono epiano(double hz, double gate, double velocity) {
    // Two-operator FM (1 : 1) with a short bright tine at the attack.
    double seconds = std::min(gate, 2.5) + 0.4;
    Mono out(samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The modulation index starts at 0.6 + velocity and decays with a 0.5 s time constant, so
        // the tone softens as it rings.
        double index = (0.6 + 1.0 * velocity) * std::exp(-t / 0.5);
        double v = sinCycles(hz * t + index / kTwoPi * sinCycles(hz * t));
        // A tine at 14 times the pitch, fading with a 15 ms time constant.
        v += 0.12 * velocity * std::exp(-t / 0.015) * sinCycles(14.0 * hz * t);
        double a = expDecay(t, 0.002, 1.4);
        double release = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / 0.35);
        out[i] = static_cast<float>(v * a * release * velocity);
    }
    return out;
}

Mono lead(double hz, double gate, double velocity) {
    // A rounded pulse pluck with a bell an octave up for sparkle.
    double seconds = gate + 0.5;
    Mono out(samples(seconds));
    Phasor osc(hz);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = squareBlep(osc.tick(), osc.dt, 0.3);
        // The cutoff starts at 11 * hz and falls toward 2 * hz with a 90 ms time constant.
        if (i % 16 == 0) lp.lowpass(hz * (2.0 + 9.0 * std::exp(-t / 0.09)), 1.1);
        double a = expDecay(t, 0.004, 0.45) * (t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / 0.12));
        out[i] = static_cast<float>(lp.process(static_cast<float>(v)) * a * 0.5);
    }
    // An octave-up bell is added at 0.22 before velocity scales the whole buffer.
    Mono b = bell(hz * 2.0, 0.35, 0.5);
    for (std::size_t i = 0; i < b.size() && i < out.size(); ++i) out[i] += 0.22f * b[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono pad(double hz, double gate) {
    double seconds = gate + 0.8;
    Mono out(samples(seconds));
    SawStack saws(0.005);
    Biquad lp;
    // A fixed cutoff at five times the pitch, capped at 1400 Hz. pad takes no velocity, so parts
    // set its level by gain.
    lp.lowpass(std::min(1400.0, hz * 5.0), 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double a = adsr(t, 0.35, 0.3, 0.8, 0.7, gate);
        out[i] = static_cast<float>(lp.process(static_cast<float>(saws.next(hz))) * a);
    }
    return out;
}

Mono bass(double hz, double gate, double velocity) {
    double seconds = gate + 0.12;
    Mono out(samples(seconds));
    Phasor osc(hz);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double p = osc.tick();
        double saw = sawBlep(p, osc.dt);
        double sine = sinCycles(p);
        if (i % 16 == 0) lp.lowpass(hz * (1.5 + 4.0 * std::exp(-t / 0.06)), 0.8);
        // A sine body plus a saw through a closing lowpass, then tanh with 1.3 drive.
        double v = 0.8 * sine + 0.45 * lp.process(static_cast<float>(saw));
        double a = adsr(t, 0.004, 0.18, 0.7, 0.08, gate);
        out[i] = static_cast<float>(softClip(1.3 * v) * a * velocity);
    }
    return out;
}

Mono flute(double hz, double gate, double velocity, uint64_t seed) {
    double seconds = gate + 0.35;
    Mono out(samples(seconds));
    Rng rng(seed);
    Biquad breath;
    breath.bandpass(hz * 2.0, 1.5);
    Biquad chiff;
    chiff.bandpass(hz * 4.0, 2.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato starts after 0.18 s and reaches 0.5% depth 0.3 s later.
        double vibDepth = 0.005 * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
        double f = hz * (1.0 + vibDepth * sinCycles(5.0 * t));
        double v = sinCycles(phase) + 0.16 * sinCycles(2 * phase) + 0.05 * sinCycles(3 * phase);
        phase += f / kRate;
        double a = adsr(t, 0.07, 0.12, 0.85, 0.3, gate);
        // One noise sample feeds both filters. The breath at twice the pitch follows the note's
        // envelope, and the chiff at four times the pitch fades with a 30 ms constant.
        double noise = rng.bipolar();
        double air = 0.45 * breath.process(static_cast<float>(noise)) * a;
        double puff = 0.6 * chiff.process(static_cast<float>(noise)) * std::exp(-t / 0.03);
        out[i] = static_cast<float>((v * a + air + puff) * velocity * 0.8);
    }
    return out;
}

Mono kick(double velocity, uint64_t seed) {
    Mono out(samples(0.45));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch sweeps from 163 Hz at the strike down toward 48 Hz with a 30 ms constant.
        double f = 48.0 + 115.0 * std::exp(-t / 0.03);
        double v = sinCycles(phase) * expDecay(t, 0.001, 0.18);
        phase += f / kRate;
        out[i] = static_cast<float>(softClip(1.6 * v));
    }
    Mono click = noiseHigh(0.006, seed, 2500.0, [](double t) { return std::exp(-t / 0.0012); });
    for (std::size_t i = 0; i < click.size(); ++i) out[i] += 0.35f * click[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono snare(double velocity, uint64_t seed) {
    // Body and rattle are both 0.3 s long, so the loop below indexes them in step.
    Mono out = modal({{185.0, 0.55, 0.045}, {330.0, 0.3, 0.03}}, 0.3, 0.2, 0.008);
    Mono rattle = noiseBand(0.3, seed, [](double) { return 4200.0; }, 0.7,
                            [](double t) { return expDecay(t, 0.001, 0.07); });
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 1.6f * rattle[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono clap(double velocity, uint64_t seed) {
    auto env = [](double t) {
        double e = 0;
        // Three 5 ms bursts 11 ms apart, then a longer 0.8-level tail from 30 ms.
        for (double at : {0.0, 0.011, 0.022}) e += t >= at ? std::exp(-(t - at) / 0.005) : 0.0;
        return e + (t >= 0.03 ? 0.8 * std::exp(-(t - 0.03) / 0.09) : 0.0);
    };
    Mono out = noiseBand(0.35, seed, [](double) { return 1300.0; }, 1.1, env);
    for (float& v : out) v = static_cast<float>(v * velocity * 1.5);
    return out;
}

Mono hat(double velocity, bool open, uint64_t seed) {
    // Open hats decay with tau 0.22 s and closed ones with 0.028 s. The buffer lasts 6 tau either
    // way.
    double tau = open ? 0.22 : 0.028;
    Mono out(samples(tau * 6.0));
    Rng rng(seed);
    Biquad hp, hp2;
    hp.highpass(7000.0, 0.8);
    hp2.highpass(6000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0.6 * metallic(t) + 0.5 * rng.bipolar();
        out[i] = static_cast<float>(hp2.process(hp.process(static_cast<float>(v))) * expDecay(t, 0.0006, tau) * velocity);
    }
    return out;
}

Mono shaker(double velocity, uint64_t seed) {
    Mono out = noiseBand(0.12, seed, [](double) { return 6500.0; }, 1.3,
                         [](double t) { return hump(t, 0.012, 0.07); });
    for (float& v : out) v = static_cast<float>(v * velocity * 1.3);
    return out;
}

Mono tom(double hz, double velocity, uint64_t seed) {
    // A log drum / tom: the head's mode bends down after the strike, a wooden overtone rings briefly.
    Mono out = modal({{hz, 1.0, 0.22}, {hz * 2.3, 0.25, 0.05}}, 0.9, 0.35, 0.025);
    // The body is 0.9 s long and the stick noise 0.02 s, so the mix loop stays inside both.
    Mono stick = noiseLow(0.02, seed, 1800.0, [](double t) { return std::exp(-t / 0.004); });
    for (std::size_t i = 0; i < stick.size(); ++i) out[i] += 0.25f * stick[i];
    for (float& v : out) v = static_cast<float>(softClip(1.2 * v) * velocity);
    return out;
}

Mono conga(double hz, bool slap, double velocity, uint64_t seed) {
    // A slap shortens the fundamental's decay from 0.17 to 0.05 s and makes the skin noise louder
    // and longer.
    Mono out = modal({{hz, 1.0, slap ? 0.05 : 0.17}, {hz * 1.52, 0.35, 0.04}}, 0.6, 0.1, 0.01);
    Mono skin = noiseBand(0.06, seed, [](double) { return 2200.0; }, 0.9,
                          [slap](double t) { return std::exp(-t / (slap ? 0.012 : 0.004)); });
    for (std::size_t i = 0; i < skin.size(); ++i) out[i] += (slap ? 1.6f : 0.5f) * skin[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono woodblock(double hz, double velocity) {
    Mono out = modal({{hz, 1.0, 0.045}, {hz * 2.71, 0.35, 0.02}, {hz * 4.9, 0.12, 0.01}}, 0.3);
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono crash(double velocity, double seconds, uint64_t seed) {
    Mono out(samples(seconds));
    Rng rng(seed);
    Biquad hp, bp;
    hp.highpass(3500.0, 0.7);
    bp.peak(8000.0, 0.8, 6.0);
    // The decay time constant is a fifth of the requested length, so the envelope reaches about
    // e^-5 by the end.
    double tau = seconds / 5.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0.55 * metallic(t * 1.37) + 0.7 * rng.bipolar();
        double e = expDecay(t, 0.002, tau) * (0.8 + 0.2 * std::exp(-t / 0.05));
        out[i] = static_cast<float>(bp.process(hp.process(static_cast<float>(v))) * e * velocity);
    }
    fadeEdges(out, 0.0, 0.05);
    return out;
}

Mono frameDrum(bool low, double velocity, uint64_t seed) {
    // low picks a 72 Hz body with a downward pitch bend and soft clipping. Otherwise the drum is a
    // short high body under bandpassed noise.
    if (low) {
        Mono out = modal({{72.0, 1.0, 0.32}, {72.0 * 1.59, 0.3, 0.12}}, 1.2, 0.45, 0.03);
        Mono skin = noiseLow(0.12, seed, 900.0, [](double t) { return std::exp(-t / 0.025); });
        for (std::size_t i = 0; i < skin.size(); ++i) out[i] += 0.3f * skin[i];
        for (float& v : out) v = static_cast<float>(softClip(1.3 * v) * velocity);
        return out;
    }
    Mono out = modal({{380.0, 0.5, 0.03}, {610.0, 0.25, 0.02}}, 0.3);
    Mono slap = noiseBand(0.12, seed, [](double) { return 2600.0; }, 1.0,
                          [](double t) { return expDecay(t, 0.0005, 0.022); });
    for (std::size_t i = 0; i < slap.size(); ++i) out[i] += 1.4f * slap[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

Mono taiko(double velocity, uint64_t seed) {
    // Three low modes with a strong pitch drop, a noise thump, and tanh with 1.5 drive.
    Mono out = modal({{58.0, 1.0, 0.45}, {58.0 * 1.6, 0.4, 0.18}, {58.0 * 2.3, 0.2, 0.08}}, 1.8, 0.6, 0.04);
    Mono hit = noiseLow(0.2, seed, 700.0, [](double t) { return expDecay(t, 0.001, 0.04); });
    for (std::size_t i = 0; i < hit.size(); ++i) out[i] += 0.5f * hit[i];
    for (float& v : out) v = static_cast<float>(softClip(1.5 * v) * velocity);
    return out;
}

Mono timpani(double hz, double velocity, uint64_t seed) {
    // Four modes near 1, 1.5, 2 and 2.44 times the pitch with a small pitch drop, plus a soft
    // mallet noise.
    Mono out = modal({{hz, 1.0, 0.7}, {hz * 1.5, 0.45, 0.45}, {hz * 1.98, 0.25, 0.3}, {hz * 2.44, 0.1, 0.2}},
                     2.5, 0.05, 0.03);
    Mono mallet = noiseLow(0.05, seed, 1200.0, [](double t) { return std::exp(-t / 0.006); });
    for (std::size_t i = 0; i < mallet.size(); ++i) out[i] += 0.3f * mallet[i];
    for (float& v : out) v = static_cast<float>(v * velocity);
    return out;
}

} // namespace sg::voice
