/*
 * Collects note events for a looping song and renders them into one stereo buffer. Parts are added
 * first, and their indexes are passed to note, hit, phrase and pattern, which all end in note.
 * note turns beats into a sample offset wrapped into the loop and appends an Event. render asks
 * each event's voice for a mono sound and mixes it, with wraparound, into dry, reverb and echo
 * buses. It then runs both effects in their steady state and sums, centres, soft-clips and
 * normalizes the result.
 */
#include "Song.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sg {

// Reads a letter A to G, an optional single '#' or 'b', then an integer octave that must fill the
// rest of the string. Lower-case letters, a missing octave or trailing characters give -1.
int parseNote(const std::string& name) {
    if (name.empty()) return -1;
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++semi;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        if (used != name.size() - i) return -1;
    } catch (const std::exception&) {
        return -1;
    }
    // Octave 4 starts at 60, so 'C4' is 60, 'F#3' is 12 * 4 + 5 + 1 = 54 and 'Cb4' is 59.
    return 12 * (octave + 1) + semi;
}

Song::Song(int beatSamples, int beats) : beatSamples_(beatSamples), beats_(beats) {}

int Song::addPart(Part part) {
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
}

void Song::note(int part, double beat, double lengthBeats, double midi, double velocity) {
    // The start is rounded to a whole sample and taken modulo the loop, so beat 64 of a 64-beat
    // song starts at sample 0. A midi of 0 or less gives hz 0, and the gate is the length in
    // seconds.
    auto start = static_cast<std::size_t>(std::llround(beat * beatSamples_)) % loopSamples();
    events_.push_back({part, start, midi > 0 ? midiHz(midi) : 0.0, lengthBeats * beatSeconds(), velocity});
}

// Hits always last a quarter beat and pass midi 0, so the voice receives hz 0.
void Song::hit(int part, double beat, double velocity) { note(part, beat, 0.25, 0, velocity); }

double Song::phrase(int part, double startBeat, const std::string& text, double velocity, int transpose) {
    std::istringstream in(text);
    std::string token;
    double beat = startBeat;
    while (in >> token) {
        double vel = velocity;
        if (auto at = token.find('@'); at != std::string::npos) {
            vel *= std::stod(token.substr(at + 1));
            token.resize(at);
        }
        auto slash = token.find('/');
        if (slash == std::string::npos) throw std::runtime_error("note without length: " + token);
        double length = std::stod(token.substr(slash + 1));
        std::string names = token.substr(0, slash);
        if (names != "r") {
            std::size_t from = 0;
            // Splits on '+'. An empty piece, as in 'C4++E4' or a trailing '+', reaches parseNote
            // as an empty string and throws.
            while (from <= names.size()) {
                std::size_t plus = names.find('+', from);
                std::string one = names.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                int midi = parseNote(one);
                if (midi < 0) throw std::runtime_error("bad note: " + one);
                note(part, beat, length, midi + transpose, vel);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        beat += length;
    }
    return beat;
}

void Song::pattern(int part, double startBeat, const std::string& steps, double stepBeats, double velocity) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Step i lands at startBeat + i * stepBeats: 'x.o.' with stepBeats 0.5 hits at beat 0 at
        // full velocity and at beat 1 at 0.55 of it.
        double v = steps[i] == 'x' ? 1.0 : steps[i] == 'o' ? 0.55 : steps[i] == 'g' ? 0.3 : 0.0;
        if (v > 0) hit(part, startBeat + i * stepBeats, v * velocity);
    }
}

