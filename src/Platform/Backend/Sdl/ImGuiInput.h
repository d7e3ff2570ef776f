#pragma once
#include <SDL.h>

#include <deque>

struct ImGuiIO;

namespace sk::backend {

// Window events for Dear ImGui. Events are queued as they come and handed to ImGui's IO at the
// start of its frame, at most one change of each mouse button per frame, so a click that comes
// and goes between two frames is still seen.
class ImGuiInput {
public:
    // Queues the event when ImGui uses it (mouse, wheel, keys, text); false otherwise.
    bool push(const SDL_Event& event);
    // Hands the queued events to io. Mouse positions are scaled from window coordinates to
    // ImGui's (the renderer's output pixels) by the factors.
    void apply(ImGuiIO& io, float scaleX, float scaleY);
    void clear() { queue_.clear(); }

    // The key map of the ImGui keys to SDL scancodes; call once per context.
    static void setUpKeyMap(ImGuiIO& io);

private:
    std::deque<SDL_Event> queue_;
};

} // namespace sk::backend
