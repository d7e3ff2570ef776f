#pragma once
#include <cstdint>

// Angle, clamp and random helpers. Every random value comes from the shared sk::Random.

double degreesToRadians(double degrees);
double radiansToDegrees(double radians);
double piValue();
// 1 for values >= 0, -1 otherwise.
double signOf(double value);

// Uniform in [0, 1), at single precision (multiples of 2^-24).
double random01();
// min + (max - min) * random01().
double randomBetween(double min, double max);
// -1 or 1, each with chance 1/2.
double randomSign();

// The signed turn from angle a to angle b (radians), in (-pi, pi].
double shortestAngleBetween(double a, double b);

// Clamped between two bounds given in either order.
double clampValue(double value, double bound1, double bound2);
void clampInPlace(double& value, double bound1, double bound2);
int clampIntBetween(int value, int bound1, int bound2);
void clampIntInPlace(int& value, int bound1, int bound2);
// Clamped to lo...hi (bounds swapped when given the wrong way round).
int clampIntClosed(int value, int lo, int hi);
void clampIntClosedInPlace(int& value, int lo, int hi);
// Clamped to lo..<hi: below lo gives lo, hi or above gives hi - 1 (lo when the range is empty).
int clampIntHalfOpen(int value, int lo, int hi);
void clampIntHalfOpenInPlace(int& value, int lo, int hi);

// Uniform in lo...hi inclusive (bounds in either order).
int randomInt(int lo, int hi);
// Uniform in lo..<hi; lo when the range is empty.
int randomIntHalfOpen(int lo, int hi);
// Uniform in 0..<n; 0 when n <= 0.
int randomBelow(int n);
