#include "Platform/SpriteKit/PhysicsWorld.h"

namespace sk {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::simulate(Scene&, double) {}

} // namespace sk
