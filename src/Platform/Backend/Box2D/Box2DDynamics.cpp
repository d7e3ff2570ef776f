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

// What the contact filter and the change checks need of a body.
struct Info {
    uint32_t category = 0, collision = 0;
    bool dynamic = false;
    bool gravity = true, rotation = true;
    double linearDamping = -1, angularDamping = -1;
    double density = -1, friction = -1, restitution = -1;
};

// b2Mul(b2Transform(p, b2Rot(angle)), (0, 0)): p itself, but for the sign of a zero coordinate,
// which the rotation decides; the sine and cosine are worked out only then.
b2Vec2 originAt(b2Vec2 p, float angle) {
    if (p.x != 0 && p.y != 0) return p;
    return b2Mul(b2Transform(p, b2Rot(angle)), b2Vec2(0, 0));
}

// A body that can touch nothing, kept out of Box2D's world and moved here, alone, by the very
// sums Box2D's step does for a body alone in its island (so no world step, and none of its
// timers, runs for the game's bodies, which never collide). Its members carry b2Body's names
// and do what b2Body's do for a body without fixtures, its centre of mass at its origin; the
// step is b2Island::Solve for one body without contacts. Force and torque are never applied,
// so they are always zero.
class FreeBody {
public:
    FreeBody() = default;
    explicit FreeBody(const b2BodyDef& def)
        : type_(def.type), position_(def.position), centre_(def.position), angle_(def.angle),
          velocity_(def.linearVelocity), angularVelocity_(def.angularVelocity), linearDamping_(def.linearDamping),
          angularDamping_(def.angularDamping), gravityScale_(def.gravityScale), fixedRotation_(def.fixedRotation),
          awake_(def.awake) {}
    // The state of a body of the world that has no fixtures left (but its time at rest, which
    // Box2D keeps to itself: it starts again).
    static FreeBody of(const b2Body& b) {
        FreeBody f;
        f.type_ = b.GetType();
        f.position_ = b.GetPosition();
        f.centre_ = b.GetWorldCenter();
        f.angle_ = b.GetAngle();
        f.velocity_ = b.GetLinearVelocity();
        f.angularVelocity_ = b.GetAngularVelocity();
        f.mass_ = b.GetMass();
        f.invMass_ = f.mass_ > 0 ? 1.0f / f.mass_ : 0;
        f.inertia_ = b.GetInertia();
        f.invInertia_ = f.inertia_ > 0 ? 1.0f / f.inertia_ : 0;
        f.linearDamping_ = b.GetLinearDamping();
        f.angularDamping_ = b.GetAngularDamping();
        f.gravityScale_ = b.GetGravityScale();
        f.fixedRotation_ = b.IsFixedRotation();
        f.awake_ = b.IsAwake();
        return f;
    }
    // The definition that makes the same body in the world.
    b2BodyDef def() const {
        b2BodyDef d;
        d.type = type_;
        d.position = position_;
        d.angle = angle_;
        d.linearVelocity = velocity_;
        d.angularVelocity = angularVelocity_;
        d.linearDamping = linearDamping_;
        d.angularDamping = angularDamping_;
        d.gravityScale = gravityScale_;
        d.fixedRotation = fixedRotation_;
        d.awake = awake_;
        return d;
    }

    b2BodyType GetType() const { return type_; }
    const b2Vec2& GetPosition() const { return position_; }
    float GetAngle() const { return angle_; }
    const b2Vec2& GetLinearVelocity() const { return velocity_; }
    float GetAngularVelocity() const { return angularVelocity_; }
    float GetMass() const { return mass_; }
    bool IsAwake() const { return awake_; }
    b2Fixture* GetFixtureList() const { return nullptr; }

