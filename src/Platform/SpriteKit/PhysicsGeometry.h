#pragma once
#include <numbers>
#include <optional>
#include <vector>

#include "Platform/Core/Geometry.h"

// Plane geometry behind physics bodies: outline decomposition and exact overlap tests.
namespace sk::physics {

using Polygon = std::vector<Point>;  // convex pieces are counter-clockwise

struct Circle {
    Point center;
    double radius = 0;
};

// Largest convex piece the dynamics engine takes.
inline constexpr size_t kMaxPieceVertices = 8;

// Splits a closed outline (any orientation; a repeated closing point is ignored; concave
// allowed) into convex counter-clockwise pieces of at most maxVertices each. Duplicate and
// collinear points are dropped. Empty for fewer than three distinct points or no area. An
// outline that cannot be triangulated (it crosses itself) falls back to its convex hull.
std::vector<Polygon> decomposeOutline(const std::vector<Point>& outline, size_t maxVertices = kMaxPieceVertices);

double signedArea(const Polygon& polygon);
Polygon convexHull(std::vector<Point> points);

// Whether two shapes overlap, touching included: overlap() without the contact point.
bool overlaps(const Polygon& a, const Polygon& b);
bool overlaps(const Circle& a, const Polygon& b);

// Overlap of two shapes in one space, touching included; the contact point is the centre of
// the overlapping region (the midpoint of the overlap for circles).
std::optional<Point> overlap(const Polygon& a, const Polygon& b);
std::optional<Point> overlap(const Circle& a, const Polygon& b);
std::optional<Point> overlap(const Circle& a, const Circle& b);
inline std::optional<Point> overlap(const Polygon& a, const Circle& b) { return overlap(b, a); }

// How far two shapes that do not touch are apart at least (0 when they touch): moving them
// relative to each other by less than this cannot make them touch. Shapes of fewer than three
// points never touch.
double separation(const Polygon& a, const Polygon& b);
double separation(const Circle& a, const Polygon& b);
double separation(const Circle& a, const Circle& b);
inline double separation(const Polygon& a, const Circle& b) { return separation(b, a); }

// The radius of a disc inside both of two overlapping shapes (0 when they do not overlap):
// moving them relative to each other by less than this cannot part them.
double depth(const Polygon& a, const Polygon& b);
double depth(const Circle& a, const Polygon& b);
double depth(const Circle& a, const Circle& b);
inline double depth(const Polygon& a, const Circle& b) { return depth(b, a); }

// A transform split into translation, rotation and a scale-shear part:
// M = R(angle) * [[xScale, shear], [0, yScale]].
struct Pose {
    Point position;
    double angle = 0;
    double xScale = 1, yScale = 1, shear = 0;

    static Pose fromTransform(const Transform& t);
    // The same, with the cosine and sine of `angle` it worked out on the way.
    static Pose fromTransform(const Transform& t, double& cosAngle, double& sinAngle);
    Transform transform() const;
    // The same, given the cosine and sine of `angle`.
    Transform transform(double cosAngle, double sinAngle) const {
        return {cosAngle * xScale, sinAngle * xScale, cosAngle * shear - sinAngle * yScale,
                sinAngle * shear + cosAngle * yScale, position.x, position.y};
    }
    // The scale-shear part alone (no rotation, no translation).
    Transform shape() const;
    // Interpolation along the shorter turn.
    static Pose lerp(const Pose& a, const Pose& b, double t);
};

// Smallest signed angle equal to a modulo 2 pi, in (-pi, pi]. Most angles the world compares
// are in range already: that case is inline.
double normalizedAngleFar(double a);
inline double normalizedAngle(double a) {
    return a > -std::numbers::pi && a <= std::numbers::pi ? a : normalizedAngleFar(a);
}

inline Pose Pose::lerp(const Pose& a, const Pose& b, double t) {
    Pose p;
    p.position = a.position + (b.position - a.position) * t;
    p.angle = a.angle + normalizedAngle(b.angle - a.angle) * t;
    p.xScale = a.xScale + (b.xScale - a.xScale) * t;
    p.yScale = a.yScale + (b.yScale - a.yScale) * t;
    p.shear = a.shear + (b.shear - a.shear) * t;
    return p;
}

} // namespace sk::physics
