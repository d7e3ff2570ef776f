#include "UiKit.h"

#include <cairo.h>

#include <cmath>
#include <string>

// The knife shop: its backdrop, the cells (owned, not owned, selection border, lock), the page
// dots, the page titles and the show-case of the chosen knife. The level chooser uses the
// backdrop too.

namespace art::ui {
namespace {

constexpr double kCell = 150;

constexpr double kBgW = 768, kBgH = 1248;

// The backdrop, kBgW x kBgH from the canvas origin.
void shopBackdrop(Canvas& c) {
    const double w = kBgW, h = kBgH;
    c.paintAll(Paint::vertical(0, h, {{0, hex(0x2B3F8F)}, {0.55, hex(0x243272)}, {1, hex(0x17194A)}}));
    // Soft diagonal bands.
    c.scoped([&] {
        c.translate(w / 2, h / 2);
        c.rotate(deg(-28));
        for (int i = -12; i <= 12; ++i) {
            c.newPath();
            c.rect(i * 110.0, -h, 48, 2 * h);
            c.fill(style::white.withAlpha(0.035));
        }
    });
    glowDot(c, {w / 2, h * 0.36}, 420, hex(0x7FB4FF, 0.28));
    // Sparkle dots.
    Rand rnd(77);
    for (int i = 0; i < 60; ++i) {
        Pt p{rnd.uniform(0, w), rnd.uniform(0, h)};
        glowDot(c, p, rnd.uniform(2, 6), style::white.withAlpha(rnd.uniform(0.15, 0.45)));
    }
    // Vignette.
    c.paintAll(Paint::radial({w / 2, h / 2}, h * 0.75, {{0.55, style::ink.withAlpha(0)}, {1, style::ink.withAlpha(0.55)}}));
}

ART("ZM_KnifeShop_Bg", kBgW, kBgH) { shopBackdrop(c); }

// The backdrop's strips beside the page window, 106 wide and 560 high from 359 below the top:
// laid over the pages' neighbours where the screen is wider than the panel, they show the
// backdrop itself.
ART("ZM_KnifeShop_Bg_EdgeLeft", 106, 560) {
    c.translate(0, -359);
    shopBackdrop(c);
}
ART("ZM_KnifeShop_Bg_EdgeRight", 106, 560) {
    c.translate(106 - kBgW, -359);
    shopBackdrop(c);
}

void cellBody(Canvas& c, RGBA top, RGBA bottom, bool dark) {
    auto shape = [&] { c.roundedRect(6, 5, kCell - 12, kCell - 14, 22); };
    c.shadow(shape, 0, 4, 4);
    c.newPath();
    shape();
    c.fill(Paint::vertical(5, kCell - 9, top, bottom));
    if (dark) {
        c.innerShade(shape, 10, style::ink.withAlpha(0.6));
    } else {
        c.highlight(shape, 6, 5, kCell - 12, kCell - 14, 0.35, 0.4);
        c.innerShade(shape, 6, hex(0x9A5F2E, 0.35));
    }
    c.newPath();
    shape();
    c.stroke(style::ink, style::outline);
}

ART("ZM_KnifeShop_Cell", kCell, kCell) { cellBody(c, hex(0xFFF4DA), hex(0xF3C98A), false); }
ART("ZM_KnifeShop_Cell_Dark", kCell, kCell) { cellBody(c, hex(0x3A3F78), hex(0x262A57), true); }

ART("ZM_KnifeShop_Border_White", kCell, kCell) {
    auto ring = [&] { c.roundedRect(6, 5, kCell - 12, kCell - 14, 22); };
    c.glow([&] {
        // The ring as a band between two outlines (even-odd), so only the ring glows.
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        c.roundedRect(1, 0, kCell - 2, kCell - 4, 26);
        c.roundedRect(11, 10, kCell - 22, kCell - 24, 17);
    }, 6, style::white.withAlpha(0.8));
    c.newPath();
    ring();
    c.stroke(style::ink, 11);
    c.newPath();
    ring();
    c.stroke(style::white, 6);
}

ART("ZM_KnifeShop_Cell_Lock", kCell, kCell) {
    const Pt at{kCell - 34, kCell - 38};
    c.newPath();
    c.circle(at, 24);
    c.fillOutlined(style::ink.withAlpha(0.75), style::outlineThin, style::ink);
    icon(c, Icon::lock, at, 30, {.natural = true});
}

void dot(Canvas& c, RGBA colour) {
    auto shape = [&] { c.circle({11, 10.5}, 8); };
    c.shadow(shape, 0, 1.5, 1.5);
    c.glossy(shape, colour, 3, 2.5, 16, 16, style::outlineThin);
}
ART("ZM_KnifeShop_YellowDot", 22, 22) { dot(c, style::gold); }
ART("ZM_KnifeShop_WhiteDot", 22, 22) { dot(c, hex(0xB9BFD6)); }

// The window behind the pages.
ART("ZM_KnifeShop_Panel", 556, 540) {
    auto shape = [&] { c.roundedRect(4, 4, 548, 532, 30); };
    c.newPath();
    shape();
    c.fill(style::ink.withAlpha(0.45));
    c.innerShade(shape, 10, style::ink.withAlpha(0.6));
    c.newPath();
    shape();
    c.stroke(style::white.withAlpha(0.25), 3);
}

// The show-case of the chosen knife: rays, a halo ring, twinkles and a stand.
ART("ZM_KnifeShop_Flare", 400, 400) { sunburst(c, c.centre(), 198, 18, hex(0xFFE27A, 0.8)); }

ART("ZM_KnifeShop_Halo", 320, 320) {
    const Pt o = c.centre();
    glowDot(c, o, 158, hex(0xFFF0B0, 0.45));
    c.newPath();
    c.circle(o, 120);
    const double dashes[] = {22, 14};
    cairo_set_dash(c.cr(), dashes, 2, 0);
    c.stroke(style::white.withAlpha(0.55), 5);
    cairo_set_dash(c.cr(), nullptr, 0, 0);
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi * i / 6;
        twinkle(c, {o.x + 120 * std::cos(a), o.y + 120 * std::sin(a)}, 26, style::white);
    }
}

ART("ZM_KnifeShop_Sparkle", 56, 56) {
    glowDot(c, c.centre(), 26, hex(0xFFF2B0, 0.6));
    twinkle(c, c.centre(), 52, style::white);
    twinkle(c, c.centre(), 20, hex(0xFFE27A));
}

ART("ZM_KnifeShop_Stand", 420, 110) {
    const Pt o{210, 52};
    glowDot(c, {o.x, o.y - 10}, 140, hex(0xFFF0B0, 0.35));
    auto top = [&] { c.ellipse(o, 170, 34); };
    c.newPath();
    c.ellipse({o.x, o.y + 14}, 170, 34);
    c.fillOutlined(hex(0x6B3E1F));
    c.newPath();
    c.rect(o.x - 170, o.y, 340, 14);
    c.fill(hex(0x6B3E1F));
    c.newPath();
    c.moveTo({o.x - 170, o.y});
    c.lineTo({o.x - 170, o.y + 14});
    c.moveTo({o.x + 170, o.y});
    c.lineTo({o.x + 170, o.y + 14});
    c.stroke(style::ink, style::outline);
    c.newPath();
    top();
    c.fill(Paint::radial(o, 170, {{0, style::woodLight}, {0.7, style::wood}, {1, style::woodDark}}));
    c.newPath();
    top();
    c.stroke(style::ink, style::outline);
    for (double r : {50.0, 95.0, 135.0}) {
        c.newPath();
        c.ellipse(o, r, r * 0.2);
        c.stroke(style::woodDark.withAlpha(0.5), 1.5);
    }
}

ART("ZM_KnifeShop_NamePlate", 380, 66) { plaque(c, whole(c).inset(3), style::ink.withAlpha(0.6), false); }
ART("ZM_KnifeShop_PricePlate", 230, 62) { plaque(c, whole(c).inset(3), style::ink.withAlpha(0.6), false); }

// The ribbons behind the page titles by knife group (the titles are labels of the scene file,
// in the popups' title font).
struct Group {
    const char* name;
    RGBA colour;
};
const Group kGroups[] = {{"Normal", style::green}, {"Reward", style::purple}, {"Vip", style::orange}};

ART_GROUP {
    for (const Group& g : kGroups) {
        const RGBA colour = g.colour;
        add(std::string("ZM_KnifeShop_TitleBar_") + g.name, 540, 120,
            [colour](Canvas& c) { ribbon(c, whole(c).inset(4), colour); });
    }
}

} // namespace
} // namespace art::ui
