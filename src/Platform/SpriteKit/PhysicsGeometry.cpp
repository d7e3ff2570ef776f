/*
 * Plane geometry for physics shapes. Outlines are cleaned, then ear-clipped into triangles, then
 * greedily merged into convex counter-clockwise pieces, with the convex hull used when clipping
 * fails. Overlap, separation and depth tests use separating edges, Sutherland–Hodgman clipping and
 * nearest outline points, and they assume convex counter-clockwise polygons. Pose splits an affine
 * transform into translation, rotation and a scale-shear part.
 */
#include "Platform/SpriteKit/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sk::physics {

namespace {

constexpr double kWeld = 1e-9;   // points closer than this are one point
constexpr double kFlat = 1e-9;   // a vertex this close to the line of its neighbours is dropped

// Positive when o, a, b turn counter-clockwise (b left of o→a), zero when collinear.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Drops repeated points, a repeated closing point and vertices on the line of their neighbours.
Polygon cleaned(const std::vector<Point>& in) {
    Polygon p;
    for (Point q : in)
        if (p.empty() || (q - p.back()).length() > kWeld) p.push_back(q);
    while (p.size() > 1 && (p.front() - p.back()).length() <= kWeld) p.pop_back();
    bool changed = true;
    // Repeats whole passes, because dropping one vertex can make a neighbour collinear. After an
    // erase, the vertex that slid into slot i is skipped and is only checked on the next pass.
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Point a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            double span = (c - a).length();
            // When a and c coincide, b is a spike out and back, and its distance to a decides. The
            // tolerance on the next line grows with the span, so it acts as a relative test.
            double dist = span > kWeld ? std::abs(cross(a, b, c)) / span : (b - a).length();
            if (dist <= kFlat * (1 + span)) {
                p.erase(p.begin() + long(i));
                changed = true;
            }
        }
    }
    return p;
}

// Strict: any collinear or reflex vertex, or clockwise order, fails. It relies on cleaned() having
// removed collinear points first.
bool isConvex(const Polygon& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (cross(p[(i + p.size() - 1) % p.size()], p[i], p[(i + 1) % p.size()]) <= 0) return false;
    return true;
}

bool inTriangle(Point p, Point a, Point b, Point c) {
    // Points on the triangle's edges count as inside.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Splits a convex polygon with too many vertices into fans from its first vertex.
void appendConvex(const Polygon& p, size_t maxVertices, std::vector<Polygon>& out) {
    // Example with 10 vertices and at most 8: the pieces are p0, p1…p7 and then p0, p7, p8, p9.
    // The step of maxVertices - 2 makes each fan share the edge p0→p[start] with the one before
    // it.
    if (p.size() <= maxVertices) {
        out.push_back(p);
        return;
    }
    for (size_t start = 1; start + 1 < p.size(); start += maxVertices - 2) {
        Polygon piece{p[0]};
        for (size_t i = start; i < p.size() && piece.size() < maxVertices; ++i) piece.push_back(p[i]);
        out.push_back(std::move(piece));
    }
}

// Clips ears from a counter-clockwise polygon. An ear is a convex vertex whose triangle holds no
// other remaining vertex, on its edges included, and has no corner coincident with one.
std::optional<std::vector<Polygon>> earClip(const Polygon& p) {
    std::vector<size_t> v(p.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = i;
    std::vector<Polygon> triangles;
    while (v.size() > 3) {
        bool found = false;
        for (size_t i = 0; i < v.size() && !found; ++i) {
            size_t ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            Point a = p[ia], b = p[ib], c = p[ic];
            // A reflex or flat vertex cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool blocked = false;
            for (size_t j : v) {
                if (j == ia || j == ib || j == ic) continue;
                Point q = p[j];
                if (q == a || q == b || q == c || inTriangle(q, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            triangles.push_back({a, b, c});
            v.erase(v.begin() + long(i));
            found = true;
        }
        // No ear at all, as for a self-crossing outline: the caller falls back to the convex hull.
        if (!found) return std::nullopt;
    }
    Polygon last{p[v[0]], p[v[1]], p[v[2]]};
    // The last three vertices are kept only if they make a counter-clockwise triangle with area.
    if (signedArea(last) > 0) triangles.push_back(std::move(last));
    return triangles;
}

// Joins two pieces across a shared edge when the union stays convex and small enough.
std::optional<Polygon> merged(const Polygon& p, const Polygon& q, size_t maxVertices) {
    // Neighbouring counter-clockwise pieces share an edge in opposite directions. The points must
    // be bitwise equal, which holds here because the triangles reuse the outline's own points.
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j) {
            if (!(q[j] == b && q[(j + 1) % q.size()] == a)) continue;
            Polygon u;
            // u walks p from b all the way round to a, then appends q's vertices after a and
            // before b.
            for (size_t k = 0; k < p.size(); ++k) u.push_back(p[(i + 1 + k) % p.size()]);  // b ... a
            for (size_t k = 2; k < q.size(); ++k) u.push_back(q[(j + k) % q.size()]);       // after a, before b
            for (size_t k = 0; k < u.size(); ++k)
                if (cross(u[(k + u.size() - 1) % u.size()], u[k], u[(k + 1) % u.size()]) < -kFlat) return std::nullopt;
            u = cleaned(u);
            if (u.size() < 3 || u.size() > maxVertices || !isConvex(u)) return std::nullopt;
            return u;
        }
    }
    return std::nullopt;
}

Point centroid(const Polygon& p) {
    double area = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        double w = a.x * b.y - b.x * a.y;
        area += w;
        cx += (a.x + b.x) * w;
        cy += (a.y + b.y) * w;
    }
    // Here area is twice the signed area, so 3 * area is six times the area, as the standard
    // centroid formula needs. Degenerate polygons fall back to the mean of their vertices.
    if (std::abs(area) > 1e-12) return {cx / (3 * area), cy / (3 * area)};
    Point sum;
    for (Point q : p) sum += q;
    return p.empty() ? sum : sum / double(p.size());
}

// Is some edge of p a separating axis for q? Touching is not separated.
bool separatedByEdgeOf(const Polygon& p, const Polygon& q) {
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], e = p[(i + 1) % p.size()] - a;
        // (e.y, -e.x) points to the right of the edge, which is outward for a counter-clockwise p.
        // It is not normalised, because only the sign of the projection matters.
        Point n{e.y, -e.x};
        double least = std::numeric_limits<double>::infinity();
        for (Point v : q) least = std::min(least, dot(n, v - a));
        if (least > 0) return true;
    }
    return false;
}

