#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/Touch.h"

namespace zmtest {

// One touch at a scene point (the first of its set).
inline sk::Touches touchAt(sk::Point scenePoint) { return {sk::Touch{1, scenePoint, scenePoint, 0}}; }

// A record of what happened, in order.
struct Journal {
    std::vector<std::string> entries;
    void operator()(const std::string& what) { entries.push_back(what); }
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (const auto& e : entries) n += e == what;
        return n;
    }
};

} // namespace zmtest
