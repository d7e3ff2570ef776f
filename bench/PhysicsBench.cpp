// One physics step with N knife bodies riding a turning target: half of them handle bodies
// (non-dynamic, category 2), half blade bodies (dynamic, no gravity, testing 2 | 8), on a grid
// 40 points apart so that neighbours do not touch. The target turns 2 rad/s. Reported per body.
#include <benchmark/benchmark.h>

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

// The outline scaled into a 30-point cell, centred on the origin.
std::vector<sk::Point> fitted(const std::vector<sk::Point>& outline, sk::Point centre, double scale) {
    std::vector<sk::Point> out;
    for (auto p : outline) out.push_back((p - centre) * scale);
    return out;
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
        auto node = sk::Node::create();
        node->position = {40.0 * (i % side - side / 2), 40.0 * (i / side - side / 2)};
        node->zRotation = 0.1 * i;
        sk::PhysicsBodyPtr body;
        if (i % 2 == 0) {
            body = sk::PhysicsBody::polygon(handle);
            body->isDynamic = false;
            body->categoryBitMask = 2;
            body->contactTestBitMask = 0;
            body->collisionBitMask = 4;
        } else {
            body = sk::PhysicsBody::polygon(blade);
            body->categoryBitMask = 4;
            body->contactTestBitMask = 2 | 8 | 16;
            body->collisionBitMask = 0;
        }
        body->affectedByGravity = false;
        node->physicsBody = body;
        target->addChild(node);
    }
    auto& world = *scene->physicsWorld;
    world.simulate(*scene, 1.0 / 60);
    for (auto _ : state) {
        target->zRotation += 2.0 / 60;
        world.simulate(*scene, 1.0 / 60);
    }
    state.counters["bodies"] = double(world.bodyCount());
    state.counters["per_body"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_PhysicsStepRotatingParent)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
