#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Backend/OverlayHook.h"

struct ImDrawList;
struct ImFont;

namespace ui {
class View;
}

namespace sk::backend {

// What the interface overlay gives a painter for one frame.
struct SheetCanvas {
    const OverlayFrame& frame;
    ImDrawList* list;
    bool interactive;                                 // the window's frame, not a screenshot
    std::function<ImFont*(const std::string&)> font;  // a font of the font table, loaded before the frame
};

// The sheets (mail, social compose, activity) and the status overlay, drawn with Dear ImGui in
// the style of the alerts.
class SheetPainter {
public:
    // Whether the view is drawn by this painter.
    static bool draws(const ui::View& view);
    // The fonts the painter draws with.
    static std::vector<std::string> fonts();
    static void paint(const ui::View& view, double alpha, SheetCanvas& canvas);
    // Keys while a sheet is on top: Escape cancels, Tab and the arrows move the focus, Enter and
    // Space press the focused button. True when the event is kept from the game.
    static bool observe(const SDL_Event& event);
};

} // namespace sk::backend
