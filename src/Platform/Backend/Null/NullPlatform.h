#pragma once
#include <memory>

#include "Platform/Core/Platform.h"

namespace sk {

class NullRenderer;

// The headless backend: no window, no events; frames are kept as draw lists.
class NullPlatform : public Platform {
public:
    explicit NullPlatform(DevicePreset device);
    bool pumpEvents() override { return !quitRequested_; }
    void renderFrame() override;
    NullRenderer& renderer() { return *renderer_; }

private:
    std::shared_ptr<NullRenderer> renderer_;
};

} // namespace sk
