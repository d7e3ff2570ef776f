#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

// Optional interface of classes built from scene files: called once the node's properties,
// user data and children (and, for a scene, the whole tree) are set, children before parents.
class SceneFileNode {
public:
    virtual ~SceneFileNode() = default;
    virtual void didLoadFromSceneFile() = 0;
};

// Builds nodes by class name for the scene-file loader. Each class has a kind, one of
// "node", "sprite", "label", "shape", "crop", "emitter", "scene"; its factory must return a
// node of that kind's type (a SpriteNode for "sprite", a Scene for "scene", ...).
// Built in: SKNode, SKSpriteNode, SKLabelNode, SKShapeNode, SKCropNode, SKEmitterNode, SKScene.
class ClassRegistry {
public:
    using Factory = std::function<NodePtr()>;

    static ClassRegistry& shared();

    // Registers or replaces a class. An unknown kind is reported as an error and ignored.
    void registerClass(const std::string& className, const std::string& kind, Factory factory);
    template <class T>
    void registerClass(const std::string& className, const std::string& kind) {
        static_assert(std::is_base_of_v<Node, T>, "scene-file classes are nodes");
        registerClass(className, kind, [] { return NodePtr(std::make_shared<T>()); });
    }

    bool hasClass(const std::string& className) const;
    // The kind a class was registered with; nullopt for unknown classes.
    std::optional<std::string> kindOf(const std::string& className) const;
    // A fresh node of the class (null for unknown classes or a factory that returns none).
    NodePtr create(const std::string& className) const;

    // The class used for a node that names no class ("sprite" -> "SKSpriteNode").
    static std::string defaultClassForKind(const std::string& kind);
    static bool isKnownKind(const std::string& kind);

private:
    ClassRegistry();
    struct Entry {
        std::string kind;
        Factory factory;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry> classes_;
};

// Scene file: resources/Scenes/<name>.json, one JSON object, the scene:
//   { "class": "ZMGameScene", "name": "...", "size": [768, 1024], "anchor": [0.5, 0.5],
//     "backgroundColor": "#262626", "userData": {...}, "children": [ node, ... ] }
// A node:
//   { "kind": "sprite", "class": "ZMButton", "name": "playBtn", "children": [ node, ... ],
//     "position": [x, y], "z": 0, "rotation": 0 (radians), "scale": 1 or [x, y], "alpha": 1,
//     "hidden": false, "paused": false, "speed": 1, "userInteractionEnabled": false,
//     "userData": { any JSON; integers stay integers, fractions fractions }, ...kind fields }
// Kind fields (every one optional):
//   node    none
//   sprite  "texture" (image name; the size defaults to the texture's), "size" [w, h],
//           "anchor" [x, y], "color" "#RRGGBB[AA]", "colorBlendFactor", "blendMode"
//           (alpha, add, multiply, screen, replace)
//   label   "text", "font", "fontSize", "fontColor", "color", "colorBlendFactor", "blendMode",
//           "hAlign" (left, center, right), "vAlign" (baseline, center, top, bottom),
//           "numberOfLines" (0: no limit), "preferredMaxLayoutWidth"
//   shape   "path": {"rect": [x, y, w, h]} | {"circle": [x, y, radius]} |
//           {"points": [[x, y], ...], "closed": false}, "fill", "stroke", "lineWidth",
//           "lineCap" (butt, round, square), "blendMode"
//   crop    "mask": a node (not part of the tree)
//   emitter "particle": a particle file name (Particles/<name>.json)
// "kind" may be left out when "class" names a registered class (its kind is used), or for a
// plain node. "class" defaults to the kind's built-in class. Unknown fields are faults.

// Loads a scene file. `name` is a scene name found through the bundle ("ZMGameScene" or
// "QPNewGameNode.sks" -> Scenes/<stem>.json) or a path to a file. A missing file gives null
// without a message; a malformed file (bad JSON, unknown class, kind not matching the class,
// wrong-typed or unknown field) gives null and reports each fault as an "error" event naming
// the file and the node path.
ScenePtr loadScene(const std::string& name);
ScenePtr loadSceneFile(const std::string& path);
// Loads a scene from JSON text; `fileLabel` names it in error messages.
ScenePtr loadSceneFromString(const std::string& text, const std::string& fileLabel);

// The path of a scene file by name (see loadScene), or nullopt when there is none.
std::optional<std::string> sceneFilePath(const std::string& name);

// One named node of a scene file, taken out of its loaded scene: a direct child of that
// name, else the first in the whole tree ("//" paths are used as given). Null when the file
// cannot be loaded or holds no such node.
NodePtr nodesFromScene(const std::string& sceneName, const std::string& childName);

} // namespace sk
