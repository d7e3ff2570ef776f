#pragma once
#include <cstdint>
#include <vector>

#include "Platform/Backend/Software/CpuDrawer.h"
#include "Platform/Backend/Software/OverlayMesh.h"
#include "Platform/Foundation/Image.h"

namespace backend::software {

// Draws draw lists on the CPU, the overlay's views on top as the window's Cpu drawer does:
// screenshots in every backend. Needs no window and no video subsystem.
class SdlSoftwareRasterizer {
public:
    // The list drawn over the whole width x height image.
    fnd::Image rasterize(const sk::DrawList& list, int width, int height);

private:
    std::vector<uint32_t> pixels_;
    CpuDrawer drawer_;
    OverlayMesh overlay_;
};

} // namespace backend::software
