#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/SpriteKit/Node.h"

// The action walk's state, shared by the files of Node: the tree's changes tell the walk.
namespace sk::nodewalk {

// While an action walk runs, nodes taken out of a tree are parked here instead of being
// destroyed, so the walk's plain pointers stay valid; they go when the outermost walk ends.
inline thread_local int walkDepth = 0;
inline thread_local std::vector<NodePtr> parked;
inline thread_local uint64_t lastWalk = 0;  // the serial of the latest action walk begun
// The innermost action walk: the serial of the walk that made the collection it steps, and its
// root. Nodes whose children that collection holds carry the serial in enteredInWalk_.
inline thread_local uint64_t enteredWalk = 0;
inline thread_local const Node* walkRoot = nullptr;
// Counts the times a subtree the walk did not enter gained something to step while a walk ran.
inline thread_local uint64_t walkGains = 0;

// Counts the changes an action walk's collection depends on: children added or taken out, a
// subtree gaining its first stepped node, a pause flag turned.
inline std::atomic<uint64_t> treeChanges{0};
inline void noteTreeChange() { treeChanges.fetch_add(1, std::memory_order_relaxed); }

// What the outermost walk's shared lists hold: the collection made from root by walk, kept
// for the next walk from root while treeChanges stays at changes.
struct Collected {
    const Node* root = nullptr;
    uint64_t changes = 0;
    uint64_t walk = 0;
};
inline thread_local Collected collected;

} // namespace sk::nodewalk
