/*
 * Keeps one process-wide list of view painters, in the order they are added, plus the canvas
 * helpers they draw with. imguiViewPainterFor returns the first painter whose handles accepts the
 * view, so an earlier painter wins when two accept the same one. The canvas maps window points to
 * output pixels using the frame's viewport and pixels per point, and folds the caller's alpha into
 * colours.
 */
#include "Platform/Backend/Sdl/ImGuiViewPainters.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/View.h"

namespace sk::backend {

namespace {
std::vector<ImGuiViewPainter>& painters() {
    static std::vector<ImGuiViewPainter> list;
    return list;
}
} // namespace

ImVec2 ImGuiCanvas::px(sk::Point p) const {
    return ImVec2(float(frame->viewport.x + p.x * frame->pixelsPerPoint), float(frame->viewport.y + p.y * frame->pixelsPerPoint));
}

float ImGuiCanvas::len(double points) const { return float(points * frame->pixelsPerPoint); }

ImU32 ImGuiCanvas::color(sk::Color c, double alpha) const {
    // Each channel is clamped to 0–1 and rounded. The colour's own alpha is multiplied by the
    // caller's, so a = 0.8 at alpha 0.5 gives 102.
    auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(double(c.a) * alpha));
}

sk::Rect ImGuiCanvas::rectInWindow(const ui::View& v) {
    sk::Rect b = v.bounds();
    sk::Point c[4] = {v.convertPointToView({b.minX(), b.minY()}, nullptr), v.convertPointToView({b.maxX(), b.minY()}, nullptr),
                      v.convertPointToView({b.minX(), b.maxY()}, nullptr), v.convertPointToView({b.maxX(), b.maxY()}, nullptr)};
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void addImGuiViewPainter(ImGuiViewPainter painter) { painters().push_back(std::move(painter)); }

const std::vector<ImGuiViewPainter>& imguiViewPainters() { return painters(); }

// Painters without handles are skipped. Adding a painter later can move the vector's storage,
// which leaves a returned pointer dangling.
const ImGuiViewPainter* imguiViewPainterFor(const ui::View& view) {
    for (const auto& p : painters())
        if (p.handles && p.handles(view)) return &p;
    return nullptr;
}

} // namespace sk::backend
