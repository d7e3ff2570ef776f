// The status overlay: a dark rounded panel in the middle of its view with a spinner (a status)
// or a cross (an error) above the text. The game around it is not dimmed.
#include <algorithm>
#include <cmath>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/UIKit/StatusOverlay.h"

namespace backend::imgui {
namespace {

void paint(ui::StatusOverlayView& view, Canvas& canvas) {
    if (view.text.empty()) return;
    const sk::Rect area = canvas.viewRect();
    const TextStyle style{ui::Label::kDefaultFont, 17, sk::Color::white()};
    const double oneLine = canvas.measureText(view.text, style, 0).width;
    // The panel is the one-line text width plus 48, at least 170 and at most the view less 48; the
    // max keeps the upper bound from falling below 170 in a narrow view, as std::clamp requires.
    const double width = std::clamp(oneLine + 48, 170.0, std::max(170.0, area.width() - 48));
    // Leaves 16 points of padding each side; the text wraps within that width and the panel grows
    // by the wrapped height.
    const double wrap = width - 32;
    const double textHeight = canvas.measureText(view.text, style, wrap).height;
    // Example: 40 points of text make a 136-point panel, with the icon centre 40 down, the text
    // from 72 and 24 points below it.
    const double height = 96 + textHeight;
    const sk::Rect panel{area.midX() - width / 2, area.midY() - height / 2, width, height};
    canvas.fill(panel, sk::Color::black().withAlpha(0.78f), 16);

    ImDrawList& list = canvas.drawList();
    const sk::Point centre(panel.midX(), panel.minY() + 40);
    auto stroke = [&](sk::Point a, sk::Point b, double opacity) {
        list.AddLine(canvas.pixels(a), canvas.pixels(b), canvas.color(sk::Color::white().withAlpha(float(opacity))),
                     canvas.pixels(3.5));
    };
    if (view.style == ui::StatusStyle::Status) {
        // One full turn a second on an interactive canvas, otherwise still; the 12 spokes fade
        // from 0.25 to full opacity around the ring.
        const double spin = canvas.interactive() ? ImGui::GetTime() : 0;
        for (int i = 0; i < 12; ++i) {
            const double angle = (i / 12.0 + spin) * 2 * M_PI;
            const sk::Point dir(std::cos(angle), std::sin(angle));
            stroke(centre + dir * 9, centre + dir * 18, 0.25 + 0.75 * i / 11.0);
        }
    } else {
        list.AddCircle(canvas.pixels(centre), canvas.pixels(18.0), canvas.color(sk::Color::white()), 32, canvas.pixels(3.0));
        const double k = 8;
        stroke({centre.x - k, centre.y - k}, {centre.x + k, centre.y + k}, 1);
        stroke({centre.x + k, centre.y - k}, {centre.x - k, centre.y + k}, 1);
    }
    canvas.text(view.text, {panel.minX() + 16, panel.minY() + 72, wrap, textHeight}, style, wrap);
}

const Registration registration(viewPainter<ui::StatusOverlayView>(paint));

} // namespace
} // namespace backend::imgui
