#pragma once
#include <SDL.h>

#include "Platform/Services/HapticsDriver.h"

namespace backend::sdl {

// Rumble through SDL's game controllers: the first attached controller with rumble, opened on
// first need and kept while attached.
class SdlHaptics : public svc::HapticsDriver {
public:
    ~SdlHaptics() override;
    void enable() override;
    bool hasRumble() override { return controller() != nullptr; }
    bool rumbleHeavy() override;

private:
    SDL_GameController* controller();
    bool enabled_ = false;
    SDL_GameController* controller_ = nullptr;
};

} // namespace backend::sdl
