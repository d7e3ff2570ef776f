/*
 * Builds polyline paths. Curves and arcs are flattened into points as they are added, so length,
 * bounds, point-at-length and dashing all work over straight segments only. A path is a list of
 * subpaths, each a point list with a closed flag. open_ tells whether the last subpath still takes
 * points. lineTo and the curve calls start a new subpath at the current point when none is open.
 * close() ends the open subpath, and after it the current point is that subpath's start.
 */
#include "Platform/SpriteKit/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sk {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A full circle becomes 180 segments.
constexpr double kMaxArcStep = std::numbers::pi / 90;  // 2 degrees
// A curve whose control polygon is 10 points long becomes 5 segments.
constexpr double kCurveStep = 2.0;                     // points per flattened curve segment

// Visits the segments of a subpath, the closing one included.
template <class F>
void forEachSegment(const Path::Subpath& sp, F&& f) {
    // The closing segment is added only with three or more points, so a closed two-point subpath
    // yields just its one segment.
    const auto& p = sp.points;
    for (size_t i = 1; i < p.size(); ++i) f(p[i - 1], p[i]);
    if (sp.closed && p.size() > 2) f(p.back(), p.front());
}

} // namespace

Path Path::rect(const Rect& r) {
    return polygon({{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}});
}

Path Path::circle(Point centre, double radius) {
    Path p;
    // A sweep of exactly 2 pi gives 181 points, the last equal to the first. close() then drops
    // that last one, leaving 180.
    p.addArc(centre, radius, 0, kTwoPi, true);
    p.close();
    return p;
}

Path Path::polygon(const std::vector<Point>& points) {
    Path p;
    // An empty list gives an empty path, with no subpath.
    if (points.empty()) return p;
    p.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) p.lineTo(points[i]);
    p.close();
    return p;
}

Point Path::current() const {
    // With no points, the current point is the origin.
    if (subpaths_.empty() || subpaths_.back().points.empty()) return {};
    const Subpath& sp = subpaths_.back();
    return open_ ? sp.points.back() : sp.points.front();
}

Path::Subpath& Path::openSubpath() {
    // Without an open subpath, a new one starts at current(). After close() that is the closed
    // subpath's start; on an empty path it is the origin.
    if (!open_) {
        Point start = current();
        subpaths_.push_back({{start}, false});
        open_ = true;
    }
    return subpaths_.back();
}

void Path::moveTo(Point p) {
    // moveTo always starts a new subpath, so an open subpath holding only one point is left as a
    // lone point.
    subpaths_.push_back({{p}, false});
    open_ = true;
}

void Path::lineTo(Point p) { openSubpath().points.push_back(p); }

void Path::quadCurveTo(Point end, Point control) {
    Subpath& sp = openSubpath();
    Point start = sp.points.back();
    // The control polygon is at least as long as the curve. For start (0,0), control (10,0) and
    // end (10,10): approx 20 gives 10 steps, t = 0.1, 0.2 ... 1. Each point uses the quadratic
    // Bernstein form.
    double approx = (control - start).length() + (end - control).length();
    int steps = std::clamp(int(std::ceil(approx / kCurveStep)), 1, 512);
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        sp.points.push_back(start * (u * u) + control * (2 * u * t) + end * (t * t));
    }
}

void Path::addArc(Point centre, double radius, double start, double end, bool clockwise) {
    // The sweep goes the asked way; a span of a whole turn or more is one full turn.
    double sweep = end - start;
    if (clockwise) {
        double m = std::fmod(sweep, kTwoPi);
        sweep = sweep >= kTwoPi ? kTwoPi : (m < 0 ? m + kTwoPi : m);
    } else {
        double m = std::fmod(sweep, kTwoPi);
        sweep = sweep <= -kTwoPi ? -kTwoPi : (m > 0 ? m - kTwoPi : m);
    }
    Point first = centre + Point(std::cos(start), std::sin(start)) * radius;
    // An open subpath is joined to the arc's first point by a line, as lineTo.
    if (open_) lineTo(first);
    else moveTo(first);
    // A sweep of pi/2 gives 45 steps of 2 degrees.
    int steps = int(std::ceil(std::abs(sweep) / kMaxArcStep));
    Subpath& sp = subpaths_.back();
    for (int i = 1; i <= steps; ++i) {
        double a = start + sweep * i / steps;
        sp.points.push_back(centre + Point(std::cos(a), std::sin(a)) * radius);
    }
}

