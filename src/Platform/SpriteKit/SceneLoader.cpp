/*
 * Turns scene-file JSON into a node tree and keeps the table of node classes that such files may
 * name. ClassRegistry maps each class name to a kind and a factory. The Loader walks the parsed
 * JSON recursively, checks each node's kind and class against the registry, and reads its fields
 * through Fields, which records every fault in a shared Problems. loadSceneFromString runs the
 * Loader twice: a checking pass, then a building pass. It reports every fault and returns null if
 * there was any, and otherwise calls didLoadFromSceneFile on the built nodes, children first. The
 * name-based entry points resolve a name to a file before loading it.
 */
#include "Platform/SpriteKit/SceneLoader.h"

#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/JsonFields.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/ShapeNode.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace sk {

using detail::Fields;
using detail::Json;
using detail::Problems;

// ---------------------------------------------------------------------------------------------
// Registry

namespace {
// The fixed set of kinds a file may use, each paired with its built-in class name. It is a
// function-local static, so it is built on first use, whatever order other static objects are
// initialised in.
const std::map<std::string, std::string>& builtInClasses() {
    static const std::map<std::string, std::string> classes = {
        {"node", "SKNode"},   {"sprite", "SKSpriteNode"},   {"label", "SKLabelNode"}, {"shape", "SKShapeNode"},
        {"crop", "SKCropNode"}, {"emitter", "SKEmitterNode"}, {"scene", "SKScene"},
    };
    return classes;
}
} // namespace

// Registers the built-in classes under the same names builtInClasses gives as defaults, so a node
// that names only its kind finds its default class here.
ClassRegistry::ClassRegistry() {
    registerClass<Node>("SKNode", "node");
    registerClass<SpriteNode>("SKSpriteNode", "sprite");
    registerClass<LabelNode>("SKLabelNode", "label");
    registerClass<ShapeNode>("SKShapeNode", "shape");
    registerClass<CropNode>("SKCropNode", "crop");
    registerClass<EmitterNode>("SKEmitterNode", "emitter");
    registerClass("SKScene", "scene", [] { return NodePtr(std::make_shared<Scene>()); });
}

// A function-local static, so it is built once on first use and that first construction is
// thread-safe; the constructor is private, so this is the only instance.
ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

// Kinds are checked against the fixed table, not the registered classes, so registering a class
// can never add a new kind.
bool ClassRegistry::isKnownKind(const std::string& kind) { return builtInClasses().count(kind) > 0; }

std::string ClassRegistry::defaultClassForKind(const std::string& kind) {
    auto it = builtInClasses().find(kind);
    return it == builtInClasses().end() ? std::string() : it->second;
}

// Empty names, unknown kinds and empty factories are reported and dropped. Registering a name a
// second time replaces its entry, and the lock is held only for the map write.
void ClassRegistry::registerClass(const std::string& className, const std::string& kind, Factory factory) {
    if (className.empty() || !isKnownKind(kind) || !factory) {
        fnd::EventLog::emit("error", {{"text", "cannot register class '" + className + "' of kind '" + kind + "'"}});
        return;
    }
    std::lock_guard lock(mutex_);
    classes_[className] = Entry{kind, std::move(factory)};
}

bool ClassRegistry::hasClass(const std::string& className) const {
    std::lock_guard lock(mutex_);
    return classes_.count(className) > 0;
}

std::optional<std::string> ClassRegistry::kindOf(const std::string& className) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(className);
    if (it == classes_.end()) return std::nullopt;
    return it->second.kind;
}

// The factory is copied under the lock and called after the lock is released, so a factory that
// calls back into the registry does not try to lock the non-recursive mutex a second time.
NodePtr ClassRegistry::create(const std::string& className) const {
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        auto it = classes_.find(className);
        if (it == classes_.end()) return nullptr;
        factory = it->second.factory;
    }
    return factory();
}

// ---------------------------------------------------------------------------------------------
// Loader

