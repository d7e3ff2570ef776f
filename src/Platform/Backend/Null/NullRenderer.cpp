#include "Platform/Backend/Null/NullRenderer.h"

#include "Platform/Backend/Sdl/SdlSoftwareRasterizer.h"

namespace sk {

NullRenderer::NullRenderer() : rasterizer_(std::make_unique<SdlSoftwareRasterizer>()) {}
NullRenderer::~NullRenderer() = default;

void NullRenderer::render(const DrawList& list) {
    last_ = list;
    ++frames_;
}

fnd::Image NullRenderer::rasterize(const DrawList& list, int width, int height) {
    return rasterizer_->rasterize(list, width, height);
}


} // namespace sk
