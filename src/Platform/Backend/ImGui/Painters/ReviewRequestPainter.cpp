// The review request's card at the top of the screen: the application's name over five empty
// stars, on a light panel with a soft shadow. It takes no input.
#include <cmath>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Services/StoreReview.h"

namespace backend::imgui {
namespace {

// The panel, its shadow, the two text lines and the stars all take their places from the view's
// rect, so the card keeps its layout at any origin.
const sk::Color kPanel = sk::Color::rgb255(250, 250, 252).withAlpha(0.97f);
const sk::Color kShadow = sk::Color::black().withAlpha(0.25f);
const sk::Color kInk = sk::Color::rgb255(30, 30, 36);
const sk::Color kSoftInk = sk::Color::rgb255(110, 110, 120);
const sk::Color kStar = sk::Color::rgb255(0, 122, 255);

// Traces ten points that alternate between the full radius and 0.45 of it; the first point is
// straight up (-π/2) and each next one turns 36°, so the five outer points are the tips.
void starOutline(Canvas& canvas, sk::Point centre, double radius) {
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        points[i] = canvas.pixels({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    canvas.drawList().AddPolyline(points, 10, canvas.color(kStar), ImDrawFlags_Closed, canvas.pixels(1.8));
}

void paint(svc::ReviewRequestView& card, Canvas& canvas) {
    const sk::Rect r = canvas.viewRect();
    // The shadow is the same rounded rect moved 3 points down and drawn first, so only a 3-point
    // band shows under the panel.
    canvas.fill({r.minX(), r.minY() + 3, r.width(), r.height()}, kShadow, 16);
    canvas.fill(r, kPanel, 16);
    canvas.textLine("Enjoying " + card.appName() + "?", {r.minX() + 12, r.minY() + 10, r.width() - 24, 26},
                    {"HelveticaNeue-Bold", 18, kInk});
    canvas.textLine("Tap a star to rate it on the store.", {r.minX() + 12, r.minY() + 36, r.width() - 24, 22},
                    {"HelveticaNeue", 14, kSoftInk});
    const double size = 30, gap = 10;
    // Five 30-point stars with four 10-point gaps span 190 points centred on the card; star i is
    // centred at left + i·40 + 15, 80 points below the top.
    const double left = r.midX() - (5 * size + 4 * gap) / 2;
    for (int i = 0; i < 5; ++i) starOutline(canvas, {left + i * (size + gap) + size / 2, r.minY() + 80}, size / 2);
}

const Registration registration(viewPainter<svc::ReviewRequestView>(paint));

} // namespace
} // namespace backend::imgui