namespace {

// Writes a field only when it was present and valid and a node exists. In the checking pass the
// target is null, so the read still happens and still records faults, but nothing is written.
template <class T, class C, class M, class V>
void assign(T* target, M C::*member, const std::optional<V>& value) {
    if (target && value) target->*member = *value;
}

// Whether a built node has the type its kind promises.
bool hasKindType(const Node& node, const std::string& kind) {
    if (kind == "sprite") return dynamic_cast<const SpriteNode*>(&node) != nullptr;
    if (kind == "label") return dynamic_cast<const LabelNode*>(&node) != nullptr;
    if (kind == "shape") return dynamic_cast<const ShapeNode*>(&node) != nullptr;
    if (kind == "crop") return dynamic_cast<const CropNode*>(&node) != nullptr;
    if (kind == "emitter") return dynamic_cast<const EmitterNode*>(&node) != nullptr;
    if (kind == "scene") return dynamic_cast<const Scene*>(&node) != nullptr;
    // A plain "node" kind accepts any Node, since every registered class derives from Node.
    return true;
}

// Two passes over the same JSON: the first (build == false) only checks it and collects every
// fault; the second, run only on a clean file, makes the nodes. So a bad file makes no node
// (and no destructor of a game class runs for it).
class Loader {
public:
    // With build false, every field reader runs against a null node and only collects faults.
    Loader(Problems& problems, bool build) : problems_(problems), build_(build) {}

    NodePtr root(const Json& json) { return node(json, "", 0); }
    const std::vector<NodePtr>& loaded() const { return loaded_; }

private:
    NodePtr node(const Json& json, const std::string& path, int depth);
    void commonFields(Fields& f, Node* n);
    void sceneFields(Fields& f, Scene* s);
    void spriteFields(Fields& f, SpriteNode* s);
    void labelFields(Fields& f, LabelNode* l);
    void shapeFields(Fields& f, ShapeNode* s);
    void cropFields(Fields& f, CropNode* c, const std::string& path, int depth);
    void emitterFields(Fields& f, EmitterNode* e);
    void children(Fields& f, Node* n, const std::string& path, int depth);

