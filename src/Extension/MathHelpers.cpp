/*
 * Angle conversion, clamping and random helpers, with every random draw taken from
 * sk::Random::shared().
 */
#include "Extension/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Platform/SpriteKit/Random.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Uniform in 0...span (inclusive), without bias, for any span of two ints.
uint64_t uniformUpTo(uint64_t span) {
    auto& random = sk::Random::shared();
    // bound would overflow to 0 here, and every 64-bit value is already in range.
    if (span == UINT64_MAX) return random.next64();
    uint64_t bound = span + 1;
    // limit is the largest multiple of bound not above UINT64_MAX, so each residue is hit equally
    // often among the values below it. Draws at or above limit are redrawn.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = random.next64();
    while (x >= limit);
    return x % bound;
}

} // namespace

double degreesToRadians(double degrees) { return degrees * std::numbers::pi / 180; }
double radiansToDegrees(double radians) { return radians * 180 / std::numbers::pi; }
double piValue() { return std::numbers::pi; }
double signOf(double value) { return value >= 0 ? 1 : -1; }

double random01() {
    // The 24 bits a single-precision value keeps, so the result never rounds up to 1.
    return double(sk::Random::shared().next32() >> 8) * 0x1.0p-24;
}

double randomBetween(double min, double max) { return min + (max - min) * random01(); }
double randomSign() { return sk::Random::shared().uniform(2) == 0 ? -1 : 1; }

double shortestAngleBetween(double a, double b) {
    // fmod keeps the sign of b - a, so the result lies in (-2pi, 2pi) before folding. Example: a =
    // 0, b = 3pi/2 gives 3pi/2, which becomes -pi/2.
    double angle = std::fmod(b - a, kTwoPi);
    if (angle >= std::numbers::pi) angle -= kTwoPi;
    // An exact pi becomes -pi on the line above and returns to pi here, which keeps the range
    // (-pi, pi].
    if (angle <= -std::numbers::pi) angle += kTwoPi;
    return angle;
}

double clampValue(double value, double bound1, double bound2) {
    return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}
void clampInPlace(double& value, double bound1, double bound2) { value = clampValue(value, bound1, bound2); }

int clampIntBetween(int value, int bound1, int bound2) {
    return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}
void clampIntInPlace(int& value, int bound1, int bound2) { value = clampIntBetween(value, bound1, bound2); }

int clampIntClosed(int value, int lo, int hi) { return clampIntBetween(value, lo, hi); }
void clampIntClosedInPlace(int& value, int lo, int hi) { value = clampIntClosed(value, lo, hi); }

int clampIntHalfOpen(int value, int lo, int hi) {
    // This guard runs before std::clamp, which needs its low bound not above hi - 1. Since hi >
    // lo, hi - 1 cannot overflow.
    if (hi <= lo) return lo;
    return std::clamp(value, lo, hi - 1);
}
void clampIntHalfOpenInPlace(int& value, int lo, int hi) { value = clampIntHalfOpen(value, lo, hi); }

int randomInt(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // The span is computed in 64 bits: INT_MIN to INT_MAX gives 2^32 - 1, which would overflow an
    // int.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return int(int64_t(lo) + int64_t(uniformUpTo(span)));
}

int randomIntHalfOpen(int lo, int hi) {
    if (hi <= lo) return lo;
    return randomInt(lo, hi - 1);
}

int randomBelow(int n) { return randomIntHalfOpen(0, n); }
