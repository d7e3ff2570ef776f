/*
 * Turns a ShapeNode's path into triangle meshes for its fill and stroke and hands them to the draw
 * builder. emitDraw builds the meshes into mesh_ and reuses them until the path, line width, cap,
 * fill or stroke presence, or feather width changes. Fills are triangulated by ear clipping, and
 * strokes become quads offset along mitred normals. Antialiasing is geometric: a band about one
 * screen pixel wide whose outer vertices have alpha 0, with each vertex's alpha later multiplying
 * the fill or stroke colour.
 */
#include "Platform/SpriteKit/ShapeNode.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The 2D cross product, positive when b turns counter-clockwise from a.
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

Point normalized(Point v) {
    double l = v.length();
    return l > 0 ? v / l : Point();
}

Point perpendicular(Point v) { return {-v.y, v.x}; }  // left of the direction of travel

// Points without consecutive duplicates (and without a closing duplicate when closed).
std::vector<Point> cleaned(const std::vector<Point>& points, bool closed) {
    std::vector<Point> out;
    for (Point p : points) {
        // Drops points within 1e-9 of the previous one; for example, [(0,0),(0,0),(1,0)] becomes
        // [(0,0),(1,0)]. Removing the closing duplicate keeps a closed loop from having a
        // zero-length last edge.
        if (out.empty() || (p - out.back()).length() > 1e-9) out.push_back(p);
    }
    if (closed && out.size() > 1 && (out.front() - out.back()).length() <= 1e-9) out.pop_back();
    return out;
}

// The shoelace formula: positive for counter-clockwise order. For example, the square
// (0,0),(1,0),(1,1),(0,1) sums to 2 and gives 1.
double signedArea(const std::vector<Point>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) a += cross(poly[i], poly[(i + 1) % poly.size()]);
    return a / 2;
}

// True when p lies on or to the left of all three edges, which for a counter-clockwise triangle
// means inside it or on its border.
bool inTriangle(Point p, Point a, Point b, Point c) {
    double d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// The vertex colour is white with the given alpha, which serves as coverage; the uv is left empty
// and is only set for strokes.
void pushTri(std::vector<Vertex>& out, Point a, Point b, Point c, float alphaA = 1, float alphaB = 1, float alphaC = 1) {
    out.push_back({a, {}, Color(1, 1, 1, alphaA)});
    out.push_back({b, {}, Color(1, 1, 1, alphaB)});
    out.push_back({c, {}, Color(1, 1, 1, alphaC)});
}

// A quad a-b-c-d (a, b on one side, d, c on the other) with per-corner coverage.
void pushQuad(std::vector<Vertex>& out, Point a, Point b, Point c, Point d, float aa, float ab, float ac, float ad) {
    pushTri(out, a, b, c, aa, ab, ac);
    pushTri(out, a, c, d, aa, ac, ad);
}

// Ear clipping of a simple polygon (counter-clockwise after reordering); falls back to a fan
// for what remains when no ear is found (self-intersecting input).
void triangulate(std::vector<Point> poly, std::vector<Vertex>& out) {
    // Reordered to counter-clockwise so that a non-negative turn means a convex corner.
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard < idx.size()) {
        size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Point a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
            double turn = cross(b - a, c - b);
            if (turn < 0) continue;  // reflex
            if (turn == 0) {         // collinear: drop the middle point
                idx.erase(idx.begin() + ptrdiff_t(i));
                clipped = true;
                break;
            }
            bool ear = true;
            for (size_t j = 0; j < n && ear; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                Point p = poly[idx[j]];
                // Points at the same position as a corner, such as a repeated vertex at another
                // index, do not block the ear.
                if (p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            pushTri(out, a, b, c);
            idx.erase(idx.begin() + ptrdiff_t(i));
            clipped = true;
            break;
        }
        // When a full scan clips nothing, the loop stops and whatever is left is fanned from its
        // first index below.
        guard = clipped ? 0 : guard + 1;
        if (!clipped) break;
    }
    // Emits idx.size() - 2 triangles; with three indices left this is the final triangle.
    for (size_t i = 1; i + 1 < idx.size(); ++i) pushTri(out, poly[idx[0]], poly[idx[i]], poly[idx[i + 1]]);
}

// Unit offset directions at each point of a polyline, mitred between its segments
// (length 1 / cos(half the turn), clamped to 4).
std::vector<Point> miterOffsets(const std::vector<Point>& pts, bool closed) {
    size_t n = pts.size();
    std::vector<Point> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Point dirIn = hasPrev ? normalized(pts[i] - pts[(i + n - 1) % n]) : Point();
        Point dirOut = hasNext ? normalized(pts[(i + 1) % n] - pts[i]) : Point();
        if (!hasPrev) dirIn = dirOut;
        if (!hasNext) dirOut = dirIn;
        Point nIn = perpendicular(dirIn), nOut = perpendicular(dirOut);
        Point m = normalized(nIn + nOut);
        // A full 180° turn makes the two normals cancel, so the outgoing normal is used instead.
        if (m == Point()) m = nOut;
        double c = m.x * nOut.x + m.y * nOut.y;
        // c is the cosine of half the turn. A right angle gives c ≈ 0.707 and a length of ≈ 1.414;
        // sharper turns, with c ≤ 0.25, are clamped to 4 to bound the spike.
        double len = c > 0.25 ? 1 / c : 4;
        offsets[i] = m * len;
    }
    return offsets;
}

