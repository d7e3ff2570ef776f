// The game services banner: a rounded toast at the top of the screen with a title and a
// message, sliding down in and up out. It takes no touches and no keys.
#include <algorithm>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/GameKit/NotificationBanner.h"

namespace backend::imgui {
namespace {

const sk::Color kToast = sk::Color::rgb255(44, 32, 24);
const sk::Color kToastEdge = sk::Color::rgb255(255, 196, 80);

void paint(gk::NotificationBannerView& banner, Canvas& canvas) {
    const double shown = std::clamp(banner.visibility(), 0.0, 1.0);
    if (shown <= 0) return;
    sk::Rect r = canvas.viewRect();
    r.origin.y -= (1 - shown) * (r.maxY() + 4);  // slides down from above the screen
    canvas.fill({r.minX(), r.minY() + 4, r.width(), r.height()}, sk::Color::black().withAlpha(0.3f), 18);
    canvas.fill(r, kToast, 18);
    canvas.drawList().AddRect(canvas.pixels(r.origin), canvas.pixels(sk::Point{r.maxX(), r.maxY()}),
                              canvas.color(kToastEdge), canvas.pixels(18.0), 0, canvas.pixels(2.0));
    const double x = r.minX() + 20, w = r.width() - 40;
    canvas.text(banner.title(), {x, r.minY() + 10, w, 30},
                {"Aachen-Regular", 20, sk::Color::rgb255(255, 214, 120), ui::TextAlignment::Left, true}, 0);
    canvas.text(banner.message(), {x, r.minY() + 40, w, 28},
                {"HelveticaNeue", 16, sk::Color::white(), ui::TextAlignment::Left, true}, w);
}

const Registration registration(viewPainter<gk::NotificationBannerView>(paint));

} // namespace
} // namespace backend::imgui
