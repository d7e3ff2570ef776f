#pragma once
#include <memory>
#include <string>

#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/Node.h"

// The one way the game makes particle emitters and particle groups from files. Results are
// not added to any parent; the caller adds them.
class ParticleSystem {
public:
    ParticleSystem() = delete;

    // The emitter of the particle file "<name>.sks" at (x, y), z, user interaction off, not
    // paused; removed from its parent after `removeAfter` seconds when that is above 0, kept
    // otherwise. Null when the file cannot be loaded.
    static sk::EmitterNodePtr makeEmitter(const std::string& name, double x, double y, double z,
                                          double removeAfter);

    // From the scene file `sceneName`: its direct child `childName`, or, for an empty child
    // name, a new plain node holding every child of the scene (unpaused). The result gets
    // (x, y), z, user interaction off, is unpaused and detached; removed after `removeAfter`
    // seconds when that is above 0. Null when the file or the child is missing.
    static sk::NodePtr nodesFromScene(const std::string& sceneName, const std::string& childName, double x,
                                      double y, double z, double removeAfter);
};
