#pragma once
// Bodies' shapes placed in scene space, and the tests between two placed bodies that the sweep
// runs piece by piece (touch, overlap, separation, depth). Plain geometry, no state. Boxes that
// touch overlap, and every test passes over pieces whose boxes do not meet, so a test and its
// box check always agree.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"

namespace sk::physics::world {

inline double norm(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// The sum of the coordinates' sizes: what rounding of a point's sums grows with.
inline double coordinateSum(Point p) { return std::abs(p.x) + std::abs(p.y); }

// An axis-aligned box in scene space; boxes that touch overlap.
struct Bounds {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;

    bool overlaps(const Bounds& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    void add(const Bounds& o) {
        minX = std::min(minX, o.minX);
        maxX = std::max(maxX, o.maxX);
        minY = std::min(minY, o.minY);
        maxY = std::max(maxY, o.maxY);
    }
};

inline Bounds boundsOf(const physics::Circle& c) {
    return {c.center.x - c.radius, c.center.x + c.radius, c.center.y - c.radius, c.center.y + c.radius};
}

// Corner i (0-3) of a box: bit 0 picks the right side, bit 1 the top.
inline Point cornerOf(const Bounds& box, size_t i) { return {i & 1 ? box.maxX : box.minX, i & 2 ? box.maxY : box.minY}; }

// The box of a body's shapes in its own coordinates (empty, min over max, without shapes).
inline Bounds shapeBoxOf(const PhysicsBody& body) {
    Bounds box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const auto& piece : body.polygons())
        for (Point q : piece) box.add({q.x, q.x, q.y, q.y});
    for (const auto& c : body.circles()) box.add(boundsOf(c));
    return box;
}

// A body's shapes placed in scene space, each with its box: shapes whose boxes do not meet
// cannot touch, so most pairs are settled without an overlap test.
struct Placed {
    std::vector<physics::Polygon> polygons;
    std::vector<Bounds> polygonBounds;
    std::vector<physics::Circle> circles;
    Bounds bounds;  // of every shape; meaningless without shapes

    void place(const PhysicsBody& body, const Transform& t) {
        bool mirrored = t.a * t.d - t.b * t.c < 0;
        double radiusScale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
        bool first = true;
        auto include = [&](const Bounds& b) {
            if (first) bounds = b;
            else bounds.add(b);
            first = false;
        };
        polygons.resize(body.polygons().size());
        polygonBounds.resize(polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i) {
            const auto& src = body.polygons()[i];
            auto& dst = polygons[i];
            dst.resize(src.size());
            Bounds& box = polygonBounds[i];
            for (size_t k = 0; k < src.size(); ++k) {
                Point p = dst[k] = t.apply(src[k]);
                if (k == 0) box = {p.x, p.x, p.y, p.y};
                else box.add({p.x, p.x, p.y, p.y});
            }
            if (mirrored) std::reverse(dst.begin(), dst.end());
            if (!src.empty()) include(box);
        }
        circles.resize(body.circles().size());
        for (size_t i = 0; i < circles.size(); ++i) {
            circles[i] = {t.apply(body.circles()[i].center), body.circles()[i].radius * radiusScale};
            include(boundsOf(circles[i]));
        }
    }
};

// Calls f(boxA, boxB, shapeA, shapeB) for every pair of a piece of a and a piece of b, in one
// order: polygons of a with polygons then circles of b, then circles of a the same way.
template <class F>
inline void eachPiecePair(const Placed& a, const Placed& b, F&& f) {
    for (size_t i = 0; i < a.polygons.size(); ++i) {
        for (size_t j = 0; j < b.polygons.size(); ++j) f(a.polygonBounds[i], b.polygonBounds[j], a.polygons[i], b.polygons[j]);
        for (const auto& cb : b.circles) f(a.polygonBounds[i], boundsOf(cb), a.polygons[i], cb);
    }
    for (const auto& ca : a.circles) {
        for (size_t j = 0; j < b.polygons.size(); ++j) f(boundsOf(ca), b.polygonBounds[j], ca, b.polygons[j]);
        for (const auto& cb : b.circles) f(boundsOf(ca), boundsOf(cb), ca, cb);
    }
}

// The centre of the overlapping pieces, or nothing when the shapes do not touch.
inline std::optional<Point> touch(const Placed& a, const Placed& b) {
    if (!a.bounds.overlaps(b.bounds)) return std::nullopt;
    Point sum;
    int count = 0;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (!p.overlaps(q)) return;
        if (auto point = physics::overlap(pa, pb)) {
            sum += *point;
            ++count;
        }
    });
    if (count == 0) return std::nullopt;
    return sum / double(count);
}

// Whether two pieces overlap: touch() without its contact point (the same test).
inline bool pieceOverlaps(const physics::Polygon& a, const physics::Polygon& b) { return physics::overlaps(a, b); }
inline bool pieceOverlaps(const physics::Circle& a, const physics::Polygon& b) { return physics::overlaps(a, b); }
inline bool pieceOverlaps(const physics::Polygon& a, const physics::Circle& b) { return physics::overlaps(b, a); }
inline bool pieceOverlaps(const physics::Circle& a, const physics::Circle& b) {
    return (b.center - a.center).length() <= a.radius + b.radius;
}

// Whether touch() would find a point.
inline bool touches(const Placed& a, const Placed& b) {
    if (!a.bounds.overlaps(b.bounds)) return false;
    bool hit = false;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (!hit && p.overlaps(q) && pieceOverlaps(pa, pb)) hit = true;
    });
    return hit;
}

// A circle around every shape of a body, in its node's coordinates.
inline void enclose(const PhysicsBody& body, Point& centre, double& radius) {
    Bounds box = shapeBoxOf(body);
    if (box.minX > box.maxX) box = {};  // no shapes: a point at the origin
    centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    radius = 0;
    for (const auto& p : body.polygons())
        for (Point q : p) radius = std::max(radius, norm(q - centre));
    for (const auto& c : body.circles()) radius = std::max(radius, norm(c.center - centre) + c.radius);
}

// How far two placed bodies can move relative to each other without a test finding them
// otherwise: apart, the least distance between them; touching, the depth of their deepest
// overlap.
inline double separation(const Placed& a, const Placed& b) {
    auto gap = [](const Bounds& p, const Bounds& q) {
        return std::max({p.minX - q.maxX, q.minX - p.maxX, p.minY - q.maxY, q.minY - p.maxY});
    };
    if (!a.bounds.overlaps(b.bounds)) return gap(a.bounds, b.bounds);
    double least = std::numeric_limits<double>::infinity();
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        least = std::min(least, p.overlaps(q) ? physics::separation(pa, pb) : gap(p, q));
    });
    return least;
}

inline double depth(const Placed& a, const Placed& b) {
    double most = 0;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (p.overlaps(q)) most = std::max(most, physics::depth(pa, pb));
    });
    return most;
}

} // namespace sk::physics::world
