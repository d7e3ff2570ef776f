#pragma once
#include <cstdint>
#include <memory>

#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Renderer.h"

namespace sk {

class SdlSoftwareRasterizer;

// The headless renderer: keeps the last frame's draw list for tests and tools instead of
// showing it; screenshots go through the software rasteriser.
class NullRenderer : public Renderer {
public:
    NullRenderer();
    ~NullRenderer() override;

    void render(const DrawList& list) override;
    fnd::Image rasterize(const DrawList& list, int width, int height) override;

    const DrawList& lastDrawList() const { return last_; }
    uint64_t framesRendered() const { return frames_; }

private:
    DrawList last_;
    uint64_t frames_ = 0;
    std::unique_ptr<SdlSoftwareRasterizer> rasterizer_;
};

} // namespace sk
