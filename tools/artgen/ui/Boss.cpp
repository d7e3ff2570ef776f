/*
 * Registers the boss-alert images with ART and ART_GROUP. These are a striped banner band, two
 * lettered titles that share one lettering style, a glowing skull, a tall knife with a plain white
 * mask, and three crack frames. The crack frames all come from one branch table and one fixed
 * random seed. Because of that, each frame repeats the earlier frame's lines and adds its own.
 */
#include "UiKit.h"

#include <cmath>
#include <string>
#include <vector>

// The boss banner: its band, its words, the skull, the crossing knives and the crack frames.

namespace art::ui {
namespace {

// The band runs from 40 to h-40, and the stripe strips sit just outside it: 18–40 above and
// 260–282 below for a height of 300.
ART("ZM_BossElert_Banner", 768, 300) {
    const double w = c.width(), h = c.height();
    const double top = 40, bottom = h - 40;
    c.newPath();
    c.rect(0, top, w, bottom - top);
    c.fill(Paint::vertical(top, bottom, {{0, hex(0x5A0D1A)}, {0.5, hex(0x8E1526)}, {1, hex(0x4A0A16)}}));
    // Hazard stripes along both edges.
    for (double y : {top - 22.0, bottom}) {
        // Scoped so the clip is undone afterwards. The clip trims the slanted stripes to the
        // 22-point strip, and starting x at -40 covers both ends.
        c.scoped([&] {
            c.newPath();
            c.rect(0, y, w, 22);
            c.clip();
            c.newPath();
            c.rect(0, y, w, 22);
            c.fill(style::yellow);
            for (double x = -40; x < w + 40; x += 44) {
                c.newPath();
                c.polygon({{x, y + 22}, {x + 22, y}, {x + 44, y}, {x + 22, y + 22}});
                c.fill(style::ink);
            }
        });
        c.newPath();
        // The rectangle reaches 4 points past each side, so its vertical edges fall outside the
        // image and only the top and bottom lines show.
        c.rect(-4, y, w + 8, 22);
        c.stroke(style::ink, style::outline);
    }
    glowDot(c, {w / 2, h / 2}, 260, hex(0xFF5A3A, 0.35));
}

// Both titles use this style and differ only in their two colours.
Lettering bossWords(RGBA top, RGBA bottom) {
    return {.family = style::fontLabel, .size = 92, .top = top, .bottom = bottom, .outline = 10, .drop = 7, .maxWidth = 520};
}

ART("ZM_BossElert_Title_Fight", 560, 150) { letter(c, "BOSS FIGHT!", {280, 72}, bossWords(style::yellow, style::red)); }
ART("ZM_BossElert_Title_Defeated", 600, 150) {
    letter(c, "BOSS DEFEATED!", {300, 72}, bossWords(style::white, style::gold));
}

ART("ZM_BossElert_Skull", 210, 210) {
    const Pt o{105, 102};
    glowDot(c, o, 104, hex(0xFF3A2A, 0.55));
    icon(c, Icon::skull, o, 176, {.natural = true, .hole = hex(0x2A0610), .outline = 4.5});
    // Two small glows placed 33 points either side of the skull's centre, 3 points lower.
    for (double x : {-33.0, 33.0}) glowDot(c, {o.x + x, o.y + 3}, 14, hex(0xFF4A2A, 0.9));
}

// A big upright knife, point up.
ART("ZM_BossElert_Knife", 90, 300) {
    const double cx = 45;
    // Builds the path without starting a new one, so each caller clears the path first; the same
    // outline serves the shadow, the fill and the stroke.
    auto blade = [&] {
        c.newPath();
        c.moveTo({cx, 6});
        c.curveTo({cx + 30, 50}, {cx + 32, 120}, {cx + 28, 188});
        c.lineTo({cx - 28, 188});
        c.curveTo({cx - 30, 110}, {cx - 18, 50}, {cx, 6});
        c.closePath();
    };
    c.shadow(blade, 0, 4, 4);
    c.newPath();
    blade();
    c.fill(Paint::horizontal(cx - 30, cx + 30, {{0, style::steelMid}, {0.45, style::white}, {0.55, style::steel}, {1, style::steelDark}}));
    c.newPath();
    blade();
    c.stroke(style::ink, style::outline);
    c.newPath();
    c.moveTo({cx, 24});
    c.lineTo({cx, 178});
    c.stroke(style::steelDark.withAlpha(0.5), 2);
    // Guard and handle.
    c.newPath();
    c.roundedRect(cx - 40, 186, 80, 18, 8);
    c.fillOutlined(Paint::vertical(186, 204, style::gold, style::goldDark));
    c.newPath();
    c.roundedRect(cx - 13, 202, 26, 82, 10);
    c.fillOutlined(Paint::horizontal(cx - 13, cx + 13, {{0, style::leather.lighter(0.2)}, {1, style::leather.darker(0.2)}}));
    // Three slanted grip lines across the handle, each dropping 6 points from left to right.
    for (double y : {222.0, 242.0, 262.0}) {
        c.newPath();
        c.moveTo({cx - 12, y});
        c.lineTo({cx + 12, y + 6});
        c.stroke(style::ink.withAlpha(0.5), 2);
    }
    c.newPath();
    c.circle({cx, 288}, 10);
    c.fillOutlined(Paint::vertical(278, 298, style::gold, style::goldDark));
}

// A plain white rounded shape, a little larger than the 90×300 knife.
ART("ZM_BossElert_KnifeMask", 130, 320) {
    c.newPath();
    c.roundedRect(0, 0, 130, 320, 12);
    c.fill(style::white);
}

// Crack frames: each adds branches to the last, radiating from the centre.
struct Branch {
    double angle, length;
    // A branch is hidden before this frame, drawn at 60% length on it and at full length after.
    int frame; // first frame that shows it
};
// Angles in degrees and lengths in points, measured from the image centre.
const Branch kBranches[] = {{-80, 70, 1}, {100, 60, 1}, {20, 80, 2}, {-150, 75, 2}, {-30, 95, 3},
                            {160, 90, 3}, {60, 70, 3},  {-110, 100, 3}};

void crackFrame(Canvas& c, int frame) {
    const Pt o = c.centre();
    // Reseeded on each call, and every branch draws its random numbers even while hidden. That
    // keeps each branch's shape the same in every frame. For example, {20, 80, 2} is absent in
    // frame 1, 48 long in frame 2 and 80 long in frame 3. Each branch has five points, each with
    // ±18° of angle jitter.
    Rand rnd(5);
    std::vector<std::vector<Pt>> lines;
    for (const Branch& b : kBranches) {
        std::vector<Pt> pts{o};
        const double scale = frame == b.frame ? 0.6 : 1.0;
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            const double a = deg(b.angle + rnd.uniform(-18, 18));
            const double r = b.length * scale * i / steps;
            pts.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
        }
        if (b.frame <= frame) lines.push_back(pts);
    }
    auto draw = [&](RGBA colour, double width) {
        for (const auto& pts : lines) {
            c.newPath();
            c.moveTo(pts[0]);
            for (size_t i = 1; i < pts.size(); ++i) c.lineTo(pts[i]);
            c.stroke(colour, width);
        }
    };
    // A wide light stroke under a narrower ink one gives each crack a pale edge.
    draw(style::white.withAlpha(0.8), 9);
    draw(style::ink, 4.5);
}

// Registers Crack1, Crack2 and Crack3, each with its frame number captured.
ART_GROUP {
    for (int f = 1; f <= 3; ++f)
        add("ZM_BossElert_Crack" + std::to_string(f), 240, 240, [f](Canvas& c) { crackFrame(c, f); });
}

} // namespace
} // namespace art::ui
