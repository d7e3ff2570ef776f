// Full-screen backgrounds, 768 x 1248 points (the tall layout; shorter screens crop them).

#include "Registry.h"

#include <cmath>

namespace art {

namespace {

namespace s = art::style;

constexpr double kW = 768, kH = 1248;

// Deep gradient, a soft light behind the target, faint diagonal stripes and drifting dots.
void backdrop(Canvas& c, RGBA top, RGBA bottom, RGBA light, RGBA pattern, uint64_t seed) {
    c.newPath();
    c.rect(0, 0, kW, kH);
    c.fill(Paint::vertical(0, kH, top, bottom));
    c.newPath();
    c.rect(0, 0, kW, kH);
    c.fill(Paint::radial({kW / 2, kH * 0.42}, kW * 0.75, {{0, light.withAlpha(0.55)}, {1, light.withAlpha(0)}}));
    for (double x = -kH; x < kW; x += 64) {
        c.newPath();
        c.polygon({{x, kH}, {x + kH, 0}, {x + kH + 24, 0}, {x + 24, kH}});
        c.fill(pattern.withAlpha(0.05));
    }
    Rand r(seed);
    for (int i = 0; i < 70; ++i) {
        const Pt p{r.uniform(0, kW), r.uniform(0, kH)};
        const double rad = r.uniform(1.5, 5);
        c.newPath();
        c.circle(p, rad);
        c.fill(Paint::radial(p, rad, {{0, pattern.withAlpha(r.uniform(0.25, 0.6))}, {1, pattern.withAlpha(0)}}));
    }
    // Vignette.
    c.newPath();
    c.rect(0, 0, kW, kH);
    c.fill(Paint::radial({kW / 2, kH / 2}, kH * 0.7, {{0.55, s::ink.withAlpha(0)}, {1, s::ink.withAlpha(0.55)}}));
}

} // namespace

ART("ZM_Gameplay_Background", kW, kH) {
    backdrop(c, hex(0x3A2F6B), hex(0x1A1533), hex(0x8E6BE0), hex(0xC8B8FF), 1);
}

// Behind a popup: the game's violet, darker, with the light behind the panel. It covers the
// screen whole, so nothing of the display or the play field shows around the panel.
ART("ZM_Popup_Backdrop", kW, kH) {
    backdrop(c, hex(0x2A2152), hex(0x0E0A1F), hex(0x5E48B0), hex(0xC8B8FF), 5);
}

ART("ZM_Home_Background", kW, kH) {
    backdrop(c, hex(0x2E5FA8), hex(0x1A2250), hex(0x6FD3FF), hex(0xBFE8FF), 2);
}

// The second challenge package: warm sand and carved stone.
ART("ZM_Challenge_Background_Ancient", kW, kH) {
    backdrop(c, hex(0x8A5A2E), hex(0x3A2412), hex(0xFFC46A), hex(0xFFE0A8), 3);
    // Stone pillars at both sides with carved bands.
    for (double x : {0.0, kW - 110}) {
        c.newPath();
        c.rect(x, 0, 110, kH);
        c.fill(Paint::horizontal(x, x + 110, {{0, hex(0x6A4A2A)}, {0.5, hex(0xA07A4A)}, {1, hex(0x5A3A1E)}}));
        for (double y = 60; y < kH; y += 180) {
            c.newPath();
            c.rect(x, y, 110, 18);
            c.fill(hex(0x4A3018, 0.8));
            for (double gx = x + 10; gx < x + 100; gx += 22) {
                c.newPath();
                c.polygon({{gx, y + 40}, {gx + 11, y + 28}, {gx + 22, y + 40}, {gx + 11, y + 52}});
                c.fill(hex(0xFFD080, 0.25));
            }
        }
        c.newPath();
        c.rect(x, 0, 110, kH);
        c.stroke(s::ink.withAlpha(0.6), 4);
    }
    c.newPath();
    c.rect(0, 0, kW, kH);
    c.fill(Paint::radial({kW / 2, kH / 2}, kH * 0.7, {{0.6, s::ink.withAlpha(0)}, {1, s::ink.withAlpha(0.45)}}));
}

} // namespace art
