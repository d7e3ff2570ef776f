#include "Platform/SpriteKit/PhysicsBody.h"

#include <cmath>
#include <numbers>

#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsWorld.h"

namespace sk {

PhysicsBodyPtr PhysicsBody::circle(double radius, Point center) {
    auto body = std::make_shared<PhysicsBody>();
    if (radius > 0 && std::isfinite(radius)) body->setShapes({}, {physics::Circle{center, radius}});
    return body;
}

PhysicsBodyPtr PhysicsBody::rectangle(Size size, Point center) {
    double w = size.width / 2, h = size.height / 2;
    return polygon({center + Point{-w, -h}, center + Point{w, -h}, center + Point{w, h}, center + Point{-w, h}});
}

PhysicsBodyPtr PhysicsBody::polygon(const std::vector<Point>& outline) {
    auto body = std::make_shared<PhysicsBody>();
    auto pieces = physics::decomposeOutline(outline);
    if (pieces.empty()) fnd::consoleLog("PhysicsBody: outline of " + std::to_string(outline.size()) + " points has no area");
    body->setShapes(std::move(pieces), {});
    return body;
}

PhysicsBodyPtr PhysicsBody::polygon(const Path& path) {
    return polygon(path.subpaths().empty() ? std::vector<Point>{} : path.subpaths().front().points);
}

PhysicsBodyPtr PhysicsBody::withShapesOf(const PhysicsBody& model) {
    auto body = std::make_shared<PhysicsBody>();
    body->setShapes(model.polygons_, model.circles_);
    return body;
}

void PhysicsBody::setShapes(std::vector<physics::Polygon> polygons, std::vector<physics::Circle> circles) {
    polygons_ = std::move(polygons);
    circles_ = std::move(circles);
    boundingRadius_ = 0;
    for (const auto& p : polygons_)
        for (Point q : p) boundingRadius_ = std::max(boundingRadius_, q.length());
    for (const auto& c : circles_) boundingRadius_ = std::max(boundingRadius_, c.center.length() + c.radius);
}

double PhysicsBody::area() const {
    double points2 = 0;
    for (const auto& p : polygons_) points2 += physics::signedArea(p);
    for (const auto& c : circles_) points2 += std::numbers::pi * c.radius * c.radius;
    return points2 / (PhysicsWorld::kPointsPerMetre * PhysicsWorld::kPointsPerMetre);
}

void PhysicsBody::setMass(double kilograms) {
    double a = area();
    if (a > 0 && kilograms >= 0 && std::isfinite(kilograms)) density = kilograms / a;
}

std::shared_ptr<Node> PhysicsBody::node() const {
    auto n = node_.lock();
    return n && n->physicsBody.get() == this ? n : nullptr;
}

} // namespace sk
