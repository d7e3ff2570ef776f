#pragma once
#include <SDL.h>

namespace zmtest {

// A left-button or motion event at window coordinates.
inline SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A window event (SDL_WINDOWEVENT_...).
inline SDL_Event windowEvent(Uint8 id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

} // namespace zmtest
