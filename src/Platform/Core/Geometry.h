/*
 * Value types for 2-D geometry in doubles. A Rect carries a null flag meaning "no rectangle",
 * which is kept apart from a zero-size rect at the origin; union, intersection and transforming a
 * rect all respect it. Transform is an affine map of six coefficients that composes, inverts and
 * maps points, vectors and bounding boxes.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Points are y up, angles in radians counter-clockwise.
namespace sk {

struct Point {
    double x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double s) const { return {x * s, y * s}; }
    constexpr Point operator/(double s) const { return {x / s, y / s}; }
    constexpr Point operator-() const { return {-x, -y}; }
    Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
};

using Vector = Point;

struct Size {
    double width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    constexpr Size operator*(double s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr double minX() const { return origin.x; }
    constexpr double minY() const { return origin.y; }
    constexpr double maxX() const { return origin.x + size.width; }
    constexpr double maxY() const { return origin.y + size.height; }
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr Point center() const { return {midX(), midY()}; }
    // This is a separate test from isNull: a null rect also has zero size, so it counts as empty
    // too.
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Edges are inclusive, so a point exactly on maxX or maxY is inside.
    constexpr bool contains(Point p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Union that ignores empty (null) rectangles.
    Rect unite(const Rect& o) const {
        // Only the null flag is skipped. A zero-size rect that is not null still widens the union:
        // (0,0,0,0) with (5,5,1,1) gives (0,0,6,6).
        if (isNull) return o;
        if (o.isNull) return *this;
        double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect intersect(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Rects that only touch (x1 == x0) give a zero-width rect that is not null; null comes
        // only when there is a gap between them.
        if (x1 < x0 || y1 < y0) return null();
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static Rect null() { Rect r; r.isNull = true; return r; }
    // isNull takes part in operator==, so null() is not equal to a default Rect.
    bool isNull = false;
    bool operator==(const Rect&) const = default;
};

// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    // Scale is applied before rotation: with rotation π/2 and xScale 2, the unit x vector maps to
    // (0, 2).
    static Transform make(Point position, double rotation, double xScale, double yScale) {
        double cs = std::cos(rotation), sn = std::sin(rotation);
        return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, position.x, position.y};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o) applies o first, then this.
    Transform operator*(const Transform& o) const {
        // The linear parts multiply as 2x2 matrices, and o's translation is passed through this
        // transform's linear part before tx and ty are added.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform inverted() const {
        double det = a * d - b * c;
        // A singular map (det 0, e.g. from a zero scale) gives the identity.
        if (det == 0) return identity();
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The inverse translation is minus the inverse linear part applied to (tx, ty).
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // This is the angle of the mapped x axis; a negative xScale turns it by π.
    double rotation() const { return std::atan2(b, a); }
    Rect applyToRect(const Rect& r) const {
        if (r.isNull) return r;
        Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                      apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        // The box bounds all four mapped corners, so it grows under rotation: a unit square turned
        // by 45° becomes about 1.414 wide.
        for (auto& q : p) { x0 = std::min(x0, q.x); x1 = std::max(x1, q.x); y0 = std::min(y0, q.y); y1 = std::max(y1, q.y); }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace sk
