#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Value.h"
#include "Platform/SpriteKit/Touch.h"

namespace sk {

class Action;
class ActionRun;
class DrawBuilder;
class PhysicsBody;
class Scene;
class Node;
namespace actions { class RunBase; }

using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<const Action>;

// Node::physicsBody: reads and assigns as a std::shared_ptr<PhysicsBody>, and tells its node
// when a body comes or goes, so the physics step does not enter subtrees without bodies. A
// copy is a plain reference to the body, tied to no node.
class BodySlot {
public:
    BodySlot() = default;
    BodySlot(const BodySlot& other) : body_(other.body_) {}
    ~BodySlot() { leave(); }
    BodySlot& operator=(const BodySlot& other) { return *this = other.body_; }
    BodySlot& operator=(std::shared_ptr<PhysicsBody> body);
    BodySlot& operator=(std::nullptr_t) { return *this = std::shared_ptr<PhysicsBody>(); }
    void reset() { *this = nullptr; }

    PhysicsBody* get() const { return body_.get(); }
    PhysicsBody* operator->() const { return body_.get(); }
    PhysicsBody& operator*() const { return *body_; }
    explicit operator bool() const { return body_ != nullptr; }
    operator const std::shared_ptr<PhysicsBody>&() const { return body_; }
    friend bool operator==(const BodySlot& a, const BodySlot& b) { return a.body_ == b.body_; }
    friend bool operator==(const BodySlot& a, const std::shared_ptr<PhysicsBody>& b) { return a.body_ == b; }
    friend bool operator==(const BodySlot& a, std::nullptr_t) { return a.body_ == nullptr; }

private:
    friend class Node;
    // The body leaves its node's slot: the walk binds it anew wherever it is found next.
    void leave();
    std::shared_ptr<PhysicsBody> body_;
    Node* owner_ = nullptr;
};

// Node::isPaused: reads and assigns as a bool; a change makes the action walk collect its
// tree anew.
class PauseFlag {
public:
    PauseFlag() = default;
    PauseFlag(const PauseFlag& other) : paused_(other.paused_) {}
    PauseFlag& operator=(const PauseFlag& other) { return *this = other.paused_; }
    PauseFlag& operator=(bool paused) {
        if (paused != paused_) {
            paused_ = paused;
            changed();
        }
        return *this;
    }
    operator bool() const { return paused_; }

private:
    static void changed();
    bool paused_ = false;
};

// The base of every node in the tree. A parent owns its children; a child knows its
// parent weakly. Removing nodes while the tree, an action or a contact callback is being
// walked is safe: walkers iterate over snapshots.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodePtr create() { return std::make_shared<Node>(); }
    // Nodes of every kind made and not yet destroyed, in the whole process (for soak checks:
    // nodes kept alive by a forgotten reference show up here and not in any tree).
    static int64_t liveCount();

    // Properties.
    std::string name;
    Point position;
    double zPosition = 0;
    double zRotation = 0;  // radians, counter-clockwise
    double xScale = 1, yScale = 1;
    double alpha = 1;
    bool hidden = false;
    bool userInteractionEnabled = false;
    fnd::DictionaryRef userData;  // may be null; shared by reference
    BodySlot physicsBody;

    void setScale(double s) { xScale = yScale = s; }

    // Convenience for userData (creating the dictionary on write).
    const fnd::Value& userValue(const std::string& key) const;
    void setUserValue(const std::string& key, fnd::Value value);

    // Tree.
    const std::vector<NodePtr>& children() const { return children_; }
    Node* parent() const { return parentRaw_; }
    NodePtr parentPtr() const { return parent_.lock(); }
    Scene* scene() const;
    bool inParentHierarchy(const Node& ancestor) const;
    // The sum of zPosition from this node up to its root, the root excluded: the depth it is
    // drawn and hit at.
    double globalZ() const;
    // Nodes of the subtree (itself included) that carry a physics body.
    int bodiesInTree() const { return bodiesInTree_; }
    void addChild(NodePtr child);
    void insertChild(NodePtr child, size_t index);
    void removeFromParent();
    void removeAllChildren();
    void removeChildrenInArray(const std::vector<NodePtr>& nodes);
    // Keeps the node's place on screen (position, rotation, scale) in the new parent.
    void moveToParent(NodePtr newParent);

    // Name lookup: "name" is a direct child; "//name" searches the whole subtree (depth
    // first, tree order); "a/b" walks children. "*" matches any name.
    NodePtr childNodeWithName(const std::string& name) const;
    std::vector<NodePtr> childrenWithName(const std::string& name) const;
    // Calls block for each match of the search; setting stop to true ends the walk.
    void enumerateChildNodes(const std::string& name, const std::function<void(const NodePtr&, bool& stop)>& block) const;
    NodePtr operator[](const std::string& name) const { return childNodeWithName(name); }