    Problems& problems_;
    bool build_;
    std::vector<NodePtr> loaded_;  // children before parents
};

// Reads a key without recording any fault: a missing or non-string value gives an empty string,
// which the caller treats as absent. The strict read through Fields comes later.
std::string peekString(const Json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

NodePtr Loader::node(const Json& json, const std::string& path, int depth) {
    bool isRoot = path.empty();
    std::string where = isRoot ? "scene" : path;
    if (!json.is_object()) {
        problems_.add(where, "a node must be an object, not " + detail::describe(json));
        return nullptr;
    }
    // kMaxDepth bounds the recursion, so a deeply nested file is reported as a fault instead of
    // recursing without limit.
    if (depth > detail::kMaxDepth) {
        problems_.add(where, "nodes are nested too deeply");
        return nullptr;
    }

    // Kind and class decide everything else; read them leniently first to label messages.
    std::string name = peekString(json, "name");
    std::string kind = peekString(json, "kind");
    std::string className = peekString(json, "class");
    auto& registry = ClassRegistry::shared();
    // The root defaults to "scene"; any other node takes its class's registered kind, else "node".
    // For example, {"class": "SKSpriteNode"} with no kind becomes a sprite, while an unregistered
    // class falls to "node" and is then reported as unknown below.
    if (kind.empty()) kind = isRoot ? "scene" : registry.kindOf(className).value_or("node");
    // For example, the third child named playBtn is labelled "children[2] 'playBtn' (sprite)".
    if (!name.empty()) where += " '" + name + "'";
    where += " (" + kind + ")";

    Fields f(json, problems_, where);
    // Reading kind and class through Fields marks them as read, so rejectUnknown at the end does
    // not count them as unknown fields.
    f.string("kind");
    f.string("class");
    if (!ClassRegistry::isKnownKind(kind)) {
        f.fail("unknown kind '" + kind + "'");
        return nullptr;
    }
    // The root must be a scene and only the root may be one, so isRoot and kind == "scene" must
    // agree.
    if (isRoot != (kind == "scene")) {
        f.fail(isRoot ? "the root of a scene file must be a scene" : "a scene cannot be a child node");
        return nullptr;
    }
    if (className.empty()) className = ClassRegistry::defaultClassForKind(kind);
    auto classKind = registry.kindOf(className);
    if (!classKind) {
        f.fail("unknown class '" + className + "'");
        return nullptr;
    }
    if (*classKind != kind) {
        f.fail("class '" + className + "' is of kind " + *classKind + ", not " + kind);
        return nullptr;
    }

    // Only the build pass calls a factory, so checking never constructs a game class. The built
    // node must also have its kind's C++ type, because the field readers below cast it with
    // static_cast.
    NodePtr n;
    if (build_) {
        n = registry.create(className);
        if (!n || !hasKindType(*n, kind)) {
            f.fail("class '" + className + "' did not make a node of kind " + kind);
            return nullptr;
        }
    }

    // A scene reads only its own fields, not the common node fields, so a "position" or "alpha" on
    // the root is reported as unknown. In the checking pass n is null and each cast yields null.
    if (kind == "scene") {
        sceneFields(f, static_cast<Scene*>(n.get()));
    } else {
        commonFields(f, n.get());
        if (kind == "sprite") spriteFields(f, static_cast<SpriteNode*>(n.get()));
        if (kind == "label") labelFields(f, static_cast<LabelNode*>(n.get()));
        if (kind == "shape") shapeFields(f, static_cast<ShapeNode*>(n.get()));
        if (kind == "crop") cropFields(f, static_cast<CropNode*>(n.get()), path, depth);
        if (kind == "emitter") emitterFields(f, static_cast<EmitterNode*>(n.get()));
    }
    // The scene's backdrop decodes on a worker while the rest of the file is read.
    if (kind == "sprite" && depth == 1 && n && !n->hidden && n->alpha > 0 && Texture::prefetchesOnLoad()) {
        const auto& texture = static_cast<SpriteNode*>(n.get())->texture;
        if (texture && !texture->isEmpty()) texture->drawnCopy()->prefetch();
    }
    // Children are read and added before this node is pushed, so loaded_ holds each child ahead of
    // the node that holds it.
    children(f, n.get(), path, depth);
    // Runs last, after every reader above has marked the keys it used.
    f.rejectUnknown();
    if (n) loaded_.push_back(n);
    return n;
}

void Loader::commonFields(Fields& f, Node* n) {
    assign(n, &Node::name, f.string("name"));
    assign(n, &Node::position, f.point("position"));
    assign(n, &Node::zPosition, f.number("z"));
    assign(n, &Node::zRotation, f.number("rotation"));
    assign(n, &Node::alpha, f.number("alpha"));
    assign(n, &Node::hidden, f.boolean("hidden"));
    assign(n, &Node::isPaused, f.boolean("paused"));
    assign(n, &Node::speed, f.number("speed"));
    assign(n, &Node::userInteractionEnabled, f.boolean("userInteractionEnabled"));
    assign(n, &Node::userData, f.dictionary("userData"));
    // "scale" may be one number or [x, y]; both components are stored.
    if (auto scale = f.scale("scale"); scale && n) {
        n->xScale = scale->x;
        n->yScale = scale->y;
    }
}

// Besides these, a scene only accepts kind, class and children, which are read in node().
void Loader::sceneFields(Fields& f, Scene* s) {
    assign(s, &Node::name, f.string("name"));
    assign(s, &Node::userData, f.dictionary("userData"));
    assign(s, &Scene::size, f.size("size"));
    assign(s, &Scene::anchorPoint, f.point("anchor"));
    assign(s, &Scene::backgroundColor, f.color("backgroundColor"));
}

// Shared by sprites, labels and shapes, so all three accept the same five names.
std::optional<BlendMode> blendMode(Fields& f) {
    return f.choice<BlendMode>("blendMode", {{"alpha", BlendMode::Alpha},
                                             {"add", BlendMode::Add},
                                             {"multiply", BlendMode::Multiply},
                                             {"screen", BlendMode::Screen},
                                             {"replace", BlendMode::Replace}});
}

// A sprite takes its texture's size unless the file gives one.
void Loader::spriteFields(Fields& f, SpriteNode* s) {
    // Both fields are read before the texture is set, so an explicit "size", assigned afterwards,
    // overrides the texture's size. An empty texture name leaves the sprite untextured.
    auto texture = f.string("texture");
    auto size = f.size("size");
    if (s && texture && !texture->empty()) {
        s->texture = Texture::named(*texture);
        s->size = s->texture->size();
    }
    assign(s, &SpriteNode::size, size);
    assign(s, &SpriteNode::anchorPoint, f.point("anchor"));
    assign(s, &SpriteNode::color, f.color("color"));
    assign(s, &SpriteNode::colorBlendFactor, f.number("colorBlendFactor"));
    assign(s, &SpriteNode::blendMode, blendMode(f));
}

void Loader::labelFields(Fields& f, LabelNode* l) {
    assign(l, &LabelNode::text, f.string("text"));
    assign(l, &LabelNode::fontName, f.string("font"));
    assign(l, &LabelNode::fontSize, f.nonNegative("fontSize"));
    assign(l, &LabelNode::fontColor, f.color("fontColor"));
    assign(l, &LabelNode::color, f.color("color"));
    assign(l, &LabelNode::colorBlendFactor, f.number("colorBlendFactor"));
    assign(l, &LabelNode::blendMode, blendMode(f));
    assign(l, &LabelNode::horizontalAlignmentMode,
           f.choice<LabelHorizontalAlignment>("hAlign", {{"left", LabelHorizontalAlignment::Left},
                                                         {"center", LabelHorizontalAlignment::Center},
                                                         {"right", LabelHorizontalAlignment::Right}}));
    assign(l, &LabelNode::verticalAlignmentMode,
           f.choice<LabelVerticalAlignment>("vAlign", {{"baseline", LabelVerticalAlignment::Baseline},
                                                       {"center", LabelVerticalAlignment::Center},
                                                       {"top", LabelVerticalAlignment::Top},
                                                       {"bottom", LabelVerticalAlignment::Bottom}}));
    // The range is checked here rather than by Fields: a value outside 0..10000 is a fault, which
    // also keeps the int conversion in range.
    if (auto lines = f.integer("numberOfLines")) {
        if (*lines < 0 || *lines > 10000)
            f.fail("field 'numberOfLines' must be 0 (no limit) or a positive count");
        else if (l)
            l->numberOfLines = int(*lines);
    }
    assign(l, &LabelNode::preferredMaxLayoutWidth, f.nonNegative("preferredMaxLayoutWidth"));
}

// "path": {"rect": [x, y, width, height]}, {"circle": [x, y, radius]} or
// {"points": [[x, y], ...], "closed": true}.
std::optional<Path> readPath(const Json& json, Problems& problems, const std::string& where) {
    // A separate Fields scope over the path object, so its faults and unknown keys are labelled
    // with the "…: path" location.
    Fields f(json, problems, where);
    std::optional<Path> path;
    // Exactly one shape key must be present. When the count is wrong, each key is still read raw,
    // presumably to mark it as read, so rejectUnknown adds no further faults on top of the single
    // message.
    int shapes = int(f.has("rect")) + int(f.has("circle")) + int(f.has("points"));
    if (shapes != 1) {
        for (const char* key : {"rect", "circle", "points"}) f.raw(key);
        f.fail("a path needs exactly one of 'rect', 'circle' or 'points'");
    } else if (auto r = f.numbers("rect", 4)) {
        if ((*r)[2] < 0 || (*r)[3] < 0) f.fail("a rect must not have a negative size");
        else path = Path::rect(Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]));
    } else if (auto c = f.numbers("circle", 3)) {
        if ((*c)[2] < 0) f.fail("a circle must not have a negative radius");
        else path = Path::circle(Point((*c)[0], (*c)[1]), (*c)[2]);
    } else if (auto points = f.points("points")) {
        auto closed = f.boolean("closed");
        if (points->size() < 2) {
            f.fail("a path needs at least two points");
        } else if (closed.value_or(false)) {
            path = Path::polygon(*points);
        } else {
            path = Path();
            path->moveTo(points->front());
            for (size_t i = 1; i < points->size(); ++i) path->lineTo((*points)[i]);
        }
    }
    // Read again so that a "closed" given with a rect or circle is accepted and ignored instead of
    // being reported as unknown.
    f.boolean("closed");
    f.rejectUnknown();
    return path;
}

