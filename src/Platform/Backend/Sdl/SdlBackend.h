#pragma once
#include "Platform/Core/Backend.h"

namespace backend::sdl {

// The window back-end: a window with SDL's renderer, its input, and the overlay drawn in it.
class SdlBackend : public sk::Backend {
public:
    std::unique_ptr<sk::Platform> createPlatform(const sk::DevicePreset& device, const std::string& title) override;
    std::shared_ptr<sk::Renderer> makeSoftwareRenderer() override;
    ui::Overlay& overlay() override;
};

// Installs the SDL back-end (the game).
void install();

} // namespace backend::sdl