// Keeps the part of subject to the left of every window edge, which is their intersection when the
// window is convex and counter-clockwise. The result can be empty.
Polygon clip(const Polygon& subject, const Polygon& window) {
    Polygon out = subject, in;
    for (size_t i = 0; i < window.size() && !out.empty(); ++i) {
        Point a = window[i], b = window[(i + 1) % window.size()];
        std::swap(in, out);  // both keep their room from edge to edge
        out.clear();
        for (size_t k = 0; k < in.size(); ++k) {
            Point p = in[k], q = in[(k + 1) % in.size()];
            double sp = cross(a, b, p), sq = cross(a, b, q);
            if (sp >= 0) out.push_back(p);
            // The crossing lies at fraction sp/(sp-sq) along p→q: sp = 2 and sq = -1 give 2/3.
            if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
    }
    return out;
}

// Largest gap between p and q along the outward normal of an edge of p (negative when they
// overlap along every such normal).
double gapAlongEdgesOf(const Polygon& p, const Polygon& q) {
    double best = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], e = p[(i + 1) % p.size()] - a;
        double length = std::sqrt(dot(e, e));
        // Zero-length edges have no normal and are skipped. If every edge is skipped the result
        // stays at -infinity.
        if (length == 0) continue;
        Point n{e.y / length, -e.x / length};
        double least = std::numeric_limits<double>::infinity();
        for (Point v : q) least = std::min(least, dot(n, v - a));
        best = std::max(best, least);
    }
    return best;
}

// The radius of the largest disc around the centroid of a convex counter-clockwise polygon that
// stays inside it (0 for a degenerate one).
double inscribedRadius(const Polygon& p) {
    if (p.size() < 3) return 0;
    Point c = centroid(p);
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        double length = (b - a).length();
        // cross/length is the signed distance from the centroid to the edge's line, positive
        // inside a counter-clockwise polygon.
        if (length > 0) least = std::min(least, cross(a, b, c) / length);
    }
    return std::isfinite(least) ? std::max(0.0, least) : 0.0;
}

// Nearest point of a polygon's outline to q, its squared distance, and whether q is inside.
struct Nearest {
    Point point;
    double distance2 = std::numeric_limits<double>::infinity();
    bool inside = true;
};

Nearest nearestOnOutline(const Polygon& b, Point q) {
    Nearest out;
    for (size_t i = 0; i < b.size(); ++i) {
        Point p = b[i], r = b[(i + 1) % b.size()], e = r - p;
        // inside ends true only if q is left of or on every edge, which means inside only for a
        // convex counter-clockwise polygon.
        if (cross(p, r, q) < 0) out.inside = false;
        double len2 = dot(e, e);
        // Projects q onto the segment, clamped to its ends.
        double t = len2 > 0 ? std::clamp(dot(q - p, e) / len2, 0.0, 1.0) : 0.0;
        Point c = p + e * t;
        double d2 = dot(q - c, q - c);
        if (d2 < out.distance2) {
            out.distance2 = d2;
            out.point = c;
        }
    }
    return out;
}

} // namespace