namespace {

// Adds src into a loop of dst.size() samples starting at `at`, wrapping around the end.
void mixWrapped(Stereo& dst, const Mono& src, std::size_t at, double gain, double pan) {
    // pan -1..1 becomes an angle from 0 to half of kPi. Its cosine and sine form an equal-power
    // pair, scaled by sqrt(2) so a centred sound keeps unity gain on each side.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
    double gl = std::cos(angle) * gain * std::sqrt(2.0), gr = std::sin(angle) * gain * std::sqrt(2.0);
    std::size_t n = dst.size();
    // A sound longer than the loop is cut to one loop length, so it never wraps onto itself.
    std::size_t len = std::min(src.size(), n);
    for (std::size_t i = 0; i < len; ++i) {
        std::size_t j = (at + i) % n;
        dst.l[j] += static_cast<float>(src[i] * gl);
        dst.r[j] += static_cast<float>(src[i] * gr);
    }
}

// Runs a stateful stereo effect over two periods of a looping input and keeps the second, which
// is the effect's steady state: its end flows into its start.
template <typename Step>
Stereo steadyState(const Stereo& in, Step step) {
    std::size_t n = in.size();
    Stereo out(n);
    // The step's captured state carries over from the first pass into the second, which is why
    // only the second pass is kept.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            float l, r;
            step(in.l[i], in.r[i], l, r);
            if (pass == 1) {
                out.l[i] = l;
                out.r[i] = r;
            }
        }
    }
    return out;
}

void removeDc(Mono& m) {
    double mean = 0;
    for (float v : m) mean += v;
    mean /= static_cast<double>(m.size());
    for (float& v : m) v = static_cast<float>(v - mean);
}

} // namespace

Stereo Song::render(const Mix& mix) const {
    std::size_t n = loopSamples();
    Stereo dry(n), reverbSend(n), echoSend(n);
    for (const Event& e : events_) {
        const Part& part = parts_[e.part];
        // The seed depends only on part, start and pitch, so the same events get the same seeds.
        // The pan offset uses a second generator derived from that seed.
        uint64_t seed = seedOf(static_cast<uint64_t>(e.part), e.start, static_cast<uint64_t>(e.hz * 100));
        Mono sound = part.voice(e.hz, e.gate, e.velocity, seed);
        double pan = part.pan;
        if (part.panSpread > 0) pan += part.panSpread * Rng(seed ^ 0xA5A5).bipolar();
        mixWrapped(dry, sound, e.start, part.gain, pan);
        if (part.reverb > 0) mixWrapped(reverbSend, sound, e.start, part.gain * part.reverb, pan);
        if (part.echo > 0) mixWrapped(echoSend, sound, e.start, part.gain * part.echo, pan);
    }

    Reverb reverb(mix.reverbRoom, mix.reverbDamp);
    Stereo wet = steadyState(reverbSend, [&](float l, float r, float& ol, float& orr) { reverb.process(l, r, ol, orr); });

    // Ping-pong echo with a darkening feedback path.
    std::size_t d = static_cast<std::size_t>(std::llround(mix.echoBeats * beatSamples_));
    // The delay is a whole number of samples: 0.75 beats at 23625 samples per beat is
    // llround(17718.75) = 17719.
    std::vector<float> bufL(d, 0.0f), bufR(d, 0.0f);
    std::size_t pos = 0;
    OnePole darkL(3500.0), darkR(3500.0);
    Stereo echo = steadyState(echoSend, [&](float l, float r, float& ol, float& orr) {
        // Outputs are read before the buffers are written. The left line takes the mono input plus
        // the right output times echoFeedback, and the right line takes the left output. Each
        // repeat therefore alternates sides and passes through one more lowpass.
        ol = bufL[pos];
        orr = bufR[pos];
        bufL[pos] = darkL.lowpass(static_cast<float>(0.5 * (l + r) + mix.echoFeedback * orr));
        bufR[pos] = darkR.lowpass(ol);
        pos = (pos + 1) % d;
    });

    Stereo out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.l[i] = static_cast<float>(dry.l[i] + mix.reverbReturn * wet.l[i] + mix.echoReturn * echo.l[i]);
        out.r[i] = static_cast<float>(dry.r[i] + mix.reverbReturn * wet.r[i] + mix.echoReturn * echo.r[i]);
    }
    removeDc(out.l);
    removeDc(out.r);
    // Gentle limiting: peaks are rounded off by a soft clip, then the level is set.
    normalize(out, 1.0);
    // tanh(drive * v) / tanh(drive) keeps +-1 at +-1 and lifts smaller values: 0.5 becomes about
    // 0.664 / 0.922 = 0.72.
    constexpr double drive = 1.6;
    for (auto* ch : {&out.l, &out.r})
        for (float& v : *ch) v = static_cast<float>(std::tanh(drive * v) / std::tanh(drive));
    normalize(out, mix.peak);
    return out;
}

} // namespace sg
