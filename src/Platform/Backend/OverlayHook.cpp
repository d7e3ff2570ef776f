/*
 * Holds one process-wide overlay painter and one event observer in function-local statics, and
 * calls the painter with the renderer's state saved before and restored after.
 */
#include "Platform/Backend/OverlayHook.h"

namespace sk::backend {

namespace {
// Function-local statics exist on first use, whatever order other statics are initialized in.
OverlayPainter& painterSlot() {
    static OverlayPainter painter;
    return painter;
}
EventObserver& observerSlot() {
    static EventObserver observer;
    return observer;
}
} // namespace

void setOverlayPainter(OverlayPainter painter) { painterSlot() = std::move(painter); }
const OverlayPainter& overlayPainter() { return painterSlot(); }
void setEventObserver(EventObserver observer) { observerSlot() = std::move(observer); }
const EventObserver& eventObserver() { return observerSlot(); }

void paintOverlay(const OverlayFrame& frame) {
    const OverlayPainter& painter = painterSlot();
    if (!painter || !frame.renderer) return;
    SDL_Renderer* r = frame.renderer;
    // Saved first because the painter may change target, clip, viewport and scale; restoring them
    // keeps the next drawing unaffected.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_Rect clip, viewport;
    SDL_bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_RenderGetClipRect(r, &clip);
    SDL_RenderGetViewport(r, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    painter(frame);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetScale(r, sx, sy);
    SDL_RenderSetViewport(r, &viewport);
    // A null rect turns clipping off again when it was off before painting.
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
}

} // namespace sk::backend
