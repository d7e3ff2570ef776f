/*
 * Turns nodes into plain values for output and finds the nodes that tap commands aim at. dumpNode
 * calls itself on each child, so one call gives the whole subtree as nested dictionaries. findNode
 * turns a command's argument into a childNodeWithName search. centreInScene gives the point in
 * scene coordinates where a tap on a node would land.
 */
#include "NodeDump.h"

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace drive {

fnd::Value dumpNode(const sk::Node& node) {
    fnd::Dictionary d;
    d["kind"] = node.kind();
    d["class"] = node.className();
    d["name"] = node.name;
    d["position"] = fnd::Array{node.position.x, node.position.y};
    d["z"] = node.zPosition;
    d["rotation"] = node.zRotation;
    d["scale"] = fnd::Array{node.xScale, node.yScale};
    d["hidden"] = node.hidden;
    d["alpha"] = node.alpha;
    // Only sprites and labels add a field, and a sprite with no texture adds no "texture" key at
    // all.
    if (auto sprite = dynamic_cast<const sk::SpriteNode*>(&node)) {
        if (sprite->texture) d["texture"] = sprite->texture->name();
    } else if (auto label = dynamic_cast<const sk::LabelNode*>(&node)) {
        d["text"] = label->text;
    }
    fnd::Array children;
    for (const auto& child : node.children()) children.push_back(dumpNode(*child));
    d["children"] = std::move(children);
    return fnd::Value(std::move(d));
}

// An empty name finds nothing. A name that starts with "/" is passed on unchanged. Any other name
// gets "//" in front so that the search covers the whole tree; for example, "play" becomes
// "//play".
sk::NodePtr findNode(const sk::Node& root, const std::string& name) {
    if (name.empty()) return nullptr;
    if (name[0] == '/') return root.childNodeWithName(name);
    return root.childNodeWithName("//" + name);
}

std::optional<sk::Point> centreInScene(const sk::Node& node, const sk::Node& scene) {
    const sk::Rect frame = node.calculateAccumulatedFrame();
    if (frame.isNull) return std::nullopt;
    const sk::Node* parent = node.parent();
    // The accumulated frame is in the parent's coordinates, so its centre is converted from the
    // parent into the scene. A node with no parent has its centre used as it stands.
    return parent ? parent->convertPointToNode(frame.center(), scene) : frame.center();
}

} // namespace drive