// Shoelace formula, positive for counter-clockwise: the unit square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1.
double signedArea(const Polygon& p) {
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// Monotone chain: a lower hull left to right, then an upper hull right to left. Because cross <= 0
// pops, collinear points are left out. All-collinear input gives an empty hull.
Polygon convexHull(std::vector<Point> pts) {
    std::sort(pts.begin(), pts.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return {};
    Polygon hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // lower keeps the upper pass from popping the finished lower hull.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The last point added repeats the first, so it is dropped.
    hull.resize(k - 1);
    return hull.size() >= 3 ? hull : Polygon{};
}

std::vector<Polygon> decomposeOutline(const std::vector<Point>& outline, size_t maxVertices) {
    // At least 3 keeps the fan step maxVertices - 2 from being zero, which would loop without end.
    maxVertices = std::max<size_t>(maxVertices, 3);
    Polygon p = cleaned(outline);
    if (p.size() < 3) return {};
    double area = signedArea(p);
    if (std::abs(area) <= 1e-12) return {};
    // Makes the outline counter-clockwise, which every later step assumes.
    if (area < 0) std::reverse(p.begin(), p.end());

    std::vector<Polygon> out;
    if (isConvex(p)) {
        appendConvex(p, maxVertices, out);
        return out;
    }
    auto triangles = earClip(p);
    if (!triangles) {
        Polygon hull = convexHull(p);
        if (!hull.empty()) appendConvex(hull, maxVertices, out);
        return out;
    }
    std::vector<Polygon> pieces = std::move(*triangles);
    // Greedy: after each merge the scan restarts from the start, until no pair merges. The merged
    // piece takes slot i.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < pieces.size() && !changed; ++i)
            for (size_t j = i + 1; j < pieces.size() && !changed; ++j)
                if (auto u = merged(pieces[i], pieces[j], maxVertices)) {
                    pieces[i] = std::move(*u);
                    pieces.erase(pieces.begin() + long(j));
                    changed = true;
                }
    }
    return pieces;
}

bool overlaps(const Polygon& a, const Polygon& b) {
    // Separating axis test: convex shapes overlap unless an edge of either one strictly separates
    // them, so touching shapes overlap.
    return a.size() >= 3 && b.size() >= 3 && !separatedByEdgeOf(a, b) && !separatedByEdgeOf(b, a);
}

bool overlaps(const Circle& a, const Polygon& b) {
    if (b.size() < 3) return false;
    Nearest n = nearestOnOutline(b, a.center);
    // The disc overlaps when its centre is inside, or the outline is within the radius.
    return n.inside || std::sqrt(n.distance2) <= a.radius;
}

std::optional<Point> overlap(const Polygon& a, const Polygon& b) {
    if (!overlaps(a, b)) return std::nullopt;
    // The intersection region of the two polygons, clipped with b as the window.
    Polygon region = clip(a, b);
    if (region.size() >= 3) return centroid(region);
    // Touching along an edge or at a corner: the middle of the shared points.
    Point sum;
    int count = 0;
    for (Point p : a)
        if (!separatedByEdgeOf(b, Polygon{p})) { sum += p; ++count; }
    for (Point p : b)
        if (!separatedByEdgeOf(a, Polygon{p})) { sum += p; ++count; }
    if (count > 0) return sum / double(count);
    return (centroid(a) + centroid(b)) / 2;
}

std::optional<Point> overlap(const Circle& a, const Polygon& b) {
    if (b.size() < 3) return std::nullopt;
    Nearest n = nearestOnOutline(b, a.center);
    if (n.inside) return a.center;
    double d = std::sqrt(n.distance2);
    if (d > a.radius) return std::nullopt;
    // The point on the circle nearest the outline. The contact point lies midway between it and
    // the outline.
    Point surface = a.center + (n.point - a.center) * (a.radius / d);
    return (n.point + surface) / 2;
}

std::optional<Point> overlap(const Circle& a, const Circle& b) {
    Point delta = b.center - a.center;
    double d = delta.length();
    if (d > a.radius + b.radius) return std::nullopt;
    // Concentric circles: a's centre is the contact point.
    if (d <= 0) return a.center;
    double depth = a.radius + b.radius - d;
    // The midpoint of the overlap along the centre line. Radii 2 and 2 with centres 3 apart give
    // depth 1, and the point 1.5 from a's centre.
    return a.center + delta * ((a.radius - depth / 2) / d);
}

double separation(const Polygon& a, const Polygon& b) {
    if (a.size() < 3 || b.size() < 3) return std::numeric_limits<double>::infinity();
    // The largest gap along any edge normal of either polygon, floored at 0, is a lower bound on
    // their distance.
    return std::max({0.0, gapAlongEdgesOf(a, b), gapAlongEdgesOf(b, a)});
}

double separation(const Circle& a, const Polygon& b) {
    if (b.size() < 3) return std::numeric_limits<double>::infinity();
    Nearest n = nearestOnOutline(b, a.center);
    return n.inside ? 0.0 : std::max(0.0, std::sqrt(n.distance2) - a.radius);
}

double separation(const Circle& a, const Circle& b) {
    return std::max(0.0, (b.center - a.center).length() - a.radius - b.radius);
}

double depth(const Polygon& a, const Polygon& b) {
    if (a.size() < 3 || b.size() < 3 || separatedByEdgeOf(a, b) || separatedByEdgeOf(b, a)) return 0;
    return inscribedRadius(clip(a, b));
}

double depth(const Circle& a, const Polygon& b) {
    if (b.size() < 3) return 0;
    Nearest n = nearestOnOutline(b, a.center);
    // A centre inside: the disc is limited by the radius and by the distance to the outline.
    if (n.inside) return std::min(a.radius, std::sqrt(n.distance2));
    if (n.distance2 > a.radius * a.radius) return 0;
    // The part of the polygon inside a polygon inscribed in the circle.
    static const Polygon unit = [] {
        constexpr int kSides = 32;
        Polygon p;
        for (int i = 0; i < kSides; ++i) {
            double angle = 2 * std::numbers::pi * i / kSides;
            p.push_back({std::cos(angle), std::sin(angle)});
        }
        return p;
    }();
    Polygon inscribed(unit.size());
    for (size_t i = 0; i < unit.size(); ++i) inscribed[i] = a.center + unit[i] * a.radius;
    return inscribedRadius(clip(b, inscribed));
}

double depth(const Circle& a, const Circle& b) {
    double overlapping = a.radius + b.radius - (b.center - a.center).length();
    if (overlapping < 0) return 0;
    // Half the overlap, capped by each radius: radii 2 and 2 with centres 3 apart give 0.5.
    return std::min({overlapping / 2, a.radius, b.radius});
}

namespace {

// fmod(a, 2 pi) to the bit, without its call for angles of up to a million radians: the
// remainder is a less a whole number of turns, exact in one rounding (fma) for the right count.
// The rounded quotient can only reach the next whole number, never fall below its own, so a count
// one too many is all there is to mend (the remainder then comes out below 0).
double turnsLeft(double a) {
    constexpr double twoPi = 2 * std::numbers::pi;
    const double x = std::abs(a);
    // At a million or more, and for NaN or infinity, fmod is used directly.
    if (!(x < 1e6)) return std::fmod(a, twoPi);
    const double n = std::trunc(x / twoPi);
    double r = std::fma(-n, twoPi, x);
    if (r < 0) r = std::fma(-(n - 1), twoPi, x);
    return std::copysign(r, a);
}

} // namespace

// Out of range: what fmod gives, brought into range.
double normalizedAngleFar(double a) {
    constexpr double twoPi = 2 * std::numbers::pi;
    a = turnsLeft(a);
    // Brings the remainder into (-pi, pi]: 3π/2 comes back unchanged from turnsLeft and ends as
    // -π/2.
    if (a <= -std::numbers::pi) a += twoPi;
    if (a > std::numbers::pi) a -= twoPi;
    return a;
}

Pose Pose::fromTransform(const Transform& t) {
    double cs, sn;
    return fromTransform(t, cs, sn);
}

// The first column (a, b) gives xScale and angle. Rotating the second column (c, d) back by the
// angle gives shear and yScale. Example: a=0, b=2, c=-3, d=0 gives xScale 2, angle π/2, shear
// about 0 and yScale 3. A zero first column takes angle 0.
Pose Pose::fromTransform(const Transform& t, double& cs, double& sn) {
    Pose p;
    p.position = {t.tx, t.ty};
    p.xScale = std::hypot(t.a, t.b);
    p.angle = p.xScale > 0 ? std::atan2(t.b, t.a) : 0;
    cs = std::cos(p.angle);
    sn = std::sin(p.angle);
    p.shear = cs * t.c + sn * t.d;
    p.yScale = -sn * t.c + cs * t.d;
    return p;
}

Transform Pose::transform() const { return transform(std::cos(angle), std::sin(angle)); }

// The same field order as transform(): a, b, c, d, then the translation, which is zero here.
Transform Pose::shape() const { return {xScale, 0, shear, yScale, 0, 0}; }

} // namespace sk::physics
