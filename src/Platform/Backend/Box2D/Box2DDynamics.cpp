#include "Platform/Backend/Box2D/Box2DDynamics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsWorld.h"

namespace backend::box2d {

using sk::PhysicsBody;
using sk::Point;
using sk::Transform;
using sk::Vector;
namespace physics = sk::physics;

namespace {

constexpr double kScale = sk::PhysicsWorld::kPointsPerMetre;

b2Vec2 metres(Point p) { return {float(p.x / kScale), float(p.y / kScale)}; }
Point points(b2Vec2 v) { return {double(v.x) * kScale, double(v.y) * kScale}; }

// What the contact filter and the change checks need, hung on each body.
struct Info {
    uint32_t category = 0, collision = 0;
    bool dynamic = false;
    bool gravity = true, rotation = true;
    double linearDamping = -1, angularDamping = -1;
    double density = -1, friction = -1, restitution = -1;
};

Info* info(b2Body* body) { return reinterpret_cast<Info*>(body->GetUserData().pointer); }

// The engine's handles are Box2D's bodies.
b2Body* bodyOf(physics::Dynamics::Handle handle) { return reinterpret_cast<b2Body*>(handle); }
physics::Dynamics::Handle handleOf(b2Body* body) { return reinterpret_cast<physics::Dynamics::Handle>(body); }

class Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Info* a = info(fa->GetBody());
        const Info* b = info(fb->GetBody());
        bool aPushed = a->dynamic && (a->collision & b->category) != 0;
        bool bPushed = b->dynamic && (b->collision & a->category) != 0;
        if (a->dynamic && b->dynamic) return aPushed && bPushed;
        return aPushed || bPushed;
    }
};

// Box2D wants convex pieces of 3 to 8 well separated points with some area; anything
// thinner becomes a small circle of the same area (only the dynamics see it).
bool usablePolygon(const std::vector<b2Vec2>& v) {
    if (v.size() < 3 || v.size() > b2_maxPolygonVertices) return false;
    const float weld = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (b2DistanceSquared(v[i], v[j]) <= weld * weld * 4) return false;
    float area = 0;
    for (size_t i = 0; i < v.size(); ++i) area += b2Cross(v[i], v[(i + 1) % v.size()]);
    return std::abs(area) / 2 > 16 * b2_linearSlop * b2_linearSlop;
}

void addFixtures(b2Body* handle, const PhysicsBody& body, const physics::Pose& pose) {
    Transform s = pose.shape();
    double det = s.a * s.d - s.b * s.c;
    double radiusScale = std::sqrt(std::abs(det));
    b2FixtureDef def;
    def.density = float(body.density);
    def.friction = float(body.friction);
    def.restitution = float(body.restitution);

    auto addCircle = [&](Point center, double radius) {
        if (!(radius > 0)) return;
        b2CircleShape shape;
        shape.m_p = metres(center);
        shape.m_radius = float(radius / kScale);
        def.shape = &shape;
        handle->CreateFixture(&def);
    };
    for (const auto& piece : body.polygons()) {
        std::vector<b2Vec2> v;
        for (Point p : piece) v.push_back(metres(s.apply(p)));
        if (usablePolygon(v)) {
            b2PolygonShape shape;
            shape.Set(v.data(), int32(v.size()));
            def.shape = &shape;
            handle->CreateFixture(&def);
            continue;
        }
        Point centre;
        for (Point p : piece) centre += p;
        centre = s.apply(centre / double(piece.size()));
        addCircle(centre, std::sqrt(std::abs(physics::signedArea(piece) * det) / std::numbers::pi));
    }
    for (const auto& c : body.circles()) addCircle(s.apply(c.center), c.radius * radiusScale);
}

// A dynamic body without fixtures would have no mass and ignore gravity.
void ensureMass(b2Body* handle) {
    if (handle->GetType() != b2_dynamicBody || handle->GetFixtureList() || handle->GetMass() > 0) return;
    b2MassData mass;
    mass.mass = 1;
    mass.center = b2Vec2(0, 0);
    mass.I = 1;
    handle->SetMassData(&mass);
}

} // namespace

struct Box2DDynamics::Impl {
    b2World world{b2Vec2(0, 0)};
    Filter filter;
    size_t count = 0;
};

Box2DDynamics::Box2DDynamics() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactFilter(&impl_->filter);
    // No force or torque is ever applied (gravity is the world's), so clearing them after each
    // step would only write zeros into every body.
    impl_->world.SetAutoClearForces(false);
}

