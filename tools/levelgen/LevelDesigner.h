#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "GameItem/ZMLevel.h"

namespace levelgen {

// A small deterministic generator (splitmix64), so that the same seed gives the same files on
// every platform and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                // [0, 1)
    int range(int lo, int hi);       // lo...hi
    double range(double lo, double hi);
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

struct Design {
    std::string name;  // level-file name without extension
    ZMLevel level;
    int knivesCut = 0;  // knives taken away until the level fit
};

// Every level file of the game, each designed from the seed and its own name.
std::vector<Design> designAll(uint64_t seed);

} // namespace levelgen
