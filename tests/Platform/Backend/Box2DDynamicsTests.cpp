/*
 * Checks that Box2DDynamics, when it moves a body that can collide with nothing by itself
 * (LoneBodies::Here), gives exactly what stepping that body in Box2D's world gives
 * (LoneBodies::InWorld). Each Case configures a circle body, sets a starting pose, and lists
 * changes to apply at given frames before that frame's step. play runs 90 steps of 1/60 s under
 * gravity and records a State after each step. States compare the raw bits of position, angle and
 * velocities, so even the sign of a zero must match.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Backend/Box2D/Box2DDynamics.h"
#include "Platform/SpriteKit/PhysicsBody.h"

using backend::box2d::Box2DDynamics;
using sk::physics::Dynamics;
using sk::physics::Pose;

namespace {

constexpr double kDt = 1.0 / 60;
const sk::Vector kGravity{0, -9.8};

// What the engine says of a body after a step, to the bit (a zero's sign included).
struct State {
    // Stored as bit patterns through bit_cast, so -0.0 and 0.0 differ and equality is exact.
    uint64_t x, y, angle, vx, vy, w;
    bool awake;
    bool operator==(const State&) const = default;
};

State stateOf(const Dynamics& d, Dynamics::Handle h) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    const sk::Point p = d.position(h);
    const sk::Vector v = d.velocity(h);
    return {bits(p.x), bits(p.y), bits(d.angle(h)), bits(v.x), bits(v.y), bits(d.angularVelocity(h)), d.isAwake(h)};
}

using Change = std::function<void(Dynamics&, Dynamics::Handle, sk::PhysicsBody&)>;

struct Case {
    const char* name;
    std::function<void(sk::PhysicsBody&)> setUp;
    Pose pose;
    std::vector<std::pair<int, Change>> changes;  // before the step of that frame
};

// Edits the shared sk body and then passes it to applySettings, so the change reaches the engine
// handle.
Change settings(std::function<void(sk::PhysicsBody&)> change) {
    return [change](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody& b) {
        change(b);
        d.applySettings(h, b);
    };
}

// Each call builds its own engine and body, so the two modes compared share no state.
std::vector<State> play(const Case& c, Box2DDynamics::LoneBodies lone, int frames) {
    Box2DDynamics dynamics(lone);
    auto body = sk::PhysicsBody::circle(12);
    c.setUp(*body);
    Dynamics::Handle h = dynamics.create(*body, c.pose, false);
    std::vector<State> states;
    for (int frame = 0; frame < frames; ++frame) {
        // Changes for a frame run in list order before that frame's step, so a change at frame 0
        // acts before any motion.
        for (const auto& [at, change] : c.changes)
            if (at == frame) change(dynamics, h, *body);
        dynamics.step(kDt, kGravity);
        states.push_back(stateOf(dynamics, h));
    }
    dynamics.destroy(h);
    return states;
}

Pose at(double x, double y, double angle) {
    Pose p;
    p.position = {x, y};
    p.angle = angle;
    return p;
}

} // namespace

// A body that can collide with nothing is moved by the engine itself: every step must leave it
// exactly where Box2D's own world step would, with the same velocities and sleep.
TEST(Box2DDynamics, LoneBodiesMoveToTheBitAsInBox2DsWorld) {
    // Without gravity and with no velocity the body stays still, so it can fall asleep.
    const auto resting = [](sk::PhysicsBody& b) { b.affectedByGravity = false; };
    const Case cases[] = {
        {"falls with damping and spin",
         [](sk::PhysicsBody& b) {
             b.velocity = {200, 300};
             b.angularVelocity = 2;
         },
         at(120, 340, 0.3), {}},
        {"rests, falls asleep, is woken", resting, at(-40, 10, 1),
         {{45, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {0, 30}, 0); }}}},
        {"too fast: translation and rotation clamped",
         [](sk::PhysicsBody& b) {
             // Speeds far beyond the engine's limits trigger the clamps, and zero damping leaves
             // the clamp as the only thing reducing them.
             b.velocity = {90000, -40000};
             b.angularVelocity = 500;
             b.linearDamping = b.angularDamping = 0;
         },
         at(5, 5, 0), {}},
        {"kinematic, carried by its velocity",
         [](sk::PhysicsBody& b) { b.isDynamic = false; }, at(10, 20, 0.5),
         {{0, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {60, -30}, 1.5); }},
          {20, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {}, 0); }}}},
        {"on an axis, turned past a right angle, rotation locked",
         [](sk::PhysicsBody& b) {
             b.affectedByGravity = false;
             b.velocity = {0, 50};
             b.angularVelocity = -1;
         },
         at(0, 0, 3), {{10, settings([](sk::PhysicsBody& b) { b.allowsRotation = false; })},
                       {20, settings([](sk::PhysicsBody& b) { b.allowsRotation = true; })}}},
        {"changes kind and material",
         [](sk::PhysicsBody& b) { b.velocity = {-70, 100}; }, at(300, -200, -2),
         {{20, settings([](sk::PhysicsBody& b) { b.isDynamic = false; })},
          {40, settings([](sk::PhysicsBody& b) { b.isDynamic = true; })},
          {50, settings([](sk::PhysicsBody& b) {
               b.density = 3;
               b.linearDamping = 2;
               b.affectedByGravity = false;
           })}}},
        {"moved by hand, put to rest, woken", resting, at(1, 2, 0),
         {{10, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setPose(h, {0, -50}, -3); }},
          {15, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {5, 0}, 0.25); }},
          {25, settings([](sk::PhysicsBody& b) { b.affectedByGravity = true; })},
          {30, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setAwake(h, false); }},
          {50, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setAwake(h, true); }}}},
        // A zero's sign comes from the body's turn where a coordinate is zero.
        {"kinematic on the axis, unturned", [](sk::PhysicsBody& b) { b.isDynamic = false; }, at(-0.0, 40, 0),
         {{0, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {-0.0, 30}, 0); }},
          {5, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setPose(h, {-0.0, 60}, 0); }}}},
        {"kinematic on the axis, turned past a right angle", [](sk::PhysicsBody& b) { b.isDynamic = false; },
         at(-0.0, 40, 3), {{0, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody&) { d.setVelocity(h, {-0.0, 30}, 0); }}}},
        {"gains fixtures while falling, loses them again", [](sk::PhysicsBody&) {}, at(50, 500, 0),
         {{10, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody& b) { d.reshape(h, b, at(0, 0, 0), true); }},
          {30, [](Dynamics& d, Dynamics::Handle h, sk::PhysicsBody& b) { d.reshape(h, b, at(0, 0, 0), false); }}}},
    };
    // Both modes replay the same case, so any difference comes from the mode alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto alone = play(c, Box2DDynamics::LoneBodies::Here, 90);
        const auto inWorld = play(c, Box2DDynamics::LoneBodies::InWorld, 90);
        // ASSERT stops at the first differing frame and reports its number.
        for (size_t frame = 0; frame < alone.size(); ++frame) ASSERT_EQ(alone[frame], inWorld[frame]) << "frame " << frame;
    }
}