// The soft rim outside a filled polygon.
void featherOutline(const std::vector<Point>& poly, double feather, std::vector<Vertex>& out) {
    std::vector<Point> ccw = poly;
    if (signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
    std::vector<Point> off = miterOffsets(ccw, true);  // points to the left = inside for ccw
    size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Point ai = ccw[i], aj = ccw[j];
        // The offsets point inward for a counter-clockwise polygon, so subtracting moves the rim
        // outward by feather, with alpha 1 on the edge fading to 0.
        Point oi = ccw[i] - off[i] * feather, oj = ccw[j] - off[j] * feather;
        pushQuad(out, ai, aj, oj, oi, 1, 1, 0, 0);
    }
}

void roundCap(Point centre, Point dir, double inner, double outer, std::vector<Vertex>& out) {
    // Half disc on the side of `dir`, fanned from its first rim point so that its straight
    // edge is exactly the stroke's end edge (no vertex in its middle, no seam).
    Point n = perpendicular(dir);
    // Twelve slices per half disc.
    const int steps = 12;
    auto rim = [&](int k) {
        double a = kPi * k / steps;
        return n * std::cos(a) + dir * std::sin(a);
    };
    for (int k = 0; k < steps; ++k) {
        Point u0 = rim(k), u1 = rim(k + 1);
        if (inner > 0 && k > 0) pushTri(out, centre + rim(0) * inner, centre + u0 * inner, centre + u1 * inner);
        if (outer > inner) pushQuad(out, centre + u0 * inner, centre + u1 * inner, centre + u1 * outer,
                                    centre + u0 * outer, 1, 1, 0, 0);
    }
}

// A stroke of half width `hw` along a polyline; uv.x runs 0..1 along `total` length, uv.y across.
void strokePolyline(const std::vector<Point>& pts, bool closed, double hw, double feather, LineCap cap,
                    double startLength, double total, std::vector<Vertex>& out) {
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<Point> line = pts;
    Point startDir = normalized(line[1] - line[0]), endDir = normalized(line[n - 1] - line[n - 2]);
    // Square caps lengthen each open end by half the line width along its direction.
    if (!closed && cap == LineCap::Square) {
        line.front() -= startDir * hw;
        line.back() += endDir * hw;
    }
    std::vector<Point> off = miterOffsets(line, closed);
    // The feather band straddles the stroke's edge. For example, hw 2 and feather 1 give a solid
    // core out to 1.5 that fades out to 2.5.
    double inner = std::max(0.0, hw - feather / 2), outer = hw + feather / 2;
    size_t segments = closed ? n : n - 1;
    double along = startLength;
    for (size_t i = 0; i < segments; ++i) {
        size_t j = (i + 1) % n;
        double segLen = (line[j] - line[i]).length();
        // u is the cumulative length over the whole path's length, so a stroke texture runs on
        // across segments and subpaths.
        float u0 = float(total > 0 ? along / total : 0), u1 = float(total > 0 ? (along + segLen) / total : 0);
        along += segLen;
        Point li = line[i] + off[i] * inner, lj = line[j] + off[j] * inner;
        Point ri = line[i] - off[i] * inner, rj = line[j] - off[j] * inner;
        size_t first = out.size();
        if (inner > 0) pushQuad(out, ri, rj, lj, li, 1, 1, 1, 1);
        if (outer > inner) {
            pushQuad(out, li, lj, line[j] + off[j] * outer, line[i] + off[i] * outer, 1, 1, 0, 0);
            pushQuad(out, ri, rj, line[j] - off[j] * outer, line[i] - off[i] * outer, 1, 1, 0, 0);
        }
        for (size_t k = first; k < out.size(); ++k) {  // uv: along the path, across the width
            Vertex& v = out[k];
            Point d = v.position - line[i];
            // t is the vertex's projection onto the segment, clamped to it. across is scaled by
            // the outer half width, so uv.y is 0.5 on the centre line and about 0 and 1 at the
            // outer edges.
            double t = segLen > 0 ? (d.x * (line[j] - line[i]).x + d.y * (line[j] - line[i]).y) / (segLen * segLen) : 0;
            double across = (d.x * off[i].x + d.y * off[i].y) / std::max(outer, 1e-9);
            v.uv = {u0 + (u1 - u0) * std::clamp(t, 0.0, 1.0), 0.5 + across / 2};
        }
    }
    if (!closed && cap == LineCap::Round) {
        roundCap(line.front(), -startDir, inner, outer, out);
        roundCap(line.back(), endDir, inner, outer, out);
    }
}

