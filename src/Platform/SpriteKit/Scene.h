#pragma once
#include <memory>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/Node.h"

namespace sk {

class PhysicsWorld;
class View;

enum class SceneScaleMode { AspectFill, AspectFit, Fill, ResizeFill };

// The root of a presented tree. Layout is in points with the anchor (default 0.5, 0.5)
// at the view's centre; shown aspect-fill.
class Scene : public Node {
public:
    Scene();
    explicit Scene(Size size);
    ~Scene() override;
    static std::shared_ptr<Scene> create(Size size) { return std::make_shared<Scene>(size); }

    Size size{768, 1024};
    Point anchorPoint{0.5, 0.5};
    SceneScaleMode scaleMode = SceneScaleMode::AspectFill;
    Color backgroundColor = Color::rgb255(38, 38, 38);
    std::shared_ptr<PhysicsWorld> physicsWorld;

    View* view() const { return view_; }

    // Called by the view when the scene is presented and removed.
    virtual void didMoveToView(View& view);
    virtual void willMoveFromView(View& view);
    // Called once per frame before actions (nothing by default).
    virtual void update(double currentTime);

    // The part of the scene the view shows, in scene coordinates.
    Rect visibleRect() const;
    Rect frame() const override;

    std::string className() const override { return "SKScene"; }
    std::string kind() const override { return "scene"; }

private:
    friend class View;
    View* view_ = nullptr;
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace sk
