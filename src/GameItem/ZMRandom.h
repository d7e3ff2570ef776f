#pragma once
#include <cstdint>

// The catalogue's and the challenge plan's draws, taken from the program's one random source.
struct ZMRandom {
    // Uniform in 0 ..< bound; 0 when bound is 0.
    static uint32_t below(uint32_t bound);
};
