/*
 * Builds physics bodies from a circle, a rectangle, a point outline or a path's first subpath.
 * Every polygon route goes through polygon(outline), which takes convex pieces from a shared cache
 * of recent decompositions, so repeated outlines are not decomposed again. setShapes stores the
 * shapes and works out the bounding radius from them. area(), mass() and setMass() derive their
 * values from the stored shapes. node() gives the node only while that node still carries this
 * very body.
 */
#include "Platform/SpriteKit/PhysicsBody.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <numbers>

#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsWorld.h"

namespace sk {

namespace {

// The pieces of the outlines decomposed last: bodies are made from a few outlines over and over
// (every knife skin's two, a level's obstacles), and an outline the same to the bit has the same
// pieces.
class OutlinePieces {
public:
    // Linear scan, comparing coordinates as raw bytes, so 0.0 and -0.0 differ. Two empty outlines
    // match without calling memcmp on their possibly null data. The caller gets a copy of the
    // pieces, never a reference into the deque.
    std::vector<physics::Polygon> of(const std::vector<Point>& outline) {
        std::lock_guard lock(mutex_);
        for (const Kept& k : kept_)
            if (k.outline.size() == outline.size() &&
                (outline.empty() || std::memcmp(k.outline.data(), outline.data(), outline.size() * sizeof(Point)) == 0))
                return k.pieces;
        // First in, first out: a hit does not move its entry, so the oldest decomposition is
        // dropped even if it is still in use.
        if (kept_.size() == kKept) kept_.pop_front();
        kept_.push_back({outline, physics::decomposeOutline(outline)});
        return kept_.back().pieces;
    }

private:
    static constexpr size_t kKept = 256;  // above the knife skins' 162 outlines
    struct Kept {
        std::vector<Point> outline;
        std::vector<physics::Polygon> pieces;
    };
    std::mutex mutex_;
    std::deque<Kept> kept_;
};

} // namespace

PhysicsBodyPtr PhysicsBody::circle(double radius, Point center) {
    auto body = std::make_shared<PhysicsBody>();
    // A zero, negative or non-finite radius leaves the body without shapes, so its area is 0.
    if (radius > 0 && std::isfinite(radius)) body->setShapes({}, {physics::Circle{center, radius}});
    return body;
}

PhysicsBodyPtr PhysicsBody::rectangle(Size size, Point center) {
    double w = size.width / 2, h = size.height / 2;
    // Corners run counter-clockwise for a positive size: a 10 by 4 size gives x of plus or minus 5
    // and y of plus or minus 2. A negative size reverses the order, which decomposeOutline turns
    // back.
    return polygon({center + Point{-w, -h}, center + Point{w, -h}, center + Point{w, h}, center + Point{-w, h}});
}

PhysicsBodyPtr PhysicsBody::polygon(const std::vector<Point>& outline) {
    auto body = std::make_shared<PhysicsBody>();
    static OutlinePieces known;
    auto pieces = known.of(outline);
    // The body is still returned, with no shapes.
    if (pieces.empty()) fnd::consoleLog("PhysicsBody: outline of " + std::to_string(outline.size()) + " points has no area");
    body->setShapes(std::move(pieces), {});
    return body;
}

PhysicsBodyPtr PhysicsBody::polygon(const Path& path) {
    // Only the first subpath's points are used; its closed flag and any later subpaths are
    // ignored.
    return polygon(path.subpaths().empty() ? std::vector<Point>{} : path.subpaths().front().points);
}

void PhysicsBody::setShapes(std::vector<physics::Polygon> polygons, std::vector<physics::Circle> circles) {
    polygons_ = std::move(polygons);
    circles_ = std::move(circles);
    boundingRadius_ = 0;
    // For polygons the farthest point from the origin is always a vertex, so checking vertices is
    // enough.
    for (const auto& p : polygons_)
        for (Point q : p) boundingRadius_ = std::max(boundingRadius_, q.length());
    for (const auto& c : circles_) boundingRadius_ = std::max(boundingRadius_, c.center.length() + c.radius);
}

double PhysicsBody::area() const {
    double points2 = 0;
    for (const auto& p : polygons_) points2 += physics::signedArea(p);
    for (const auto& c : circles_) points2 += std::numbers::pi * c.radius * c.radius;
    // Pieces are counter-clockwise, so each signed area is positive. Dividing by points per metre
    // squared converts square points to square metres.
    return points2 / (PhysicsWorld::kPointsPerMetre * PhysicsWorld::kPointsPerMetre);
}

void PhysicsBody::setMass(double kilograms) {
    double a = area();
    // On a body without area, or with a negative or non-finite mass, the density is left as it
    // was.
    if (a > 0 && kilograms >= 0 && std::isfinite(kilograms)) density = kilograms / a;
}

std::shared_ptr<Node> PhysicsBody::node() const {
    auto n = node_.lock();
    // Null if the node is gone or now carries a different body.
    return n && n->physicsBody.get() == this ? n : nullptr;
}

} // namespace sk
