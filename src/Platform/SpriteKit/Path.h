#pragma once
#include <memory>
#include <vector>

#include "Platform/Core/Geometry.h"

namespace sk {

// A 2D path kept as polylines: lines stay exact, curves and arcs are flattened when added
// (arcs in steps of at most 2 degrees, quadratic curves in steps of about 2 points).
// Coordinates are points, y up, angles radians counter-clockwise.
class Path {
public:
    struct Subpath {
        std::vector<Point> points;
        bool closed = false;
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path circle(Point centre, double radius);
    // A closed polygon through the points.
    static Path polygon(const std::vector<Point>& points);

    // Starts a new subpath at p.
    void moveTo(Point p);
    // Without a current point these start a subpath at the origin first.
    void lineTo(Point p);
    void quadCurveTo(Point end, Point control);
    // An arc of `radius` around `centre` from angle `start` to `end`. `clockwise` follows the
    // y-down convention: true sweeps towards increasing angles (counter-clockwise on the
    // y-up screen), false towards decreasing ones. An angle span of 2 pi or more gives a full
    // circle in that direction; equal angles give a single point. With a current point the arc
    // joins it by a line, else it starts a new subpath.
    void addArc(Point centre, double radius, double start, double end, bool clockwise);
    // Closes the current subpath; the next segment starts a new one at the same start point.
    void close();

    const std::vector<Subpath>& subpaths() const { return subpaths_; }
    bool isEmpty() const { return subpaths_.empty(); }
    // Every point of every subpath, in order.
    std::vector<Point> points() const;
    // Smallest rectangle around every point; Rect::null() when empty.
    Rect boundingBox() const;
    // Length along all subpaths (a closed one includes its closing segment).
    double length() const;
    // The point at distance s along the path from its first point (clamped to the ends),
    // walking the subpaths in order.
    Point pointAtLength(double s) const;

    // The dashed version: "on" pieces of each subpath as open subpaths. `lengths` alternate
    // on, off, on, ...; the pattern starts `phase` points in and restarts at every subpath.
    // Empty or all-zero lengths give an unchanged copy.
    Path dashed(double phase, const std::vector<double>& lengths) const;

private:
    std::vector<Subpath> subpaths_;
    bool open_ = false;  // the last subpath takes more segments
    Point current() const;
    Subpath& openSubpath();
};

using PathPtr = std::shared_ptr<const Path>;

} // namespace sk
