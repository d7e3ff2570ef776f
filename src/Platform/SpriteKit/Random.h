#pragma once
#include <cstdint>
#include <mutex>

namespace sk {

// xoshiro256** seeded through splitmix64, without a lock: for a stream drawn from by one owner
// on one thread (an emitter's own). The numbers are Random's for the same seed.
class RandomStream {
public:
    explicit RandomStream(uint64_t initial = 0) { seed(initial); }

    void seed(uint64_t value);
    uint64_t next64();
    double random01() { return unit(next64()); }  // in [0, 1), 53 random bits
    static double unit(uint64_t bits) { return double(bits >> 11) * 0x1.0p-53; }

private:
    uint64_t s_[4] = {};
};

// The process-wide random source: xoshiro256** seeded through splitmix64, so a seed gives
// the same numbers on every machine and library. Seeded from the environment variable
// ZM_SEED (a decimal integer) when set, else from the clock. Thread-safe.
class Random {
public:
    static Random& shared();

    explicit Random(uint64_t initial = 0) : stream_(initial) {}

    void seed(uint64_t value);
    uint64_t next64();
    uint32_t next32();                 // the upper 32 bits of next64
    uint32_t uniform(uint32_t bound);  // in [0, bound) without bias; 0 when bound is 0
    double random01();                 // in [0, 1), 53 random bits
    double range(double lo, double hi);  // lo + (hi - lo) * random01

private:
    std::mutex mutex_;
    RandomStream stream_;
};

} // namespace sk
