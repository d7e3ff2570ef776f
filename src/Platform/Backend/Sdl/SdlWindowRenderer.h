#pragma once
#include <SDL.h>

#include <memory>

#include "Platform/Backend/Sdl/ImGuiInput.h"
#include "Platform/Backend/Software/SdlDrawer.h"
#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"
#include "Platform/SpriteKit/Renderer.h"

namespace backend::sdl {

// Shows draw lists in a window: the view's logical screen scaled to fit the window and
// letterboxed in black, the overlay on top with the window's input. Screenshots use the
// software rasteriser.
class SdlWindowRenderer : public sk::Renderer {
public:
    SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer);

    void render(const sk::DrawList& list) override;
    fnd::Image rasterize(const sk::DrawList& list, int width, int height) override;
    void willPresent(const sk::Scene& scene) override;

    // The view's rectangle in output pixels for a view of `viewSize` points.
    SDL_Rect viewport(sk::Size viewSize) const;
    // Where the window's events for the overlay go.
    ImGuiInput& overlayInput() { return overlayInput_; }

    // The last frame: its time from clearing to presenting and what its images cost.
    struct FrameStats {
        double seconds = 0;
        software::SdlDrawer::TextureStats textures;
    };
    const FrameStats& lastFrame() const { return lastFrame_; }
    // Bytes of images the renderer holds.
    size_t textureBytes() const { return drawer_.textureBytes(); }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    software::SdlDrawer drawer_;
    software::SdlSoftwareRasterizer rasterizer_;
    ImGuiInput overlayInput_;
    FrameStats lastFrame_;
};

// The letterboxed rectangle of a `content`-sized screen scaled to fit `outerW` x `outerH`.
SDL_Rect fitRect(sk::Size content, int outerW, int outerH);

} // namespace backend::sdl