void Loader::shapeFields(Fields& f, ShapeNode* s) {
    if (auto json = f.object("path")) {
        auto path = readPath(*json, problems_, f.where() + ": path");
        if (s && path) s->setPath(std::move(*path));
    }
    assign(s, &ShapeNode::fillColor, f.color("fill"));
    assign(s, &ShapeNode::strokeColor, f.color("stroke"));
    assign(s, &ShapeNode::lineWidth, f.nonNegative("lineWidth"));
    assign(s, &ShapeNode::lineCap, f.choice<LineCap>("lineCap", {{"butt", LineCap::Butt},
                                                                {"round", LineCap::Round},
                                                                {"square", LineCap::Square}}));
    assign(s, &ShapeNode::blendMode, blendMode(f));
}

// The mask is read as a node one level deeper, at path ".mask", and is never added as a child.
// Because it goes through node(), it still lands in loaded_ and gets the load hook.
void Loader::cropFields(Fields& f, CropNode* c, const std::string& path, int depth) {
    auto mask = f.object("mask");
    if (!mask) return;
    auto maskNode = node(*mask, path + ".mask", depth + 1);
    if (c) c->maskNode = maskNode;
}

// A particle file that cannot be loaded (reported by the particle reader) leaves the emitter
// emitting nothing.
void Loader::emitterFields(Fields& f, EmitterNode* e) {
    // e is null in the checking pass, so the particle file is only opened while building. A failed
    // load keeps the emitter but sets its birth rate to 0.
    auto particle = f.string("particle");
    if (e && particle && !e->loadParticleFile(*particle)) e->particleBirthRate = 0;
}