    void SetType(b2BodyType type) {
        if (type_ == type) return;
        type_ = type;
        ResetMassData();
        SetAwake(true);
    }
    void SetTransform(const b2Vec2& position, float angle) {
        position_ = position;
        centre_ = originAt(position, angle);
        angle_ = angle;
    }
    void SetLinearVelocity(const b2Vec2& v) {
        if (b2Dot(v, v) > 0.0f) SetAwake(true);
        velocity_ = v;
    }
    void SetAngularVelocity(float w) {
        if (w * w > 0.0f) SetAwake(true);
        angularVelocity_ = w;
    }
    void SetAwake(bool awake) {
        awake_ = awake;
        sleepTime_ = 0;
        if (!awake) {
            velocity_.SetZero();
            angularVelocity_ = 0;
        }
    }
    void SetGravityScale(float scale) { gravityScale_ = scale; }
    void SetLinearDamping(float damping) { linearDamping_ = damping; }
    void SetAngularDamping(float damping) { angularDamping_ = damping; }
    void SetFixedRotation(bool flag) {
        if (fixedRotation_ == flag) return;
        fixedRotation_ = flag;
        angularVelocity_ = 0;
        ResetMassData();
    }
    // Without fixtures: no mass; the centre goes to the origin.
    void ResetMassData() {
        mass_ = invMass_ = inertia_ = invInertia_ = 0;
        if (type_ != b2_dynamicBody) {
            centre_ = position_;
            return;
        }
        moveCentre();
    }
    // The mass data's centre is the origin.
    void SetMassData(const b2MassData* data) {
        if (type_ != b2_dynamicBody) return;
        inertia_ = invInertia_ = 0;
        mass_ = data->mass > 0 ? data->mass : 1.0f;
        invMass_ = 1.0f / mass_;
        if (data->I > 0.0f && !fixedRotation_) {
            inertia_ = data->I - mass_ * b2Dot(data->center, data->center);
            invInertia_ = 1.0f / inertia_;
        }
        moveCentre();
    }

    // One step of h seconds under gravity (metres per second squared), while awake.
    void Step(float h, const b2Vec2& gravity) {
        if (!awake_) return;
        b2Vec2 c = centre_;
        float a = angle_;
        b2Vec2 v = velocity_;
        float w = angularVelocity_;
        if (type_ == b2_dynamicBody) {
            v += h * invMass_ * (gravityScale_ * mass_ * gravity + b2Vec2(0, 0));
            w += h * invInertia_ * 0.0f;
            v *= 1.0f / (1.0f + h * linearDamping_);
            w *= 1.0f / (1.0f + h * angularDamping_);
        }
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            const float ratio = b2_maxTranslation / translation.Length();
            v *= ratio;
        }
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) {
            const float ratio = b2_maxRotation / b2Abs(rotation);
            w *= ratio;
        }
        c += h * v;
        a += h * w;
        centre_ = c;
        angle_ = a;
        velocity_ = v;
        angularVelocity_ = w;
        // The transform's origin: c less the rotated (zero) centre.
        position_ = c.x != 0 && c.y != 0 ? c : c - b2Mul(b2Rot(a), b2Vec2(0, 0));

        constexpr float linearTolerance = b2_linearSleepTolerance * b2_linearSleepTolerance;
        constexpr float angularTolerance = b2_angularSleepTolerance * b2_angularSleepTolerance;
        if (w * w > angularTolerance || b2Dot(v, v) > linearTolerance) {
            sleepTime_ = 0;
        } else {
            sleepTime_ += h;
            if (sleepTime_ >= b2_timeToSleep) SetAwake(false);
        }
    }

private:
    // The centre of mass moved to the origin, the velocity by what the turn gives there.
    void moveCentre() {
        const b2Vec2 old = centre_;
        centre_ = originAt(position_, angle_);
        velocity_ += b2Cross(angularVelocity_, centre_ - old);
    }

    b2BodyType type_ = b2_staticBody;
    b2Vec2 position_{0, 0}, centre_{0, 0};  // the transform's origin; the centre of mass
    float angle_ = 0;
    b2Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
    float mass_ = 0, invMass_ = 0, inertia_ = 0, invInertia_ = 0;
    float linearDamping_ = 0, angularDamping_ = 0, gravityScale_ = 1;
    bool fixedRotation_ = false, awake_ = true;
    float sleepTime_ = 0;
};

// A body of the engine: Box2D's, in the world, while it has fixtures; a FreeBody otherwise.
struct Body {
    Info info;
    b2Body* world = nullptr;
    FreeBody free;
    size_t freeIndex = 0;  // in the engine's list of free bodies
};

