#pragma once
#include "Platform/Core/Backend.h"

namespace backend::null {

// The headless back-end: platforms without a window that keep their frames as draw lists, the
// software renderer, the overlay drawn into screenshots only.
class NullBackend : public sk::Backend {
public:
    std::unique_ptr<sk::Platform> createPlatform(const sk::DevicePreset& device, const std::string& title) override;
    std::shared_ptr<sk::Renderer> makeSoftwareRenderer() override;
    ui::Overlay& overlay() override;
};

// Installs the Null back-end (tests, the headless driver, benchmarks).
void install();

} // namespace backend::null
