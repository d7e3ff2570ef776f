#pragma once
#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Backend/Sdl/SdlHaptics.h"

namespace backend::sdl {

// The window back-end: the Null back-end's software pieces with a window (SDL's renderer, its
// input, the overlay drawn in it), sound through SDL_mixer and game controllers' rumble.
class SdlBackend : public null::NullBackend {
public:
    std::unique_ptr<sk::Platform> createPlatform(const sk::DevicePreset& device, const std::string& title) override;
    std::unique_ptr<audio::AudioBackend> makeAudio(audio::BackendKind kind) override;
    svc::HapticsDriver& haptics() override { return haptics_; }

private:
    SdlHaptics haptics_;
};

// Installs the SDL back-end (the game).
void install();

} // namespace backend::sdl
