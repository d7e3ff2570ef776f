#pragma once
#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

// A looping piece of music: parts (an instrument with its level, pan and effect sends) play
// notes placed in beats. The song renders exactly `beats` beats; every sound that rings past the
// end wraps around to the start, and the reverb and echo are taken in their steady state, so the
// rendered buffer loops without a seam.

namespace sg {

class Song {
public:
    // hz (0 for unpitched hits), gate in seconds, velocity 0..1, a seed of its own.
    using Voice = std::function<Mono(double hz, double gate, double velocity, uint64_t seed)>;

    struct Part {
        Voice voice;
        double gain = 1.0;
        double pan = 0.0;         // -1 left .. 1 right
        double reverb = 0.0;      // send level
        double echo = 0.0;        // send level
        double panSpread = 0.0;   // hits pan randomly within +-spread around `pan`
    };

    // The beat lasts a whole number of samples, so the loop does too.
    Song(int beatSamples, int beats);

    int beatSamples() const { return beatSamples_; }
    double beatSeconds() const { return static_cast<double>(beatSamples_) / kRate; }
    std::size_t loopSamples() const { return static_cast<std::size_t>(beatSamples_) * beats_; }

    int addPart(Part part);
    void note(int part, double beat, double lengthBeats, double midi, double velocity = 1.0);
    void hit(int part, double beat, double velocity = 1.0);

    // Notes in text, one token per note, the beat cursor advancing by each length:
    //   "E5/.5 G5/.5 C6/1 r/1 C4+E4+G4/2 A4/.5@0.7"   (r = rest, + = chord, @ = velocity)
    // Returns the beat after the last token.
    double phrase(int part, double startBeat, const std::string& text, double velocity = 1.0,
                  int transpose = 0);
    // Hits on a grid: 'x' full, 'o' soft (0.55), 'g' ghost (0.3), anything else a rest.
    void pattern(int part, double startBeat, const std::string& steps, double stepBeats,
                 double velocity = 1.0);

    struct Mix {
        double reverbRoom = 0.6, reverbDamp = 0.5, reverbReturn = 0.25;
        double echoBeats = 0.75, echoFeedback = 0.35, echoReturn = 0.3;
        double peak = 0.89;
    };
    Stereo render(const Mix& mix) const;

private:
    struct Event {
        int part;
        std::size_t start;
        double hz, gate, velocity;
    };
    int beatSamples_;
    int beats_;
    std::vector<Part> parts_;
    std::vector<Event> events_;
};

// Note name ("C4", "F#3", "Bb5") to MIDI number; -1 when it is not a note.
int parseNote(const std::string& name);

} // namespace sg
