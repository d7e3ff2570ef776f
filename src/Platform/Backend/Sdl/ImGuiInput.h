#pragma once
#include <SDL.h>

#include <deque>

#include "Platform/Backend/ImGui/ImGuiOverlay.h"

namespace backend::sdl {

// The window's events for Dear ImGui. Events are queued as they come and handed to ImGui's IO
// at the start of its frame, at most one change of each mouse button per frame, so a click that
// comes and goes between two frames is still seen.
class ImGuiInput : public imgui::InputSource {
public:
    // Positions are scaled from the window's coordinates to the renderer's output pixels.
    ImGuiInput(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    // Queues the event when ImGui uses it (mouse, wheel, keys, text); false otherwise.
    bool push(const SDL_Event& event);
    // Hands the queued events to io, mouse positions scaled by the factors.
    void apply(ImGuiIO& io, float scaleX, float scaleY);
    void apply(ImGuiIO& io) override;
    void discard() override { queue_.clear(); }

    // The key map of the ImGui keys to SDL scancodes.
    static void setUpKeyMap(ImGuiIO& io);

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::deque<SDL_Event> queue_;
};

} // namespace backend::sdl
