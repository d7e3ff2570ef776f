/*
 * Builds three looping songs and lists them by name. Each builder makes a Song with a fixed beat
 * length and beat count, then adds parts whose lambdas adapt the voice functions to Song::Voice.
 * It writes notes bar by bar with phrase, note and pattern, and renders with a Mix. tracks()
 * returns the three builders in a static vector filled on the first call.
 */
#include "Catalogue.h"
#include "Song.h"
#include "Voices.h"

#include <array>
#include <string>

// The three looping tracks: the menu theme, the jungle challenge and the ancient challenge.

namespace sg::voice {

namespace {

// Adapts a voice taking hz, gate and velocity by dropping the seed. seeded does the reverse for
// unpitched voices that take only velocity and seed.
Song::Voice pitched(Mono (*fn)(double, double, double)) {
    return [fn](double hz, double gate, double vel, uint64_t) { return fn(hz, gate, vel); };
}

Song::Voice seeded(Mono (*fn)(double, uint64_t)) {
    return [fn](double, double, double vel, uint64_t seed) { return fn(vel, seed); };
}

// --- Menu theme: bright and bouncy, C major, 112 beats per minute --------------------------------

Stereo music3() {
    // 23625 samples per beat times 64 beats gives a loop of 1,512,000 samples.
    Song song(23625, 64); // 112 bpm, 16 bars
    // Part fields in order are voice, gain, pan, reverb send and echo send, then an optional
    // panSpread, as the hat and shaker parts use.
    int lead = song.addPart({pitched(voice::lead), 0.45, 0.12, 0.3, 0.22});
    int keys = song.addPart({pitched(epiano), 0.15, -0.25, 0.3, 0.0});
    int padPart = song.addPart({[](double hz, double gate, double, uint64_t) { return pad(hz, gate); }, 0.07, 0.0, 0.5, 0.0});
    int bassPart = song.addPart({pitched(bass), 0.5, 0.0, 0.0, 0.0});
    int kickPart = song.addPart({seeded(kick), 0.62, 0.0, 0.0, 0.0});
    int clapPart = song.addPart({seeded(clap), 0.5, 0.05, 0.25, 0.0});
    int hatPart = song.addPart({[](double, double, double v, uint64_t s) { return hat(v, false, s); }, 0.4, 0.3, 0.0, 0.0, 0.08});
    int openHat = song.addPart({[](double, double, double v, uint64_t s) { return hat(v, true, s); }, 0.3, 0.3, 0.1, 0.0});
    int shakerPart = song.addPart({seeded(shaker), 0.25, -0.35, 0.0, 0.0, 0.1});
    int snarePart = song.addPart({seeded(snare), 0.35, 0.0, 0.2, 0.0});

    // Chords by bar: C G Am F | C G F G | Am F C G | F C Dm G.
    const std::array<const char*, 16> chords = {"C4+E4+G4", "B3+D4+G4", "C4+E4+A4", "C4+F4+A4",
                                                "C4+E4+G4", "B3+D4+G4", "C4+F4+A4", "B3+D4+G4",
                                                "C4+E4+A4", "C4+F4+A4", "C4+E4+G4", "B3+D4+G4",
                                                "C4+F4+A4", "C4+E4+G4", "D4+F4+A4", "B3+D4+G4"};
    // Bass roots by bar, parallel to chords. By parseNote's numbering, 36 is C2 and 43 is G2.
    const std::array<int, 16> roots = {36, 43, 45, 41, 36, 43, 41, 43, 45, 41, 36, 43, 41, 36, 38, 43};

    // Each line of the string adds up to four beats, so the sixteen lines span exactly the 64-beat
    // loop, and the final rest leads back to the start.
    const char* melody =
        "E5/.5 G5/.5 C6/1 B5/.5 G5/.5 E5/1 "
        "D5/.5 G5/.5 B5/1 A5/.5 G5/.5 D5/1 "
        "E5/.5 A5/.5 C6/.75 B5/.25 A5/1 E5/1 "
        "F5/.5 E5/.5 D5/.5 C5/.5 D5/2 "
        "E5/.5 G5/.5 C6/1 D6/.5 C6/.5 G5/1 "
        "B5/.5 A5/.5 G5/.5 D5/.5 G5/2 "
        "A5/.5 G5/.5 F5/.5 A5/.5 C6/1 A5/1 "
        "G5/1.5 F5/.5 D5/1 B4/1 "
        "C5/.5 E5/.5 A5/.5 E5/.5 C6/1 B5/1 "
        "A5/.5 F5/.5 C5/.5 F5/.5 A5/1 G5/1 "
        "E5/.5 G5/.5 C6/.5 G5/.5 E6/1 D6/1 "
        "D6/.5 B5/.5 G5/.5 B5/.5 D6/2 "
        "C6/.5 A5/.5 F5/.5 A5/.5 C6/1 A5/1 "
        "G5/.5 E5/.5 C5/.5 E5/.5 G5/2 "
        "F5/.5 A5/.5 D6/1 C6/.5 A5/.5 F5/1 "
        "D5/.5 G5/.5 B5/.5 D6/.5 B5/1 r/1";
    song.phrase(lead, 0, melody, 0.9);

    for (int bar = 0; bar < 16; ++bar) {
        double b = bar * 4.0;
        // The chord string is reused with three lengths, 1.5 + 1.5 + 1 = 4 beats. '@' factors
        // multiply the phrase velocity, so the second stab plays at 0.8 * 0.8 = 0.64.
        std::string c = chords[bar];
        // Keys in a 3-3-2 rhythm, pad holding the chord an octave down.
        song.phrase(keys, b, c + "/1.5 " + c + "/1.5@0.8 " + c + "/1@0.85", 0.8);
        song.phrase(padPart, b, c + "/4", 1.0, -12);
        // The bass plays the root, its fifth (r + 7) and its octave (r + 12) at fixed offsets. In
        // bar 0 these are MIDI 36, 43 and 48.
        int r = roots[bar];
        song.note(bassPart, b + 0.0, 0.6, r, 1.0);
        song.note(bassPart, b + 0.75, 0.25, r, 0.7);
        song.note(bassPart, b + 1.5, 0.4, r, 0.85);
        song.note(bassPart, b + 2.0, 0.6, r + 7, 0.9);
        song.note(bassPart, b + 2.75, 0.25, r, 0.7);
        song.note(bassPart, b + 3.5, 0.4, r + 12, 0.8);

        // With 0.5-beat steps the kick lands on beats 0 and 2. Bars 3, 7, 11 and 15 add one on
        // beat 3.
        song.pattern(kickPart, b, bar % 4 == 3 ? "x...x.x." : "x...x...", 0.5);
        song.pattern(clapPart, b, "..x...x.", 0.5);
        // Soft 'o' steps at velocity 0.8 come out at 0.55 * 0.8 = 0.44, and full 'x' steps at 0.8.
        song.pattern(hatPart, b, "oxoxoxox", 0.5, 0.8);
        // Sixteen quarter-beat steps give a ghost hit on every second sixteenth, at 0.3 velocity.
        song.pattern(shakerPart, b, ".g.g.g.g.g.g.g.g", 0.25);
        if (bar >= 8 && bar < 12) song.pattern(openHat, b, ".......x", 0.5, 0.7);
    }
    // A little snare run into the loop point.
    song.pattern(snarePart, 60 + 2.0, "gggoooxx", 0.25, 0.8);

    // Fields not named keep the Mix defaults, so reverbDamp is 0.5 and peak is 0.89 here.
    return song.render({.reverbRoom = 0.55, .reverbReturn = 0.3, .echoBeats = 0.75, .echoFeedback = 0.3, .echoReturn = 0.35});
}

// --- Jungle: marimba, log drums and shakers, A minor pentatonic, 120 beats per minute ----------

Stereo jungle() {
    Song song(22050, 64); // 120 bpm, 16 bars
    // Both marimba parts share this lambda, which ignores the gate, since marimba's length comes
    // from its pitch alone.
    auto marimbaVoice = [](double hz, double, double vel, uint64_t seed) { return marimba(hz, vel, seed); };
    int mel = song.addPart({marimbaVoice, 0.55, 0.15, 0.3, 0.15});
    int ost = song.addPart({marimbaVoice, 0.2, -0.3, 0.25, 0.0});
    int fl = song.addPart({[](double hz, double gate, double vel, uint64_t seed) { return flute(hz, gate, vel, seed); },
                           0.42, 0.2, 0.45, 0.2});
    int bassPart = song.addPart({pitched(bass), 0.5, 0.0, 0.0, 0.0});
    int kickPart = song.addPart({seeded(kick), 0.4, 0.0, 0.0, 0.0});
    int lowTom = song.addPart({[](double, double, double v, uint64_t s) { return tom(105, v, s); }, 0.4, -0.15, 0.15, 0.0});
    int midTom = song.addPart({[](double, double, double v, uint64_t s) { return tom(160, v, s); }, 0.38, 0.25, 0.15, 0.0});
    int congaOpen = song.addPart({[](double, double, double v, uint64_t s) { return conga(330, false, v, s); }, 0.45, 0.4, 0.1, 0.0});
    int congaSlap = song.addPart({[](double, double, double v, uint64_t s) { return conga(350, true, v, s); }, 0.26, 0.4, 0.1, 0.0});
    int shakerPart = song.addPart({seeded(shaker), 0.16, -0.4, 0.05, 0.0, 0.1});
    int clave = song.addPart({[](double, double, double v, uint64_t) { return woodblock(2300, v); }, 0.14, 0.3, 0.2, 0.0});

    // Bars: Am G F G Am G F Em, twice.
    const std::array<std::array<int, 4>, 4> tones = {{{57, 64, 69, 72},   // Am
                                                      {55, 62, 67, 71},   // G
                                                      {53, 60, 65, 69},   // F
                                                      {52, 59, 64, 67}}}; // Em
    // Maps bar % 8 to a row of tones, so bars 0-7 and 8-15 share one progression.
    const std::array<int, 8> chordOf = {0, 1, 2, 1, 0, 1, 2, 3};

    const char* melodyA =
        "A4/.5 C5/.5 E5/.5 A5/.5 G5/.75 E5/.25 D5/.5 E5/.5 "
        "D5/.5 G5/.5 D5/.5 B4/.5 D5/1 r/1 "
        "C5/.5 F5/.5 A5/.5 G5/.5 F5/.5 E5/.5 C5/1 "
        "D5/.75 E5/.25 G5/.5 E5/.5 D5/1 B4/1 "
        "E5/.5 A5/.5 C6/.5 A5/.5 G5/.5 A5/.5 E5/1 "
        "D5/.5 G5/.5 B5/.5 G5/.5 A5/.5 G5/.5 D5/1 "
        "C5/.5 A4/.5 C5/.5 F5/.5 E5/.5 D5/.5 C5/.5 D5/.5 "
        "E5/1.5 G5/.5 E5/1 B4/1";
    const char* melodyB =
        "A5/1.5 G5/.5 E5/1 C5/1 "
        "D5/1.5 E5/.5 G5/2 "
        "A5/1 C6/1 A5/.5 G5/.5 F5/1 "
        "G5/2.5 E5/.5 D5/1 "
        "E5/1 A5/1 C6/1.5 B5/.5 "
        "A5/1 G5/1 D5/2 "
        "C5/.5 D5/.5 F5/1 A5/1 G5/1 "
        "E5/3 r/1";
    // melodyA spans 32 beats and plays at full level in the first half. From beat 32 it repeats an
    // octave lower at 0.55 under the flute's melodyB, which also spans 32 beats and so ends on the
    // loop point.
    song.phrase(mel, 0, melodyA, 0.9);
    song.phrase(mel, 32, melodyA, 0.55, -12);
    song.phrase(fl, 32, melodyB, 0.9);

    for (int bar = 0; bar < 16; ++bar) {
        double b = bar * 4.0;
        // For Am the ostinato is 57, 64, 69, 64, 84, 64, 69, 64, with the fifth slot taking t[3]
        // up an octave.
        const auto& t = tones[chordOf[bar % 8]];
        // Marimba ostinato: root, fifth, octave, fifth, tenth, fifth, octave, fifth.
        const int notes[8] = {t[0], t[1], t[2], t[1], t[3] + 12, t[1], t[2], t[1]};
        const double vel[8] = {1.0, 0.5, 0.8, 0.5, 0.9, 0.5, 0.75, 0.55};
        for (int k = 0; k < 8; ++k) song.note(ost, b + 0.5 * k, 0.5, notes[k], vel[k]);

        // Two octaves under the chord's first tone: Am gives 57 - 24 = 33.
        int r = t[0] - 24;
        song.note(bassPart, b, 0.5, r, 1.0);
        song.note(bassPart, b + 1.5, 0.5, r, 0.8);
        song.note(bassPart, b + 2.0, 0.5, r + 12, 0.7);
        song.note(bassPart, b + 3.0, 0.5, r + 7, 0.85);
        song.note(bassPart, b + 3.5, 0.5, r, 0.75);

        song.pattern(kickPart, b, "x.......x.......", 0.25, 0.8);
        song.pattern(lowTom, b, "x.....o...x.....", 0.25);
        // Every fourth bar swaps the tail of the mid-tom line for a fill.
        if (bar % 4 == 3)
            song.pattern(midTom, b, "...o........xoxx", 0.25, 0.9);
        else
            song.pattern(midTom, b, "...o........o.g.", 0.25, 0.9);
        song.pattern(congaOpen, b, "......o.......oo", 0.25);
        song.pattern(congaSlap, b, "....x.......x...", 0.25);
        song.pattern(shakerPart, b, "xgogxgogxgogxgog", 0.25);
        // Son clave, three then two, over two bars.
        song.pattern(clave, b, bar % 2 == 0 ? "x..x..x." : "..x.x...", 0.5);
    }

    // Damping keeps its default of 0.5 and the peak its default of 0.89.
    return song.render({.reverbRoom = 0.6, .reverbReturn = 0.28, .echoBeats = 0.75, .echoFeedback = 0.3, .echoReturn = 0.25});
}

// --- Ancient: plucked strings, bamboo flute, frame drums; D minor pentatonic, 84 bpm -----------

Stereo ancient() {
    // 31500 samples per beat over 48 beats gives a loop of 1,512,000 samples.
    Song song(31500, 48); // 84 bpm, 12 bars
    // Velocity raises the string's brightness from 0.35 at velocity 0 to 0.75 at 1, and then
    // scales the level, so soft notes are both quieter and darker.
    auto stringVoice = [](double hz, double gate, double vel, uint64_t seed) {
        Mono m = pluck(hz, gate, 2.4, 0.35 + 0.4 * vel, seed);
        for (float& v : m) v = static_cast<float>(v * vel);
        return m;
    };
    auto bassString = [](double hz, double gate, double vel, uint64_t seed) {
        Mono m = pluck(hz, gate, 3.0, 0.2, seed);
        for (float& v : m) v = static_cast<float>(v * vel);
        return m;
    };
    int arp = song.addPart({stringVoice, 0.5, -0.3, 0.4, 0.0});
    int high = song.addPart({stringVoice, 0.7, 0.25, 0.45, 0.25});
    int fl = song.addPart({[](double hz, double gate, double vel, uint64_t seed) { return flute(hz, gate, vel, seed); },
                           0.3, 0.15, 0.55, 0.2});
    int low = song.addPart({bassString, 0.6, 0.0, 0.2, 0.0});
    int drone = song.addPart({[](double hz, double gate, double, uint64_t) { return pad(hz, gate); }, 0.07, 0.0, 0.6, 0.0});
    int doum = song.addPart({[](double, double, double v, uint64_t s) { return frameDrum(true, v, s); }, 0.25, -0.1, 0.25, 0.0});
    int tek = song.addPart({[](double, double, double v, uint64_t s) { return frameDrum(false, v, s); }, 0.35, 0.25, 0.3, 0.0});
    int zill = song.addPart({[](double, double, double v, uint64_t) { return bell(2637.0, 0.6, 0.5 * v); }, 0.07, 0.4, 0.6, 0.0});

    // Roots by bar: D D C C F F G A D C F A; the last bar leans back into D.
    const std::array<int, 12> roots = {62, 62, 60, 60, 53, 53, 55, 57, 62, 60, 53, 57};
    // Pentatonic arpeggios (8ths) above each root.
    auto arpeggio = [](int root) -> std::array<int, 8> {
        // Only the five roots in the table occur, and 57 falls to the default branch.
        switch (root) {
            case 62: return {62, 69, 74, 77, 79, 77, 74, 69};
            case 60: return {60, 67, 72, 74, 77, 74, 72, 67};
            case 53: return {53, 60, 65, 69, 72, 69, 65, 60};
            case 55: return {55, 62, 67, 69, 72, 69, 67, 62};
            default: return {57, 62, 67, 69, 72, 69, 67, 62};
        }
    };

    // This phrase covers beats 0-16. The flute enters at 16 and the softer string answer at 32,
    // and both run to 48, the loop end.
    song.phrase(high, 0,
                "r/2 A5/.5 C6/.5 D6/1 "
                "C6/.5 A5/.5 G5/1 F5/1 r/1 "
                "G5/.5 A5/.5 C6/1 D6/.5 C6/.5 A5/1 "
                "G5/2 r/2",
                0.9);
    song.phrase(fl, 16,
                "A5/1.5 G5/.5 F5/1 D5/1 "
                "F5/1 G5/1 A5/2 "
                "C6/1.5 A5/.5 G5/1 F5/1 "
                "G5/.5 F5/.5 G5/1 A5/2 "
                "D6/1.5 C6/.5 A5/1 G5/1 "
                "A5/1 G5/.5 F5/.5 G5/2 "
                "F5/1 A5/1 C6/1 D6/.5 C6/.5 "
                "A5/3 r/1",
                0.85);
    // Echoes of the flute's phrases on the strings, an octave down and softer.
    song.phrase(high, 32, "r/2 A4/.5 G4/.5 F4/1 r/2 A4/1 C5/1 r/4 r/2 D5/1 C5/1", 0.5);

    for (int bar = 0; bar < 12; ++bar) {
        double b = bar * 4.0;
        auto notes = arpeggio(roots[bar]);
        // Arpeggio velocities are 1.0 on the downbeat, 0.8 on the other even eighths and 0.6 on
        // the odd ones.
        for (int k = 0; k < 8; ++k) song.note(arp, b + 0.5 * k, 0.5, notes[k], k == 0 ? 1.0 : (k % 2 ? 0.6 : 0.8));
        // Two octaves under the root for two beats, then the fifth above that at beat 2.5.
        song.note(low, b, 2.0, roots[bar] - 24, 1.0);
        song.note(low, b + 2.5, 1.0, roots[bar] - 24 + 7, 0.7);

        // Every fourth bar the low drum adds a run of eighths in the second half.
        song.pattern(doum, b, bar % 4 == 3 ? "x.......x.x.x.x." : "x.........x.....", 0.25);
        song.pattern(tek, b, "......x.....x..g", 0.25);
        // The bell strikes on bars 0, 4 and 8.
        if (bar % 4 == 0) song.hit(zill, b, 1.0);
    }
    // Drone on D and A, each note overlapping the next so it never dips.
    for (int k = 0; k < 3; ++k) {
        // Notes start at 0, 16 and 32 and last 16.5 beats. The last one's sound runs past beat 48
        // and wraps into the loop start, where the first notes begin. 50 and 57 are D3 and A3 by
        // parseNote's numbering.
        song.note(drone, 16.0 * k, 16.5, 50, 1.0);
        song.note(drone, 16.0 * k, 16.5, 57, 1.0);
    }

    return song.render({.reverbRoom = 0.85, .reverbDamp = 0.35, .reverbReturn = 0.4, .echoBeats = 1.0, .echoFeedback = 0.35, .echoReturn = 0.25});
}

} // namespace

} // namespace sg::voice

namespace sg {

// The list is built once on the first call and returned by reference. Each entry pairs a name with
// the function that renders the track.
const std::vector<TrackEntry>& tracks() {
    using namespace voice;
    static const std::vector<TrackEntry> list = {
        {"Music3", music3},
        {"Jungle", jungle},
        {"Ancient", ancient},
    };
    return list;
}

} // namespace sg
