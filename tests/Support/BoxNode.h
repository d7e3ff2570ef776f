#pragma once
#include <memory>

#include "Platform/SpriteKit/Node.h"

namespace zmtest {

// A node with content: a w x h box centred on its position (in its own space), so frames,
// hit tests and copies can be checked without a renderer.
class BoxNode : public sk::Node {
public:
    BoxNode(double w, double h) : w_(w), h_(h) {}
    static std::shared_ptr<BoxNode> make(double w, double h, sk::Point at = {}) {
        auto n = std::make_shared<BoxNode>(w, h);
        n->position = at;
        return n;
    }
    sk::Rect frame() const override { return localTransform().applyToRect(sk::Rect(-w_ / 2, -h_ / 2, w_, h_)); }
    std::string className() const override { return "BoxNode"; }

protected:
    sk::NodePtr makeCopy() const override {
        auto n = std::make_shared<BoxNode>(w_, h_);
        copyNodePropertiesTo(*n);
        return n;
    }

private:
    double w_, h_;
};

} // namespace zmtest
