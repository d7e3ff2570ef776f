#pragma once
#include <typeinfo>
#include <utility>
#include <vector>

#include "Platform/SpriteKit/Node.h"

// dynamic_cast from a node to class T, asked once per dynamic class: a class is T or derives
// from it for good. T must have sk::Node as a plain (non-virtual) base.
template <class T>
class KindTest {
public:
    T* operator()(sk::Node* node) { return node && is(*node) ? static_cast<T*>(node) : nullptr; }
    const T* operator()(const sk::Node* node) { return node && is(*node) ? static_cast<const T*>(node) : nullptr; }

private:
    bool is(const sk::Node& node) {
        const std::type_info* type = &typeid(node);
        for (const auto& [seen, isT] : seen_)
            if (seen == type) return isT;
        const bool isT = dynamic_cast<const T*>(&node) != nullptr;
        seen_.emplace_back(type, isT);
        return isT;
    }
    std::vector<std::pair<const std::type_info*, bool>> seen_;
};