void Loader::children(Fields& f, Node* n, const std::string& path, int depth) {
    auto list = f.array("children");
    if (!list) return;
    // Gives nested labels such as "children[1].children[0]".
    std::string prefix = path.empty() ? "children[" : path + ".children[";
    for (size_t i = 0; i < list->size(); ++i) {
        auto child = node((*list)[i], prefix + std::to_string(i) + "]", depth + 1);
        // A child that failed yields null and is skipped; its fault is already recorded.
        if (n && child) n->addChild(child);
    }
}

std::string fileLabelOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

ScenePtr loadSceneFromString(const std::string& text, const std::string& fileLabel) {
    Problems problems(fileLabel);
    auto json = detail::parseJson(text, problems);
    // A parse failure leaves json empty with the fault already recorded, so the check below
    // returns before json is dereferenced.
    if (json) Loader(problems, false).root(*json);
    if (!problems.empty()) {
        problems.report();
        return nullptr;
    }
    Loader builder(problems, true);
    auto root = std::dynamic_pointer_cast<Scene>(builder.root(*json));
    // The build pass can still fail where checking could not see it, such as a factory returning
    // null or a node of the wrong type.
    if (!problems.empty() || !root) {
        problems.report();
        return nullptr;
    }
    // Hooks run only after the whole tree is built and fault-free, in loaded_ order, so each
    // node's children are loaded before its own hook runs.
    for (const auto& node : builder.loaded())
        if (auto hook = dynamic_cast<SceneFileNode*>(node.get())) hook->didLoadFromSceneFile();
    return root;
}

ScenePtr loadSceneFile(const std::string& path) {
    auto text = fnd::Files::readText(path);
    // A file that cannot be read returns null without any report.
    if (!text) return nullptr;
    return loadSceneFromString(*text, fileLabelOf(path));
}

std::optional<std::string> sceneFilePath(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // A name containing '/' is taken as a file path and used only if it names a regular file.
    if (name.find('/') != std::string::npos) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    std::string stem = name;
    for (const char* ext : {".sks", ".json"}) {
        std::string e = ext;
        // At most one trailing ".sks" or ".json" is stripped, and only when something is left
        // before it. For example, "Menu.sks" becomes "Menu", which is looked up as
        // Scenes/Menu.json.
        if (stem.size() > e.size() && stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
            stem.resize(stem.size() - e.size());
            break;
        }
    }
    return fnd::Bundle::main().pathForResource(stem, "json", "Scenes");
}

ScenePtr loadScene(const std::string& name) {
    auto path = sceneFilePath(name);
    return path ? loadSceneFile(*path) : nullptr;
}

NodePtr nodesFromScene(const std::string& sceneName, const std::string& childName) {
    if (childName.empty()) return nullptr;
    // Each call loads the file afresh, so the returned node is never shared with an earlier call.
    auto scene = loadScene(sceneName);
    if (!scene) return nullptr;
    NodePtr found = scene->childNodeWithName(childName);
    // A plain name falls back to a "//" search of the whole tree; a name that already holds '/' is
    // used as given.
    if (!found && childName.find('/') == std::string::npos) found = scene->childNodeWithName("//" + childName);
    // Detached from the loaded scene so the caller can add it elsewhere.
    if (found) found->removeFromParent();
    return found;
}

} // namespace sk
