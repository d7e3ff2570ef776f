// One physics step with bodies riding a turning target, reported per body.
//  - RotatingParent: N knife bodies, half of them handle bodies (non-dynamic, category 2), half
//    blade bodies (dynamic, no gravity, testing 2 | 8 | 16), on a grid 40 points apart so that
//    neighbours do not touch. The target turns 2 rad/s.
//  - TouchingRing: N knives stuck around the rim of a round target body (category 8, testing
//    blades), 12 points apart as in a crowded level: every blade is in the target, and blades
//    and handles overlap their neighbours'. Nothing moves relative to anything else; the target
//    turns so that the knives move 4 points a frame whatever the ring's size, and the cost per
//    body should not grow with N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/Scene.h"

namespace {

const std::vector<sk::Point> kHandle{{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4},
                                     {33, 9}, {32, 15}, {35, 18}, {32, 65}, {39, 66}, {39, 73}};
const std::vector<sk::Point> kBlade{{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}};

// The outline moved so that `centre` is the origin, and scaled.
std::vector<sk::Point> fitted(const std::vector<sk::Point>& outline, sk::Point centre, double scale) {
    std::vector<sk::Point> out;
    for (auto p : outline) out.push_back((p - centre) * scale);
    return out;
}

// A knife's handle and blade bodies, with the game's masks.
sk::PhysicsBodyPtr handleBody(const std::vector<sk::Point>& outline) {
    auto body = sk::PhysicsBody::polygon(outline);
    body->isDynamic = false;
    body->categoryBitMask = 2;
    body->contactTestBitMask = 0;
    body->collisionBitMask = 4;
    body->affectedByGravity = false;
    return body;
}

sk::PhysicsBodyPtr bladeBody(const std::vector<sk::Point>& outline) {
    auto body = sk::PhysicsBody::polygon(outline);
    body->categoryBitMask = 4;
    body->contactTestBitMask = 2 | 8 | 16;
    body->collisionBitMask = 0;
    body->affectedByGravity = false;
    return body;
}

sk::NodePtr addBodyNode(const sk::NodePtr& parent, sk::PhysicsBodyPtr body) {
    auto node = sk::Node::create();
    node->physicsBody = std::move(body);
    parent->addChild(node);
    return node;
}

// Steps the scene's world with the target turning `turn` radians a frame.
void run(benchmark::State& state, sk::Scene& scene, sk::Node& target, double turn, int bodies) {
    auto& world = *scene.physicsWorld;
    world.simulate(scene, 1.0 / 60);
    for (auto _ : state) {
        target.zRotation += turn;
        world.simulate(scene, 1.0 / 60);
    }
    state.counters["bodies"] = double(world.bodyCount());
    state.counters["per_body"] =
        benchmark::Counter(double(bodies), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStepRotatingParent(benchmark::State& state) {
    const int n = int(state.range(0));
    auto scene = sk::Scene::create({768, 1024});
    scene->physicsWorld->gravity = {0, -25};
    auto target = sk::Node::create();
    scene->addChild(target);
    const int side = int(std::ceil(std::sqrt(double(n))));
    const auto handle = fitted(kHandle, {22, 40}, 0.4);
    const auto blade = fitted(kBlade, {22, 145}, 0.3);
    for (int i = 0; i < n; ++i) {
        auto node = addBodyNode(target, i % 2 == 0 ? handleBody(handle) : bladeBody(blade));
        node->position = {40.0 * (i % side - side / 2), 40.0 * (i / side - side / 2)};
        node->zRotation = 0.1 * i;
    }
    run(state, *scene, *target, 2.0 / 60, n);
}

void BM_PhysicsStepTouchingRing(benchmark::State& state) {
    const int n = int(state.range(0));
    auto scene = sk::Scene::create({768, 1024});
    scene->physicsWorld->gravity = {0, -25};
    const double radius = std::max(85.0, n * 12 / (2 * M_PI));
    auto rim = sk::PhysicsBody::circle(radius);
    rim->isDynamic = false;
    rim->categoryBitMask = 8;
    rim->contactTestBitMask = 4;
    rim->collisionBitMask = 0;
    auto target = addBodyNode(scene, rim);
    // Each knife points at the centre with its blade tip 20 points inside the rim.
    const auto handle = fitted(kHandle, {22, 112}, 1.0);
    const auto blade = fitted(kBlade, {22, 112}, 1.0);
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        auto knife = sk::Node::create();
        knife->position = sk::Point(std::cos(angle), std::sin(angle)) * (radius + 60);
        knife->zRotation = angle + M_PI / 2;
        target->addChild(knife);
        addBodyNode(knife, bladeBody(blade));
        addBodyNode(knife, handleBody(handle));
    }
    run(state, *scene, *target, 4 / (radius + 60), 2 * n + 1);
}

} // namespace

BENCHMARK(BM_PhysicsStepRotatingParent)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepTouchingRing)->Arg(20)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);
