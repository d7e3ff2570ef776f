#include "UiKit.h"

#include <cmath>

// The home scene: the game's logo and the free-gift box.

namespace art::ui {
namespace {

// A log slice with knives stuck in it, under the game's name on a ribbon.
ART("ZM_Home_Logo", 560, 360) {
    const Pt o{280, 168};
    const double r = 118;
    // Knives stuck in the rim, drawn first so the slice covers their tips.
    // The knife icon's blade points up-right (-45 degrees); turn it to point at the centre.
    for (double a : {-132.0, -48.0}) {
        c.scoped([&] {
            const double rad = deg(a);
            c.translate(o.x + (r + 18) * std::cos(rad), o.y + (r + 18) * std::sin(rad));
            c.rotate(rad + deg(225));
            icon(c, Icon::knife, {0, 0}, 84, {.natural = true, .outline = 3});
        });
    }
    auto slice = [&] { c.circle(o, r); };
    c.shadow(slice, 0, 6, 8);
    c.newPath();
    slice();
    c.fill(style::bark);
    c.newPath();
    c.circle(o, r - 12);
    c.fill(Paint::radial({o.x - 20, o.y - 25}, r, {{0, style::woodLight}, {0.75, style::wood}, {1, style::woodDark}}));
    for (double rr : {24.0, 46.0, 68.0, 88.0}) {
        c.newPath();
        c.circle(o, rr);
        c.stroke(style::woodDark.withAlpha(0.45), 2.5);
    }
    c.newPath();
    slice();
    c.stroke(style::ink, style::outline + 1);
    // Sparkles around.
    twinkle(c, {476, 96}, 40, style::white);
    twinkle(c, {84, 120}, 28, style::white);
    // The name.
    ribbon(c, {18, 214, 524, 132}, style::red);
    letter(c, "ZM KNIFE", {280, 261},
           {.family = style::fontTitle, .size = 74, .top = hex(0xFFF6C8), .bottom = style::gold, .outline = 9, .drop = 5,
            .maxWidth = 380});
}

ART("ZM_GiftTime_Box", 136, 136) {
    glowDot(c, {68, 66}, 66, hex(0xFFE27A, 0.6));
    icon(c, Icon::gift, {68, 70}, 108, {.natural = true, .outline = 3.5});
    twinkle(c, {110, 28}, 22, style::white);
}

ART("ZM_GiftTime_Board", 190, 56) { plaque(c, whole(c).inset(3), style::ink.withAlpha(0.6), false); }

} // namespace
} // namespace art::ui
