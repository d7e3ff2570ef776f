#include "Platform/SpriteKit/Scene.h"

#include <algorithm>

#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/View.h"

namespace sk {

Scene::Scene() : physicsWorld(std::make_shared<PhysicsWorld>()) {}

Scene::Scene(Size sceneSize) : Scene() { size = sceneSize; }

Scene::~Scene() = default;

void Scene::didMoveToView(View&) {}
void Scene::willMoveFromView(View&) {}
void Scene::update(double) {}

// The scene's rectangle in its own coordinates: the anchor point sits at the origin.
Rect Scene::frame() const {
    return Rect(position.x - anchorPoint.x * size.width, position.y - anchorPoint.y * size.height, size.width,
                size.height);
}

// The view shows the scene centred: aspect-fill crops the longer side, aspect-fit shows
// more than the scene on the shorter one; fill and resize-fill show exactly the scene.
Rect Scene::visibleRect() const {
    Rect whole(-anchorPoint.x * size.width, -anchorPoint.y * size.height, size.width, size.height);
    if (!view_ || size.width <= 0 || size.height <= 0) return whole;
    Size screen = view_->size();
    if (screen.width <= 0 || screen.height <= 0) return whole;
    double sx = screen.width / size.width, sy = screen.height / size.height;
    double scale;
    switch (scaleMode) {
    case SceneScaleMode::AspectFill: scale = std::max(sx, sy); break;
    case SceneScaleMode::AspectFit: scale = std::min(sx, sy); break;
    default: return whole;
    }
    Size shown(screen.width / scale, screen.height / scale);
    Point centre = whole.center();
    return Rect(centre.x - shown.width / 2, centre.y - shown.height / 2, shown.width, shown.height);
}

} // namespace sk
