#pragma once
#include <SDL.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Backend/OverlayHook.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"

namespace ui {
class View;
}

namespace sk::backend {

// Where a view painter draws: the overlay's draw list, window points to output pixels, and the
// font table's fonts (loaded before the frame, see ImGuiViewPainter::fonts).
struct ImGuiCanvas {
    ImDrawList* list = nullptr;
    const OverlayFrame* frame = nullptr;
    std::function<ImFont*(const std::string& alias)> font;
    bool interactive = false;  // a window frame (not a screenshot)
    double seconds = 0;        // the overlay's clock, for blinking carets

    ImVec2 px(sk::Point p) const;
    float len(double points) const;
    ImU32 color(sk::Color c, double alpha) const;
    // The view's rectangle in window points.
    static sk::Rect rectInWindow(const ui::View& view);
};

// A painter of one kind of the application's views, drawn by the interface overlay: it draws
// the view and everything in it, and sees the window's events while such a view is shown.
struct ImGuiViewPainter {
    // Whether this painter draws the view (and its whole subtree).
    std::function<bool(const ui::View&)> handles;
    std::function<void(const ui::View&, ImGuiCanvas&, double alpha)> paint;
    // The font aliases it draws with (loaded before the frame starts).
    std::vector<std::string> fonts;
    // A window event while a view it handles is in the key window; true keeps it from the game.
    std::function<bool(const SDL_Event&)> input;
};

void addImGuiViewPainter(ImGuiViewPainter painter);
const std::vector<ImGuiViewPainter>& imguiViewPainters();
// The painter that draws the view, if any.
const ImGuiViewPainter* imguiViewPainterFor(const ui::View& view);

// The painters of the editor's widgets (navigation stacks with their tables, fields, pickers
// and buttons). Called once by the overlay.
void installNavigationPainter();

} // namespace sk::backend
