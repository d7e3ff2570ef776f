/*
 * Keeps one engine maker in a function-local static: the constructor installs it, the destructor
 * empties it, and active() and plainEngine() read it.
 */
#include "Platform/SpriteKit/PhysicsWorld/PlainWorlds.h"

#include <cassert>
#include <utility>

namespace sk::physics {

namespace {

std::function<std::unique_ptr<Dynamics>()>& plainEngineMaker() {
    static std::function<std::unique_ptr<Dynamics>()> maker;
    return maker;
}

} // namespace

PlainWorlds::PlainWorlds(std::function<std::unique_ptr<Dynamics>()> engine) {
    // One at a time, and never with an empty maker.
    assert(!plainEngineMaker() && engine);
    plainEngineMaker() = std::move(engine);
}

PlainWorlds::~PlainWorlds() { plainEngineMaker() = nullptr; }

bool PlainWorlds::active() { return bool(plainEngineMaker()); }

// Call only while active(); an empty std::function throws bad_function_call.
std::unique_ptr<Dynamics> PlainWorlds::plainEngine() { return plainEngineMaker()(); }

} // namespace sk::physics
