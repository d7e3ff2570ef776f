#pragma once
#include <SDL.h>

#include <functional>

namespace sk::backend {

// What an overlay painter draws into: the renderer after the draw list has been drawn,
// either the window's (each frame) or the software renderer of a screenshot.
struct OverlayFrame {
    SDL_Renderer* renderer = nullptr;
    int outputWidth = 0, outputHeight = 0;  // pixels of the whole output
    SDL_Rect viewport{};                    // the view's pixels inside it (letterboxed in a window)
    double pixelsPerPoint = 1;              // view points to output pixels
    bool screenshot = false;                // drawing a screenshot, not a window frame
};

// Drawn over the game (alerts, screens drawn with an immediate-mode UI).
using OverlayPainter = std::function<void(const OverlayFrame&)>;
// Sees every window event before the game; returning true keeps it from the game.
using EventObserver = std::function<bool(const SDL_Event&)>;

void setOverlayPainter(OverlayPainter painter);
const OverlayPainter& overlayPainter();
void setEventObserver(EventObserver observer);
const EventObserver& eventObserver();

// Calls the painter, if any, leaving the renderer's target, clip, viewport and scale as they were.
void paintOverlay(const OverlayFrame& frame);

} // namespace sk::backend