Box2DDynamics::~Box2DDynamics() {
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) delete info(b);
}

physics::Dynamics::Handle Box2DDynamics::create(const PhysicsBody& body, const physics::Pose& pose, bool fixtures) {
    b2BodyDef def;
    def.type = body.isDynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position = metres(pose.position);
    def.angle = float(pose.angle);
    auto* data = new Info;
    data->dynamic = body.isDynamic;
    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
    b2Body* handle = impl_->world.CreateBody(&def);
    ++impl_->count;
    applySettings(handleOf(handle), body);
    if (fixtures) addFixtures(handle, body, pose);
    ensureMass(handle);
    if (body.isDynamic) {
        setVelocity(handleOf(handle), body.velocity, body.angularVelocity);
        if (body.isResting) handle->SetAwake(false);
    }
    return handleOf(handle);
}

void Box2DDynamics::destroy(Handle h) {
    b2Body* handle = bodyOf(h);
    delete info(handle);
    impl_->world.DestroyBody(handle);
    --impl_->count;
}

void Box2DDynamics::reshape(Handle h, const PhysicsBody& body, const physics::Pose& pose, bool fixtures) {
    b2Body* handle = bodyOf(h);
    while (b2Fixture* f = handle->GetFixtureList()) handle->DestroyFixture(f);
    if (fixtures) addFixtures(handle, body, pose);
    ensureMass(handle);
}

void Box2DDynamics::applySettings(Handle h, const PhysicsBody& body) {
    b2Body* handle = bodyOf(h);
    Info* i = info(handle);
    if (i->dynamic != body.isDynamic) {
        i->dynamic = body.isDynamic;
        handle->SetType(body.isDynamic ? b2_dynamicBody : b2_kinematicBody);
    }
    if (i->category != body.categoryBitMask || i->collision != body.collisionBitMask) {
        i->category = body.categoryBitMask;
        i->collision = body.collisionBitMask;
        for (b2Fixture* f = handle->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    if (i->gravity != body.affectedByGravity) {
        i->gravity = body.affectedByGravity;
        handle->SetGravityScale(body.affectedByGravity ? 1.0f : 0.0f);
    }
    if (i->rotation != body.allowsRotation) {
        i->rotation = body.allowsRotation;
        handle->SetFixedRotation(!body.allowsRotation);
    }
    if (i->linearDamping != body.linearDamping || i->angularDamping != body.angularDamping) {
        i->linearDamping = body.linearDamping;
        i->angularDamping = body.angularDamping;
        handle->SetLinearDamping(float(body.linearDamping));
        handle->SetAngularDamping(float(body.angularDamping));
    }
    if (i->density != body.density || i->friction != body.friction || i->restitution != body.restitution) {
        i->density = body.density;
        i->friction = body.friction;
        i->restitution = body.restitution;
        for (b2Fixture* f = handle->GetFixtureList(); f; f = f->GetNext()) {
            f->SetDensity(float(body.density));
            f->SetFriction(float(body.friction));
            f->SetRestitution(float(body.restitution));
        }
        handle->ResetMassData();
    }
    ensureMass(handle);
}

void Box2DDynamics::setPose(Handle h, Point position, double angle) { bodyOf(h)->SetTransform(metres(position), float(angle)); }
Point Box2DDynamics::position(Handle h) const { return points(bodyOf(h)->GetPosition()); }
double Box2DDynamics::angle(Handle h) const { return bodyOf(h)->GetAngle(); }

void Box2DDynamics::setVelocity(Handle h, Vector velocity, double angularVelocity) {
    b2Body* handle = bodyOf(h);
    handle->SetLinearVelocity(metres(velocity));
    handle->SetAngularVelocity(float(angularVelocity));
}

Vector Box2DDynamics::velocity(Handle h) const { return points(bodyOf(h)->GetLinearVelocity()); }
double Box2DDynamics::angularVelocity(Handle h) const { return bodyOf(h)->GetAngularVelocity(); }
bool Box2DDynamics::isAwake(Handle h) const { return bodyOf(h)->IsAwake(); }
void Box2DDynamics::setAwake(Handle h, bool awake) { bodyOf(h)->SetAwake(awake); }

void Box2DDynamics::step(double dt, Vector gravity) {
    impl_->world.SetGravity(b2Vec2(float(gravity.x), float(gravity.y)));
    impl_->world.Step(float(dt), 8, 3);
}

size_t Box2DDynamics::bodyCount() const { return impl_->count; }

} // namespace backend::box2d
