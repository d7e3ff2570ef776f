#pragma once
#include <memory>

#include "Platform/Core/Platform.h"

namespace backend::null {

class NullRenderer;

// The headless backend: no window, no events; frames are kept as draw lists.
class NullPlatform : public sk::Platform {
public:
    explicit NullPlatform(sk::DevicePreset device);
    bool pumpEvents() override { return !quitRequested_; }
    void renderFrame() override;
    NullRenderer& renderer() { return *renderer_; }

private:
    std::shared_ptr<NullRenderer> renderer_;
};

} // namespace backend::null