Body* bodyOf(physics::Dynamics::Handle handle) { return reinterpret_cast<Body*>(handle); }
physics::Dynamics::Handle handleOf(Body* body) { return reinterpret_cast<physics::Dynamics::Handle>(body); }
const Info* info(b2Body* body) { return &reinterpret_cast<Body*>(body->GetUserData().pointer)->info; }

// f called with the body as Box2D or the free body holds it.
template <class F>
decltype(auto) visit(Body& body, F&& f) {
    return body.world ? f(*body.world) : f(body.free);
}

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
template <class B>
void ensureMass(B& handle) {
    if (handle.GetType() != b2_dynamicBody || handle.GetFixtureList() || handle.GetMass() > 0) return;
    b2MassData mass;
    mass.mass = 1;
    mass.center = b2Vec2(0, 0);
    mass.I = 1;
    handle.SetMassData(&mass);
}

void refilter(b2Body& handle) {
    for (b2Fixture* f = handle.GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}
void refilter(FreeBody&) {}

void setMaterial(b2Body& handle, const PhysicsBody& body) {
    for (b2Fixture* f = handle.GetFixtureList(); f; f = f->GetNext()) {
        f->SetDensity(float(body.density));
        f->SetFriction(float(body.friction));
        f->SetRestitution(float(body.restitution));
    }
}
void setMaterial(FreeBody&, const PhysicsBody&) {}

template <class B>
void applySettingsTo(B& handle, Info& i, const PhysicsBody& body) {
    if (i.dynamic != body.isDynamic) {
        i.dynamic = body.isDynamic;
        handle.SetType(body.isDynamic ? b2_dynamicBody : b2_kinematicBody);
    }
    if (i.category != body.categoryBitMask || i.collision != body.collisionBitMask) {
        i.category = body.categoryBitMask;
        i.collision = body.collisionBitMask;
        refilter(handle);
    }
    if (i.gravity != body.affectedByGravity) {
        i.gravity = body.affectedByGravity;
        handle.SetGravityScale(body.affectedByGravity ? 1.0f : 0.0f);
    }
    if (i.rotation != body.allowsRotation) {
        i.rotation = body.allowsRotation;
        handle.SetFixedRotation(!body.allowsRotation);
    }
    if (i.linearDamping != body.linearDamping || i.angularDamping != body.angularDamping) {
        i.linearDamping = body.linearDamping;
        i.angularDamping = body.angularDamping;
        handle.SetLinearDamping(float(body.linearDamping));
        handle.SetAngularDamping(float(body.angularDamping));
    }
    if (i.density != body.density || i.friction != body.friction || i.restitution != body.restitution) {
        i.density = body.density;
        i.friction = body.friction;
        i.restitution = body.restitution;
        setMaterial(handle, body);
        handle.ResetMassData();
    }
    ensureMass(handle);
}

} // namespace

struct Box2DDynamics::Impl {
    b2World world{b2Vec2(0, 0)};
    Filter filter;
    std::vector<Body*> free;
    size_t count = 0;
    bool loneBodiesInWorld = false;

    void addFree(Body* b) {
        b->freeIndex = free.size();
        free.push_back(b);
    }
    void removeFree(Body* b) {
        free[b->freeIndex] = free.back();
        free[b->freeIndex]->freeIndex = b->freeIndex;
        free.pop_back();
    }
    void enterWorld(Body* b, b2BodyDef def) {
        def.userData.pointer = reinterpret_cast<uintptr_t>(b);
        b->world = world.CreateBody(&def);
    }
};

Box2DDynamics::Box2DDynamics(LoneBodies lone) : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactFilter(&impl_->filter);
    // No force or torque is ever applied (gravity is the world's), so clearing them after each
    // step would only write zeros into every body.
    impl_->world.SetAutoClearForces(false);
    impl_->loneBodiesInWorld = lone == LoneBodies::InWorld;
}

Box2DDynamics::~Box2DDynamics() {
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) delete reinterpret_cast<Body*>(b->GetUserData().pointer);
    for (Body* b : impl_->free) delete b;
}