    // Geometry. frame() is the node's own content in parent coordinates (empty for a plain node).
    virtual Rect frame() const;
    // The node's frame united with its descendants', in parent coordinates.
    Rect calculateAccumulatedFrame() const;
    // Point in parent coordinates inside the accumulated frame.
    bool containsPoint(Point p) const;
    // Descendants whose accumulated frame contains the point (in this node's coordinates), front
    // first; none of a subtree whose node hides the point (hidesPoint).
    std::vector<NodePtr> nodesAtPoint(Point p) const;
    // Whether the node hides a point of its own space from hit tests: there neither it nor
    // anything in its subtree is hit (nodesAtPoint, hitTest). Nothing is hidden by default.
    virtual bool hidesPoint(Point) const { return false; }
    Point convertPointToNode(Point p, const Node& other) const;
    Point convertPointFromNode(Point p, const Node& other) const;
    Transform localTransform() const;
    Transform sceneTransform() const;  // node space to scene space
    double sceneRotation() const;
    double effectiveAlpha() const;     // product with ancestors
    bool isHiddenInTree() const;       // itself or an ancestor hidden

    // Actions.
    void runAction(ActionPtr action);
    void runAction(ActionPtr action, const std::string& key);
    void runAction(ActionPtr action, std::function<void()> completion);
    void runAction(ActionPtr action, const std::string& key, std::function<void()> completion);
    ActionPtr actionForKey(const std::string& key) const;
    void removeActionForKey(const std::string& key);
    void removeAllActions();
    bool hasActions() const;
    bool isPausedInTree() const;  // itself or an ancestor paused
    double speedInTree() const;   // product of speeds with ancestors
    // Advances this node's running actions by dt seconds of its own time (already scaled).
    // Actions started meanwhile wait for the next call; a finished action is removed before
    // its completion runs. When an action takes the node out of its parent, the node's
    // other actions are not stepped again in this call.
    void updateActions(double dt);
    // Advances the actions of this node and every descendant by dt seconds of scene time,
    // depth first in tree order over a snapshot of the tree. Paused subtrees are skipped;
    // each node sees dt times the product of its own and its ancestors' speeds. Nodes added
    // during the walk start next time; nodes taken out of the tree are not stepped.
    void updateActionsInTree(double dt);
    // Per-frame work beyond actions (particle emitters): called by updateActionsInTree right
    // after the node's actions, with the same scaled time, for nodes that set
    // wantsFrameUpdates_ (before they join a tree). Nothing by default.
    virtual void updateFrame(double dt);

    // Touches; the default passes nothing on.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    // Rendering: appends this node's own content; the tree walk is the renderer's.
    virtual void emitDraw(DrawBuilder& builder) const;

    // Deep copy of the node and its subtree (actions and physics bodies are not copied).
    NodePtr copy() const;

    // Class name for scene files and the driver's tree dump.
    virtual std::string className() const { return "SKNode"; }
    virtual std::string kind() const { return "node"; }

protected:
    // Copies this node's own properties into a fresh node of the same class.
    virtual NodePtr makeCopy() const;
    void copyNodePropertiesTo(Node& target) const;

    // Properties the per-frame walks read, kept beside the tree links they read with them: the
    // action walk reads isPaused to attachedInWalk_ of every child of the nodes it enters.
public:
    PauseFlag isPaused;  // pauses this node's and its descendants' actions
protected:
    bool wantsFrameUpdates_ = false;  // updateActionsInTree calls updateFrame
private:
    // The action walk skips subtrees where no node has actions or frame updates.
    bool stepped_ = false;              // this node has actions or frame updates
    int steppedInTree_ = 0;             // nodes of the subtree (itself included) that are stepped
public:
    double speed = 1;       // multiplies the time its actions (and its descendants') see
private:
    uint64_t attachedInWalk_ = 0;       // the action walk running when it was attached, else 0

private:
    friend class actions::RunBase;  // reads stepCancelled_
    struct WalkEntry;
    int bodiesInTree_ = 0;  // nodes of the subtree (itself included) with a body, read with children_
    std::vector<NodePtr> children_;
    Node* parentRaw_ = nullptr;  // same node as parent_, for walks that must not lock
    std::vector<std::shared_ptr<ActionRun>> actions_;
    std::weak_ptr<Node> parent_;
    int actionStepping_ = 0;  // > 0 while updateActions runs: removals only clear slots
    ActionRun* steppingRun_ = nullptr;  // the top-level run being stepped
    bool stepCancelled_ = false;        // that run was removed: the rest of its step is skipped
    uint64_t enteredInWalk_ = 0;        // the latest action walk that collected its children
    friend class BodySlot;
    void noteStepped();
    // Adds to the counts of this node and its ancestors.
    void addToTree(int stepped, int bodies);
    struct WalkKid;
    void collectWalk(std::vector<WalkEntry>& entries, int rootIndex, uint64_t walk) const;
    void collectEntered(std::vector<WalkEntry>& entries, std::vector<WalkKid>& kids, uint64_t walk) const;
    void stepWalk(std::vector<WalkEntry>& entries, size_t from, size_t to, double dt, uint64_t walk);
    void stepEntry(WalkEntry* entries, size_t i, double dt, uint64_t walk);
    [[gnu::noinline]] void stepGained(const WalkEntry& pruned, double dt, uint64_t walk);
    void stepEntered(std::vector<WalkEntry>& entries, const std::vector<WalkKid>& kids, double dt, uint64_t walk);
    void detachFromParent();
    void attachChild(const NodePtr& child, size_t index);
    bool canAdopt(const NodePtr& child) const;
    void cancelActionAt(size_t index);
    void compactActions();
};

template <class T>
std::shared_ptr<T> nodeCast(const NodePtr& node) { return std::dynamic_pointer_cast<T>(node); }

} // namespace sk
