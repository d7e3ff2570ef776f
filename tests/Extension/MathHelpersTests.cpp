/*
 * Tests for angle, sign, clamp and random helpers. The random ones draw from the shared random
 * source, which the fixture reseeds to 1 before each test so every run sees the same draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <set>

#include "Extension/MathHelpers.h"
#include "Platform/SpriteKit/Random.h"

namespace {

constexpr double pi = std::numbers::pi;

class MathHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { sk::Random::shared().seed(1); }
};

// The shortest angle must lie in (-π, π]. For example, 0 → 3π/2 gives -π/2, both 0 → π and 0 → -π
// give +π, and 0 → 5π wraps round to π.
TEST_F(MathHelpersTest, ShortestAngleLiesInHalfOpenTurn) {
    struct Case { double a, b, expected; };
    const Case cases[] = {
        {0, 3 * pi / 2, -pi / 2},
        {0, pi, pi},
        {0, -pi, pi},
        {pi / 4, -pi / 4, -pi / 2},
        {0, 2 * pi, 0},
        {0, 5 * pi, pi},
        {3 * pi / 2, 0, pi / 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(shortestAngleBetween(c.a, c.b), c.expected, 1e-12) << c.a << " -> " << c.b;
}

TEST_F(MathHelpersTest, AnglesAndSigns) {
    EXPECT_DOUBLE_EQ(degreesToRadians(180), pi);
    EXPECT_DOUBLE_EQ(radiansToDegrees(pi / 2), 90);
    EXPECT_DOUBLE_EQ(piValue(), pi);
    // Zero counts as positive.
    EXPECT_EQ(signOf(0), 1);
    EXPECT_EQ(signOf(2.5), 1);
    EXPECT_EQ(signOf(-0.1), -1);
}

TEST_F(MathHelpersTest, ClampsTakeBoundsAsTheirKindAllows) {
    // The between and closed clamps differ from the half-open one only at the top bound: 10 in [0,
    // 10) becomes 9. When the bounds are reversed, as in (12, 10, 0), every kind gives 10. Equal
    // bounds collapse every result to that bound.
    struct Case { int value, lo, hi, between, closed, halfOpen; };
    const Case cases[] = {
        {10, 0, 10, 10, 10, 9},
        {-3, 0, 10, 0, 0, 0},
        {5, 0, 10, 5, 5, 5},
        {12, 10, 0, 10, 10, 10},  // reversed bounds: half-open range is empty
        {7, 4, 4, 4, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampIntBetween(c.value, c.lo, c.hi), c.between) << c.value;
        EXPECT_EQ(clampIntClosed(c.value, c.lo, c.hi), c.closed) << c.value;
        EXPECT_EQ(clampIntHalfOpen(c.value, c.lo, c.hi), c.halfOpen) << c.value;
        int a = c.value, b = c.value, h = c.value;
        clampIntInPlace(a, c.lo, c.hi);
        clampIntClosedInPlace(b, c.lo, c.hi);
        clampIntHalfOpenInPlace(h, c.lo, c.hi);
        EXPECT_EQ(a, c.between);
        EXPECT_EQ(b, c.closed);
        EXPECT_EQ(h, c.halfOpen);
    }
    // clampValue with reversed bounds (1, 0) still clamps into [0, 1].
    EXPECT_DOUBLE_EQ(clampValue(1.5, 1, 0), 1);
    EXPECT_DOUBLE_EQ(clampValue(-0.5, 1, 0), 0);
    double v = 0.25;
    clampInPlace(v, 0.5, 1);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

TEST_F(MathHelpersTest, Random01IsSinglePrecisionBelowOne) {
    double lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        double u = random01();
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
        // Every draw must survive a round trip through float unchanged, so random01 only yields
        // single-precision values.
        ASSERT_EQ(u, double(float(u)));
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // Across 20000 draws, the values must reach below 0.01 and above 0.99.
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
    for (int i = 0; i < 100; ++i) {
        double r = randomBetween(-700, 700);
        EXPECT_GE(r, -700);
        EXPECT_LT(r, 700);
    }
}

TEST_F(MathHelpersTest, RandomIntegersCoverTheirRangeAndNeverTrap) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(randomInt(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    seen.clear();
    for (int i = 0; i < 400; ++i) seen.insert(randomIntHalfOpen(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));

    seen.clear();
    for (int i = 0; i < 100; ++i) seen.insert(int(randomSign()));
    EXPECT_EQ(seen, (std::set<int>{-1, 1}));

    EXPECT_EQ(randomInt(7, 7), 7);
    EXPECT_EQ(randomIntHalfOpen(4, 4), 4);
    // An empty half-open range, such as (4, 4) or (9, 2), returns its low bound, and randomBelow
    // of zero or a negative number returns 0.
    EXPECT_EQ(randomIntHalfOpen(9, 2), 9);
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-5), 0);
    for (int i = 0; i < 50; ++i) {
        int r = randomInt(5, 2);  // bounds the wrong way round
        EXPECT_GE(r, 2);
        EXPECT_LE(r, 5);
        EXPECT_LT(randomBelow(3), 3);
    }
    // The span from INT_MIN to INT_MAX holds 2^32 values, more than an int can count. The test
    // only requires that this call returns.
    randomInt(INT_MIN, INT_MAX);  // a span beyond 32 bits
}

} // namespace