void appendTinted(const std::vector<Vertex>& mesh, Color color, std::vector<Vertex>& out) {
    out.clear();
    out.reserve(mesh.size());
    for (const Vertex& v : mesh) out.push_back({v.position, v.uv, color.withAlpha(color.a * v.color.a)});
}

} // namespace

std::shared_ptr<ShapeNode> ShapeNode::withPath(Path p) {
    auto node = create();
    node->setPath(std::move(p));
    return node;
}

std::shared_ptr<ShapeNode> ShapeNode::withCircleOfRadius(double radius) { return withPath(Path::circle({}, radius)); }

std::shared_ptr<ShapeNode> ShapeNode::withRect(const Rect& rect) { return withPath(Path::rect(rect)); }

Rect ShapeNode::frame() const {
    if (!path || path->isEmpty()) return Rect::null();
    Rect box = path->boundingBox();
    // The frame grows by half the line width only when the stroke colour is visible.
    double grow = strokeColor.a > 0 ? lineWidth / 2 : 0;
    Rect r(box.minX() - grow, box.minY() - grow, box.width() + 2 * grow, box.height() + 2 * grow);
    return localTransform().applyToRect(r);
}

void ShapeNode::emitDraw(DrawBuilder& builder) const {
    if (!path || path->isEmpty()) return;
    bool hasFill = fillColor.a > 0, hasStroke = strokeColor.a > 0 && lineWidth > 0;
    if (!hasFill && !hasStroke) return;
    const Transform& t = builder.transform();
    // The square root of the determinant's magnitude is the transform's mean axis scale, so a
    // feather of 1 / scale is about one screen pixel. For example, scale 2 gives a feather of 0.5
    // local units.
    double scale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    double feather = isAntialiased && scale > 0 ? 1.0 / scale : 0;

    Mesh& m = mesh_;
    bool stale = m.path != path || m.lineWidth != lineWidth || m.cap != lineCap || m.hasFill != hasFill ||
                 m.hasStroke != hasStroke || std::abs(m.feather - feather) > 0.1 * std::max(feather, m.feather);
    if (stale) {
        m = Mesh{path, lineWidth, feather, lineCap, hasFill, hasStroke, {}, {}};
        double total = path->length(), along = 0;
        for (const Path::Subpath& sub : path->subpaths()) {
            bool closed = sub.closed;
            std::vector<Point> pts = cleaned(sub.points, closed);
            if (hasFill && pts.size() >= 3) {
                // The fill always treats the subpath as closed, covering the implied closing edge
                // even of an open subpath.
                std::vector<Point> poly = cleaned(sub.points, true);
                triangulate(poly, m.fill);
                if (feather > 0) featherOutline(poly, feather, m.fill);
            }
            if (hasStroke) strokePolyline(pts, closed, lineWidth / 2, feather, lineCap, along, total, m.stroke);
            // along advances by the raw point-to-point lengths, so the next subpath's u starts
            // where this one ends.
            for (size_t i = 1; i < sub.points.size(); ++i) along += (sub.points[i] - sub.points[i - 1]).length();
            if (closed && sub.points.size() > 1) along += (sub.points.front() - sub.points.back()).length();
        }
    }
    // One buffer is reused for both meshes; appendTinted clears it first.
    std::vector<Vertex> tinted;
    if (hasFill && !m.fill.empty()) {
        appendTinted(m.fill, fillColor, tinted);
        builder.addTriangles(nullptr, tinted, blendMode);
    }
    if (hasStroke && !m.stroke.empty()) {
        appendTinted(m.stroke, strokeColor, tinted);
        // Only the stroke is textured, using the uv built above; the fill above is drawn with no
        // texture.
        builder.addTriangles(strokeTexture, tinted, blendMode);
    }
}

void ShapeNode::copyShapePropertiesTo(ShapeNode& target) const {
    copyNodePropertiesTo(target);
    // The copy is given the same path value, so its mesh is built separately in its own mesh_.
    target.path = path;
    target.fillColor = fillColor;
    target.strokeColor = strokeColor;
    target.lineWidth = lineWidth;
    target.lineCap = lineCap;
    target.strokeTexture = strokeTexture;
    target.isAntialiased = isAntialiased;
    target.blendMode = blendMode;
}

NodePtr ShapeNode::makeCopy() const {
    auto node = std::make_shared<ShapeNode>();
    copyShapePropertiesTo(*node);
    return node;
}

} // namespace sk
