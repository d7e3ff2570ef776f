/*
 * Drives controller rumble through SDL. enable starts the game-controller subsystem once, and each
 * rumble query looks up a controller lazily, keeping the opened one while it stays attached.
 */
#include "Platform/Backend/Sdl/SdlHaptics.h"

#include <string>

#include "Platform/Foundation/EventLog.h"

namespace backend::sdl {

SdlHaptics::~SdlHaptics() {
    if (controller_) SDL_GameControllerClose(controller_);
    // The subsystem is quit only if enable started it, after the controller that depends on it is
    // closed.
    if (enabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::enable() {
    if (enabled_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fnd::consoleLog(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    enabled_ = true;
}

// Returns null until enable succeeded. A detached controller is closed and the joysticks are
// rescanned, keeping the first game controller that reports rumble and closing each one that does
// not.
SDL_GameController* SdlHaptics::controller() {
    if (!enabled_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            break;
        }
        SDL_GameControllerClose(c);
    }
    return controller_;
}

bool SdlHaptics::rumbleHeavy() {
    SDL_GameController* c = controller();
    // The low-frequency motor below full strength and the high-frequency one at full, for 120 ms;
    // false without a controller or when SDL refuses.
    return c && SDL_GameControllerRumble(c, 0xC000, 0xFFFF, 120) == 0;
}

} // namespace backend::sdl
