#pragma once
#include "Dsp.h"

#include <vector>

// Every sound soundgen makes, by file stem: mono effects and stereo looping tracks.

namespace sg {

struct EffectEntry {
    const char* stem;
    Mono (*make)();
};

struct TrackEntry {
    const char* stem;
    Stereo (*make)();
};

const std::vector<EffectEntry>& effects();
const std::vector<TrackEntry>& tracks();

} // namespace sg
