#pragma once
#include <string>

#include "Platform/SpriteKit/Node.h"

// A node that, once its touches are switched on, takes every touch on its area and does
// nothing with it, so nothing below it can be touched.
class ZMUntouchedNode : public sk::Node {
public:
    void touchesBegan(const sk::Touches&) override {}
    void touchesMoved(const sk::Touches&) override {}
    void touchesEnded(const sk::Touches&) override {}
    void touchesCancelled(const sk::Touches&) override {}
    std::string className() const override { return "ZMUntouchedNode"; }
};
