/*
 * Process-wide random numbers: one shared generator, seeded on first use from ZM_SEED or else the
 * clock, guards its stream with a mutex. The stream's four state words are filled by splitmix64
 * and advanced by a shift-xor-rotate step. The 32-bit, bounded and unit-interval values all come
 * from next64.
 */
#include "Platform/SpriteKit/Random.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace sk {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Called here only with 7 and 45, so neither shift reaches 64.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t initialSeed() {
    // If ZM_SEED does not parse as a number, stoull throws and the clock is used instead.
    if (const char* env = std::getenv("ZM_SEED"); env && *env) {
        try {
            return std::stoull(env, nullptr, 10);
        } catch (...) {
        }
    }
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

Random& Random::shared() {
    // A function-local static is seeded once, on the first call.
    static Random instance(initialSeed());
    return instance;
}

void RandomStream::seed(uint64_t value) {
    // Each word comes from a further splitmix64 step of `value`.
    for (uint64_t& word : s_) word = splitmix64(value);
}

uint64_t RandomStream::next64() {
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

void Random::seed(uint64_t value) {
    std::lock_guard lock(mutex_);
    stream_.seed(value);
}

uint64_t Random::next64() {
    std::lock_guard lock(mutex_);
    return stream_.next64();
}

// Takes the high half of the 64-bit output.
uint32_t Random::next32() { return uint32_t(next64() >> 32); }

uint32_t Random::uniform(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject.
    uint64_t m = uint64_t(next32()) * bound;
    uint32_t low = uint32_t(m);
    // Rejects the low products that would bias the result, keeping it in [0, bound). With bound 3,
    // threshold is 2^32 mod 3 = 1, so only low 0 is drawn again.
    if (low < bound) {
        uint32_t threshold = uint32_t(-bound) % bound;
        while (low < threshold) {
            m = uint64_t(next32()) * bound;
            low = uint32_t(m);
        }
    }
    return uint32_t(m >> 32);
}

double Random::random01() { return RandomStream::unit(next64()); }

double Random::range(double lo, double hi) { return lo + (hi - lo) * random01(); }

} // namespace sk
