#include "Platform/Services/Haptics.h"

#include <SDL.h>

#include "Platform/Foundation/EventLog.h"

namespace svc {

namespace {

struct State {
    bool controllersEnabled = false;
    std::optional<bool> override;
    SDL_GameController* controller = nullptr;
};

State& state() {
    static State s;
    return s;
}

// An attached controller with rumble, opened on first need and kept while attached.
SDL_GameController* rumbleController() {
    State& s = state();
    if (!s.controllersEnabled) return nullptr;
    if (s.controller && SDL_GameControllerGetAttached(s.controller)) return s.controller;
    if (s.controller) {
        SDL_GameControllerClose(s.controller);
        s.controller = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            s.controller = c;
            break;
        }
        SDL_GameControllerClose(c);
    }
    return s.controller;
}

} // namespace

void Haptics::enableGameControllers() {
    State& s = state();
    if (s.controllersEnabled) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fnd::consoleLog(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    s.controllersEnabled = true;
}

void Haptics::setSupportedOverride(std::optional<bool> supported) { state().override = supported; }

bool Haptics::isSupported() {
    if (state().override) return *state().override;
    return rumbleController() != nullptr;
}

void Haptics::impactHeavy() {
    bool played = false;
    if (state().override) {
        played = *state().override;
    } else if (SDL_GameController* c = rumbleController()) {
        played = SDL_GameControllerRumble(c, 0xC000, 0xFFFF, 120) == 0;
    }
    fnd::EventLog::emit("haptic", {{"style", "heavy"}, {"played", played}});
}

} // namespace svc
