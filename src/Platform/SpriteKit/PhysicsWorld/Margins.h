#pragma once
// The margins that hold rounding in the world's checks, each named for what it bounds. A check
// that rules a pair out without the exact test grows its bounds by them, so it never rules out
// a pair the exact test would find touching; each is far above the rounding it holds.

namespace sk::physics::world {

// Relative error of a length, angle or coordinate worked out in a few operations.
inline constexpr double kFewOpsRounding = 1e-9;

// Radians: the error of a turn taken as the difference of two rounded angles, near zero.
inline constexpr double kTurnRounding = 1e-12;

// A bound summed from several rounded terms, times this, holds the exact one.
inline constexpr double kBoundGrowth = 1 + 1e-6;

// Scale and shear that differ by no more than this are the same shape: a span goes on.
inline constexpr double kShapeRounding = 1e-9;

// Relative: a turning anchor's scale and shear, worked out anew each step, stay within this
// much of their size of those it was parked with.
inline constexpr double kAnchorShapeRounding = 1e-12;

// A linear map whose least stretch is below this (relative to its largest, or to 1 for a
// body's place in its anchor) is flat: nothing is ruled out through its inverse.
inline constexpr double kFlatStretch = 1e-9;

// Radians a step: a group that turns more is not ruled out in its anchor's frame (the bends
// its checks allow for are bounded for smaller turns).
inline constexpr double kMostCheckedTurn = 1;

// A turn worked out from rounded angles, grown to bound the exact one.
inline double grownTurn(double turn) { return turn * (1 + kFewOpsRounding) + kTurnRounding; }

} // namespace sk::physics::world
