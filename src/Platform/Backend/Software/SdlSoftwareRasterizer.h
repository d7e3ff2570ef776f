#pragma once
#include <SDL.h>

#include <memory>

#include "Platform/Backend/Software/CpuDrawer.h"
#include "Platform/Foundation/Image.h"

namespace backend::software {

// Draws draw lists on the CPU onto a surface: screenshots in every backend, with the overlay
// painter on top through SDL's software renderer. Needs no window and no video subsystem.
class SdlSoftwareRasterizer {
public:
    SdlSoftwareRasterizer() = default;
    ~SdlSoftwareRasterizer();
    SdlSoftwareRasterizer(const SdlSoftwareRasterizer&) = delete;
    SdlSoftwareRasterizer& operator=(const SdlSoftwareRasterizer&) = delete;

    // The list drawn over the whole width x height image.
    fnd::Image rasterize(const sk::DrawList& list, int width, int height);

private:
    void release();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    CpuDrawer drawer_;
};

} // namespace backend::software
