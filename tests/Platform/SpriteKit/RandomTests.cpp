/*
 * Checks that a seed fixes the sequence of numbers, that the locked and unlocked generators agree
 * draw for draw, and that bounded draws stay in their ranges while covering every value.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Platform/SpriteKit/Random.h"

using sk::Random;

TEST(Random, SeedGivesTheSameNumbersEverywhere) {
    Random a(42), b(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(a.next32());
    // b starts from the same seed, so each of its draws must equal a's draw at the same position.
    for (uint32_t v : first) EXPECT_EQ(b.next32(), v);
    // xoshiro256** over splitmix64(1): a fixed sequence, whatever the standard library.
    Random one(1);
    EXPECT_EQ(one.next64(), 0xb3f2af6d0fc710c5ull);
    // The unlocked stream draws the same numbers.
    sk::RandomStream stream(1);
    EXPECT_EQ(stream.next64(), 0xb3f2af6d0fc710c5ull);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stream.random01(), one.random01());
    // Reseeding restarts the sequence, so the next draw is again the first one recorded.
    a.seed(42);
    EXPECT_EQ(a.next32(), first[0]);
}

TEST(Random, BoundedValuesStayInRange) {
    Random r(3);
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        uint32_t u = r.uniform(7);
        EXPECT_LT(u, 7u);
        seen.insert(u);
        double d = r.random01();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        double x = r.range(-2, 5);
        EXPECT_GE(x, -2.0);
        EXPECT_LT(x, 5.0);
    }
    // Every value in [0, 7) must appear at least once in the 2000 draws.
    EXPECT_EQ(seen.size(), 7u);
    // A bound of zero yields 0 instead of failing.
    EXPECT_EQ(r.uniform(0), 0u);
}
