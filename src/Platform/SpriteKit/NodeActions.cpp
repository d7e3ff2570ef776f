/*
 * Starts, looks up, removes and steps a node's actions. Removal never erases while updateActions
 * walks the list: cancelActionAt only clears the slot, and compactActions erases cleared slots
 * once actionStepping_ is back to zero. steppingRun_ and stepCancelled_ tell a run that it was
 * removed during its own step. They are saved and restored around each step so nested
 * updateActions calls do not clobber them.
 */
#include "Platform/SpriteKit/Node.h"

#include <algorithm>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/NodeWalkState.h"

namespace sk {

bool Node::isPausedInTree() const {
    for (const Node* n = this; n; n = n->parentRaw_)
        if (n->isPaused) return true;
    return false;
}

double Node::speedInTree() const {
    double s = 1;
    // Example: speed 2 under a parent with speed 0.5 gives 1.
    for (const Node* n = this; n; n = n->parentRaw_) s *= n->speed;
    return s;
}

void Node::runAction(ActionPtr action) { runAction(std::move(action), std::string(), nullptr); }

void Node::runAction(ActionPtr action, const std::string& key) { runAction(std::move(action), key, nullptr); }

void Node::runAction(ActionPtr action, std::function<void()> completion) {
    runAction(std::move(action), std::string(), std::move(completion));
}

void Node::runAction(ActionPtr action, const std::string& key, std::function<void()> completion) {
    if (!action) return;
    // An empty key removes nothing, so runs without a key pile up side by side.
    removeActionForKey(key);
    std::shared_ptr<ActionRun> run = action->makeRun();
    run->definition = std::move(action);
    run->key = key;
    run->completion = std::move(completion);
    actions_.push_back(std::move(run));
    noteStepped();
}

ActionPtr Node::actionForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& run : actions_)
        if (run && run->key == key) return run->definition;
    return nullptr;
}

void Node::cancelActionAt(size_t index) {
    // When the removed run is the one being stepped, the flag lets the rest of its step be
    // skipped.
    if (actions_[index] && actions_[index].get() == steppingRun_) stepCancelled_ = true;
    actions_[index].reset();
}

// Drops cleared slots, unless updateActions is walking the list. Without one nothing changes.
void Node::compactActions() {
    if (actionStepping_ != 0) return;
    for (const auto& run : actions_) {
        if (run) continue;
        // The first cleared slot found triggers one erase of all of them. noteStepped follows
        // because the list may now be empty.
        std::erase(actions_, nullptr);
        noteStepped();
        return;
    }
}

void Node::removeActionForKey(const std::string& key) {
    if (key.empty()) return;
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i] && actions_[i]->key == key) cancelActionAt(i);
    compactActions();
}

void Node::removeAllActions() {
    for (size_t i = 0; i < actions_.size(); ++i) cancelActionAt(i);
    compactActions();
}

bool Node::hasActions() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& run) { return run != nullptr; });
}

void Node::updateActions(double dt) {
    if (actions_.empty()) return;
    // Holds the node if a completion drops its last reference; inside a walk, nodewalk::parked
    // does that instead.
    NodePtr keep = nodewalk::walkDepth > 0 ? nullptr : weak_from_this().lock();  // a walk parks removed nodes
    const bool hadParent = parentRaw_ != nullptr;
    ++actionStepping_;
    const size_t count = actions_.size();  // actions started meanwhile wait for the next call
    for (size_t i = 0; i < count; ++i) {
        if (!actions_[i]) continue;
        std::shared_ptr<ActionRun> run = actions_[i];
        ActionRun* outerRun = steppingRun_;
        // Saved so a nested updateActions call on this node leaves the outer step's state intact.
        bool outerCancelled = stepCancelled_;
        steppingRun_ = run.get();
        stepCancelled_ = false;
        // A non-negative return is treated as the run having finished.
        double unused = run->step(*this, dt);
        steppingRun_ = outerRun;
        stepCancelled_ = outerCancelled;
        // A run removed while it stepped (removeAllActions, keyed replacement) is dropped
        // without its completion.
        if (unused >= 0 && actions_[i] == run) {
            // The slot is cleared before the completion runs, so the completion can start a new
            // action under the same key without being removed itself.
            actions_[i].reset();
            if (run->completion) {
                auto completion = std::move(run->completion);
                completion();
            }
        }
        if (hadParent && !parentRaw_) break;  // taken out of the tree: the rest waits
    }
    --actionStepping_;
    // Compaction runs only after the counter drops, so cleared slots are erased once the outermost
    // call ends.
    compactActions();
}

} // namespace sk