void Path::close() {
    if (!open_) return;
    Subpath& sp = subpaths_.back();
    // A closing point equal to the start is dropped: the closing segment draws it.
    if (sp.points.size() > 2 && (sp.points.back() - sp.points.front()).length() < 1e-9) sp.points.pop_back();
    sp.closed = true;
    open_ = false;
}

std::vector<Point> Path::points() const {
    std::vector<Point> out;
    // Subpath boundaries are lost in this flat list.
    for (const Subpath& sp : subpaths_) out.insert(out.end(), sp.points.begin(), sp.points.end());
    return out;
}

Rect Path::boundingBox() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Subpath& sp : subpaths_) {
        for (Point p : sp.points) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    // An empty path, or one whose subpaths have no points, gives Rect::null().
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect::null();
}

double Path::length() const {
    double total = 0;
    for (const Subpath& sp : subpaths_) forEachSegment(sp, [&](Point a, Point b) { total += (b - a).length(); });
    return total;
}

// Segments are counted in order across subpaths; the gap between subpaths adds no length. With
// segments of 3 and 4 and s = 5, the first leaves s = 2, and the second returns its midpoint. s at
// or below 0 gives the first point. s past the total gives the end of the last segment visited.
Point Path::pointAtLength(double s) const {
    if (subpaths_.empty()) return {};
    Point last = subpaths_.front().points.front();
    if (s <= 0) return last;
    bool found = false;
    Point result;
    for (const Subpath& sp : subpaths_) {
        forEachSegment(sp, [&](Point a, Point b) {
            if (found) return;
            double len = (b - a).length();
            if (s <= len && len > 0) {
                result = a + (b - a) * (s / len);
                found = true;
                return;
            }
            s -= len;
            last = b;
        });
        if (found) return result;
    }
    return last;
}

// Even indexes of lengths are drawn and odd ones skipped; negative entries count as 0. With no
// positive total, the path is returned as it is. Each subpath restarts the pattern at phase.
// Example: lengths {4, 2} and phase 5 gives into 5, passes entry 0 leaving 1, and starts in gap 1
// with 1 left.
Path Path::dashed(double phase, const std::vector<double>& lengths) const {
    double period = 0;
    for (double l : lengths) period += std::max(0.0, l);
    if (period <= 0) return *this;
    Path out;
    for (const Subpath& sp : subpaths_) {
        // Position in the pattern: which entry, and how much of it is left.
        size_t index = 0;
        double into = std::fmod(phase, period);
        if (into < 0) into += period;
        while (into >= std::max(0.0, lengths[index])) {
            into -= std::max(0.0, lengths[index]);
            index = (index + 1) % lengths.size();
        }
        double left = std::max(0.0, lengths[index]) - into;
        bool on = index % 2 == 0;
        bool drawing = false;
        // A single-point subpath that starts inside a dash is kept as a dot.
        if (on && sp.points.size() == 1) out.subpaths_.push_back({{sp.points.front()}, false});
        forEachSegment(sp, [&](Point a, Point b) {
            double len = (b - a).length(), at = 0;
            while (at < len) {
                double step = std::min(left, len - at);
                Point from = a + (b - a) * (at / len), to = a + (b - a) * ((at + step) / len);
                if (on) {
                    // A new output subpath begins with each dash. drawing stays true across
                    // segment joins, so a dash that turns a corner stays one subpath.
                    if (!drawing) out.subpaths_.push_back({{from}, false});
                    out.subpaths_.back().points.push_back(to);
                    drawing = true;
                }
                at += step;
                left -= step;
                // The small tolerance absorbs floating-point leftovers, so a dash ending exactly
                // on a vertex does not leave a sliver.
                if (left <= 1e-12) {
                    index = (index + 1) % lengths.size();
                    left = std::max(0.0, lengths[index]);
                    on = index % 2 == 0;
                    drawing = false;
                }
            }
        });
    }
    // Every output subpath is open, and open_ false makes the next drawing call start a new
    // subpath.
    out.open_ = false;
    return out;
}

} // namespace sk
