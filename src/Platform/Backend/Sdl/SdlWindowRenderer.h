#pragma once
#include <SDL.h>

#include <memory>

#include "Platform/Backend/Sdl/ImGuiInput.h"
#include "Platform/Backend/Sdl/SdlDrawer.h"
#include "Platform/Backend/Sdl/SdlSoftwareRasterizer.h"
#include "Platform/SpriteKit/Renderer.h"

namespace sk {

// Shows draw lists in a window: the view's logical screen scaled to fit the window and
// letterboxed in black, the overlay on top with the window's input. Screenshots use the
// software rasteriser.
class SdlWindowRenderer : public Renderer {
public:
    SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer);

    void render(const DrawList& list) override;
    fnd::Image rasterize(const DrawList& list, int width, int height) override;
    void willPresent(const Scene& scene) override;

    // The view's rectangle in output pixels for a view of `viewSize` points.
    SDL_Rect viewport(Size viewSize) const;
    // Where the window's events for the overlay go.
    backend::ImGuiInput& overlayInput() { return overlayInput_; }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlDrawer drawer_;
    SdlSoftwareRasterizer rasterizer_;
    backend::ImGuiInput overlayInput_;
};

// The letterboxed rectangle of a `content`-sized screen scaled to fit `outerW` x `outerH`.
SDL_Rect fitRect(Size content, int outerW, int outerH);

} // namespace sk
