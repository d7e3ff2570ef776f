#pragma once
// Comparisons and measures of poses and transforms that the world's files share. Plain math,
// no state.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"
#include "Platform/SpriteKit/PhysicsWorld/Margins.h"
#include "Platform/SpriteKit/PhysicsWorld/Placed.h"

namespace sk::physics::world {

// The same transform to the bit: whatever is worked out from one is the same from the other.
inline bool sameBits(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof(Transform)) == 0; }

inline bool samePlace(const Pose& a, const Pose& b, double distance, double turn) {
    return norm(a.position - b.position) <= distance && std::abs(physics::normalizedAngle(a.angle - b.angle)) <= turn;
}

inline bool sameShape(const Pose& a, const Pose& b) {
    return std::abs(a.xScale - b.xScale) <= kShapeRounding && std::abs(a.yScale - b.yScale) <= kShapeRounding &&
           std::abs(a.shear - b.shear) <= kShapeRounding;
}

// How far apart the scale-shear parts of two poses are (the norm of their difference).
inline double shapeChange(const Pose& a, const Pose& b) {
    const double dx = a.xScale - b.xScale, dy = a.yScale - b.yScale, ds = a.shear - b.shear;
    if (dx == 0 && dy == 0 && ds == 0) return 0;  // what the square root of the sum gives
    return std::sqrt(std::pow(dx, 2) + std::pow(dy, 2) + std::pow(ds, 2));
}

// Largest stretch of the scale-shear part (its largest singular value).
inline double shapeNorm(const Pose& p) {
    double t = p.xScale * p.xScale + p.yScale * p.yScale + p.shear * p.shear;
    double d = p.xScale * p.yScale;
    return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * d * d))) / 2);
}

// Largest and smallest stretch of a transform's linear part (its singular values).
inline void stretchesOf(const Transform& t, double& most, double& least) {
    const double tr = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d, det = t.a * t.d - t.b * t.c;
    most = std::sqrt((tr + std::sqrt(std::max(0.0, tr * tr - 4 * det * det))) / 2);
    least = most > 0 ? std::abs(det) / most : 0;
}

// v seen from a frame turned by the angle of the given cosine and sine.
inline Point offsetOf(Point v, double cs, double sn) { return {cs * v.x + sn * v.y, cs * v.y - sn * v.x}; }

// The least and most of the points' projections onto n (times n's length).
template <size_t N>
void extentAlong(Point n, const std::array<Point, N>& points, double& lo, double& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (Point p : points) {
        const double v = n.x * p.x + n.y * p.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

} // namespace sk::physics::world
