#pragma once
#include <memory>

#include "Platform/Foundation/Image.h"

namespace sk {

class DrawList;
class Scene;

// What the view draws through. A backend shows the list in its window (or, headless, keeps
// it); both rasterise the same list into images for screenshots.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Shows one frame.
    virtual void render(const DrawList& list) = 0;
    // The list drawn into an image of width x height pixels covering the whole view.
    virtual fnd::Image rasterize(const DrawList& list, int width, int height) = 0;
    // A scene is about to be shown: a renderer that draws pixels may start readying its
    // textures here, without waiting for them.
    virtual void willPresent(const Scene&) {}
};

} // namespace sk
