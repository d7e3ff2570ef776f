#pragma once
#include <string>

#include "Platform/SpriteKit/SpriteNode.h"

// A sprite that, once its touches are switched on, takes every touch on its area and does
// nothing with it: a popup's full-screen shade.
class ZMUntouchedBackground : public sk::SpriteNode {
public:
    void touchesBegan(const sk::Touches&) override {}
    void touchesMoved(const sk::Touches&) override {}
    void touchesEnded(const sk::Touches&) override {}
    void touchesCancelled(const sk::Touches&) override {}
    std::string className() const override { return "ZMUntouchedBackground"; }
};
