/*
 * Resolves name paths to nodes. searchNodes strips a leading "//" or "/", splits the rest on '/'
 * with empty parts dropped, and passes the parts to visitPath or visitRecursive. visitPath steps
 * through direct children, and ".." goes to the parent. visitRecursive tries every descendant as a
 * starting point. Each match goes to a visitor, and a false return unwinds the whole recursion:
 * childNodeWithName stops at the first match, while childrenWithName collects every one.
 */
#include "Platform/SpriteKit/Node.h"

#include <string_view>

#include "Platform/Foundation/TextParts.h"

namespace sk {

namespace {

// Name patterns: '*' matches any run of characters, everything else itself.
bool nameMatches(std::string_view pattern, std::string_view name) {
    // A pattern that is only "*", or has no star, needs no scanning.
    if (pattern == "*") return true;
    if (pattern.find('*') == std::string_view::npos) return pattern == name;
    // Greedy matching with backtracking to the last star. For "a*c" against "abbc", 'a' matches,
    // the star starts empty, and 'c' fails against each 'b' and retries one character later until
    // it meets the final 'c'.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

using Visitor = std::function<bool(const NodePtr&)>;  // false stops the search

// Follows parts[i...] from base through direct children ("..", the parent).
bool visitPath(const Node& base, const std::vector<std::string_view>& parts, size_t i, const Visitor& visit) {
    if (parts[i] == "..") {
        NodePtr up = base.parentPtr();
        // A root has no parent, so ".." there yields nothing but lets the search go on.
        if (!up) return true;
        return i + 1 == parts.size() ? visit(up) : visitPath(*up, parts, i + 1, visit);
    }
    for (const NodePtr& child : base.children()) {
        if (!nameMatches(parts[i], child->name)) continue;
        if (i + 1 == parts.size()) {
            if (!visit(child)) return false;
        } else if (!visitPath(*child, parts, i + 1, visit)) {
            return false;
        }
    }
    return true;
}

// Every descendant of base (depth first, tree order) as a starting point for parts.
bool visitRecursive(const Node& base, const std::vector<std::string_view>& parts, const Visitor& visit) {
    for (const NodePtr& child : base.children()) {
        // Each node is tried as a start before its own descendants, which gives depth-first tree
        // order.
        if (nameMatches(parts[0], child->name)) {
            if (parts.size() == 1) {
                if (!visit(child)) return false;
            } else if (!visitPath(*child, parts, 1, visit)) {
                return false;
            }
        }
        if (!visitRecursive(*child, parts, visit)) return false;
    }
    return true;
}

// Search paths: "name", "a/b", "//name" (whole subtree), "/name" (from the root).
void searchNodes(const Node& from, const std::string& path, const Visitor& visit) {
    std::string_view view(path);
    const Node* base = &from;
    bool recursive = false;
    // "//" is tested before "/" because every "//" path also starts with '/'.
    if (view.starts_with("//")) {
        recursive = true;
        view.remove_prefix(2);
    } else if (view.starts_with("/")) {
        while (base->parent()) base = base->parent();
        view.remove_prefix(1);
    }
    std::vector<std::string_view> parts = fnd::nonEmptyParts(view, '/');
    // A path with no names, such as "" or "/", finds nothing.
    if (parts.empty()) return;
    if (recursive) visitRecursive(*base, parts, visit);
    else visitPath(*base, parts, 0, visit);
}

} // namespace

NodePtr Node::childNodeWithName(const std::string& name) const {
    NodePtr found;
    searchNodes(*this, name, [&](const NodePtr& n) {
        found = n;
        // Returning false ends the search at the first match in search order.
        return false;
    });
    return found;
}

std::vector<NodePtr> Node::childrenWithName(const std::string& name) const {
    std::vector<NodePtr> found;
    searchNodes(*this, name, [&](const NodePtr& n) {
        found.push_back(n);
        return true;
    });
    return found;
}

void Node::enumerateChildNodes(const std::string& name,
                               const std::function<void(const NodePtr&, bool& stop)>& block) const {
    // The matches are collected first, so the block may change the tree.
    bool stop = false;
    // The matches are collected before the block runs, so setting stop only skips the remaining
    // blocks.
    for (const NodePtr& n : childrenWithName(name)) {
        block(n, stop);
        if (stop) break;
    }
}

} // namespace sk
