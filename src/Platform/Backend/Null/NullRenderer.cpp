/*
 * Records each frame's draw list and counts frames; rasterizing for screenshots goes to the SDL
 * software rasterizer.
 */
#include "Platform/Backend/Null/NullRenderer.h"

#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"

namespace backend::null {

NullRenderer::NullRenderer() : rasterizer_(std::make_unique<software::SdlSoftwareRasterizer>()) {}
NullRenderer::~NullRenderer() = default;

void NullRenderer::render(const sk::DrawList& list) {
    last_ = list;
    // Only the latest list is kept, while the count grows with every call.
    ++frames_;
}

fnd::Image NullRenderer::rasterize(const sk::DrawList& list, int width, int height) {
    return rasterizer_->rasterize(list, width, height);
}

} // namespace backend::null
