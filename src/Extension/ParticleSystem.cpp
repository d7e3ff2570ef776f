/*
 * Loads particle emitters and node groups from files, places them, unpauses them and optionally
 * schedules their removal. The caller attaches the results.
 */
#include "Extension/ParticleSystem.h"

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SceneLoader.h"

namespace {

void removeAfterDelay(sk::Node& node, double seconds) {
    // A delay of 0 or below runs no action, so the node stays until removed by other code.
    if (seconds > 0)
        node.runAction(sk::Action::sequence({sk::Action::wait(seconds), sk::Action::removeFromParent()}));
}

} // namespace

sk::EmitterNodePtr ParticleSystem::makeEmitter(const std::string& name, double x, double y, double z,
                                               double removeAfter) {
    auto emitter = sk::EmitterNode::fromFile(name + ".sks");
    if (!emitter) return nullptr;
    emitter->position = {x, y};
    emitter->zPosition = z;
    emitter->userInteractionEnabled = false;
    emitter->isPaused = false;
    removeAfterDelay(*emitter, removeAfter);
    return emitter;
}

sk::NodePtr ParticleSystem::nodesFromScene(const std::string& sceneName, const std::string& childName, double x,
                                           double y, double z, double removeAfter) {
    auto scene = sk::loadScene(sceneName);
    if (!scene) return nullptr;
    sk::NodePtr node;
    if (!childName.empty()) {
        node = scene->childNodeWithName(childName);
        if (!node) return nullptr;
    } else {
        node = sk::Node::create();
        // The children are copied first, since each removeFromParent changes the scene's child
        // list.
        auto children = scene->children();
        for (const auto& child : children) {
            child->removeFromParent();
            child->isPaused = false;
            node->addChild(child);
        }
    }
    node->position = {x, y};
    node->zPosition = z;
    node->userInteractionEnabled = false;
    // A named child is still attached to the loaded scene, so it is detached here. For the newly
    // made node this does nothing.
    node->removeFromParent();
    node->isPaused = false;
    removeAfterDelay(*node, removeAfter);
    return node;
}