physics::Dynamics::Handle Box2DDynamics::create(const PhysicsBody& body, const physics::Pose& pose, bool fixtures) {
    b2BodyDef def;
    def.type = body.isDynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position = metres(pose.position);
    def.angle = float(pose.angle);
    auto* b = new Body;
    b->info.dynamic = body.isDynamic;
    if (fixtures || impl_->loneBodiesInWorld) {
        impl_->enterWorld(b, def);
        applySettingsTo(*b->world, b->info, body);
        if (fixtures) addFixtures(b->world, body, pose);
        ensureMass(*b->world);
    } else {
        b->free = FreeBody(def);
        impl_->addFree(b);
        applySettingsTo(b->free, b->info, body);
    }
    ++impl_->count;
    if (body.isDynamic) {
        setVelocity(handleOf(b), body.velocity, body.angularVelocity);
        if (body.isResting) setAwake(handleOf(b), false);
    }
    return handleOf(b);
}

void Box2DDynamics::destroy(Handle h) {
    Body* b = bodyOf(h);
    if (b->world) impl_->world.DestroyBody(b->world);
    else impl_->removeFree(b);
    delete b;
    --impl_->count;
}

void Box2DDynamics::reshape(Handle h, const PhysicsBody& body, const physics::Pose& pose, bool fixtures) {
    Body* b = bodyOf(h);
    if (!b->world) {
        if (!fixtures) return;
        // It can collide now: Box2D's world takes it over.
        impl_->removeFree(b);
        impl_->enterWorld(b, b->free.def());
    }
    b2Body* handle = b->world;
    while (b2Fixture* f = handle->GetFixtureList()) handle->DestroyFixture(f);
    if (fixtures) addFixtures(handle, body, pose);
    ensureMass(*handle);
    if (fixtures || impl_->loneBodiesInWorld) return;
    b->free = FreeBody::of(*handle);
    impl_->world.DestroyBody(handle);
    b->world = nullptr;
    impl_->addFree(b);
}

void Box2DDynamics::applySettings(Handle h, const PhysicsBody& body) {
    Body* b = bodyOf(h);
    visit(*b, [&](auto& handle) { applySettingsTo(handle, b->info, body); });
}

void Box2DDynamics::setPose(Handle h, Point position, double angle) {
    visit(*bodyOf(h), [&](auto& b) { b.SetTransform(metres(position), float(angle)); });
}
Point Box2DDynamics::position(Handle h) const {
    return visit(*bodyOf(h), [](const auto& b) { return points(b.GetPosition()); });
}
double Box2DDynamics::angle(Handle h) const {
    return visit(*bodyOf(h), [](const auto& b) { return double(b.GetAngle()); });
}

void Box2DDynamics::setVelocity(Handle h, Vector velocity, double angularVelocity) {
    visit(*bodyOf(h), [&](auto& b) {
        b.SetLinearVelocity(metres(velocity));
        b.SetAngularVelocity(float(angularVelocity));
    });
}

Vector Box2DDynamics::velocity(Handle h) const {
    return visit(*bodyOf(h), [](const auto& b) { return points(b.GetLinearVelocity()); });
}
double Box2DDynamics::angularVelocity(Handle h) const {
    return visit(*bodyOf(h), [](const auto& b) { return double(b.GetAngularVelocity()); });
}
bool Box2DDynamics::isAwake(Handle h) const {
    return visit(*bodyOf(h), [](const auto& b) { return b.IsAwake(); });
}
void Box2DDynamics::setAwake(Handle h, bool awake) {
    visit(*bodyOf(h), [&](auto& b) { b.SetAwake(awake); });
}

void Box2DDynamics::step(double dt, Vector gravity) {
    const b2Vec2 g(float(gravity.x), float(gravity.y));
    const float h = float(dt);
    if (impl_->world.GetBodyCount() > 0) {
        impl_->world.SetGravity(g);
        impl_->world.Step(h, 8, 3);
    }
    if (!(h > 0)) return;
    for (Body* b : impl_->free) b->free.Step(h, g);
}

size_t Box2DDynamics::bodyCount() const { return impl_->count; }

} // namespace backend::box2d
