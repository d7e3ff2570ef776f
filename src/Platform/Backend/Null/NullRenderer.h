#pragma once
#include <cstdint>
#include <memory>

#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Renderer.h"

namespace backend::software {
class SdlSoftwareRasterizer;
}

namespace backend::null {

// The headless renderer: keeps the last frame's draw list for tests and tools instead of
// showing it; screenshots go through the software rasteriser.
class NullRenderer : public sk::Renderer {
public:
    NullRenderer();
    ~NullRenderer() override;

    void render(const sk::DrawList& list) override;
    fnd::Image rasterize(const sk::DrawList& list, int width, int height) override;

    const sk::DrawList& lastDrawList() const { return last_; }
    uint64_t framesRendered() const { return frames_; }

private:
    sk::DrawList last_;
    uint64_t frames_ = 0;
    std::unique_ptr<software::SdlSoftwareRasterizer> rasterizer_;
};

} // namespace backend::null
