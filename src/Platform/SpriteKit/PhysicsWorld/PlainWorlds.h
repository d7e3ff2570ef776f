#pragma once
// Worlds without their shortcuts, for tests that compare contacts with them.
#include <cassert>
#include <functional>
#include <memory>
#include <utility>

#include "Platform/SpriteKit/PhysicsDynamics.h"

namespace sk::physics {

// While one lives, every world made finds its contacts the plain way: no body is parked on a
// turning anchor, bodies that move as one are tested like any others, every pair whose boxes
// meet is tested at every sub-step of its sweep with nothing settled from an earlier test, and
// the engine is the one `engine` makes (one that steps lone bodies in its world). Such a world
// must report the same contacts, in the same frames, as a world made without it. One at a time,
// on the thread that makes and steps the worlds.
class PlainWorlds {
public:
    using EngineMaker = std::function<std::unique_ptr<Dynamics>()>;

    explicit PlainWorlds(EngineMaker engine) {
        assert(!maker() && engine);
        maker() = std::move(engine);
    }
    ~PlainWorlds() { maker() = nullptr; }
    PlainWorlds(const PlainWorlds&) = delete;
    PlainWorlds& operator=(const PlainWorlds&) = delete;

    // Whether one lives, and the engine it makes for each world.
    static bool active() { return bool(maker()); }
    static std::unique_ptr<Dynamics> plainEngine() { return maker()(); }

private:
    static EngineMaker& maker() {
        static EngineMaker made;
        return made;
    }
};

} // namespace sk::physics
