/*
 * Draws a uniform integer below a bound from one Mersenne Twister, seeded from ZM_SEED when set,
 * else from the random device.
 */
#include "GameItem/ZMRandom.h"

#include <cstdlib>
#include <random>

uint32_t ZMRandom::below(uint32_t bound) {
    if (bound == 0) return 0;
    static std::mt19937 engine = [] {
        const char* seed = std::getenv("ZM_SEED");
        return std::mt19937(seed ? uint32_t(std::strtoul(seed, nullptr, 10)) : std::random_device()());
    }();
    return uint32_t(std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine));
}
