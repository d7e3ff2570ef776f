// Particle sprites "ZM_Particle_<Thing>": small, mostly white so that an emitter's colour tints
// them, soft-edged.

#include "Registry.h"

#include <cmath>
#include <string>

namespace art {

namespace {

namespace s = art::style;

// White radial falloff filling the image.
void softDisc(Canvas& c, double core) {
    // The radius is half the shorter side, so the disc touches the near edges. The gradient runs
    // from opaque white at the centre to 0.85 alpha at the stop `core`, then to clear at the rim.
    const Pt o = c.centre();
    const double r = std::min(c.width(), c.height()) / 2;
    c.newPath();
    c.circle(o, r);
    c.fill(Paint::radial(o, r, {{0, s::white}, {core, s::white.withAlpha(0.85)}, {1, s::white.withAlpha(0)}}));
}

} // namespace

// On a 16×16 image r is 8, so core 0.45 puts the 0.85 stop 3.6 px out. Dust's 0.15 puts it 0.9 px
// out on r = 6. Glow's 0.05 leaves almost all of the disc as falloff.
ART("ZM_Particle_Dot", 16, 16) { softDisc(c, 0.45); }
ART("ZM_Particle_Dust", 12, 12) { softDisc(c, 0.15); }
ART("ZM_Particle_Glow", 64, 64) { softDisc(c, 0.05); }

ART("ZM_Particle_Spark", 32, 8) {
    c.newPath();
    c.ellipse(c.centre(), 16, 4);
    // The fill is clear at the left edge, fully white at 0.7 × 32 = 22.4 px, and 0.2 alpha at the
    // right edge, so the streak trails off behind its bright head.
    c.fill(Paint::horizontal(0, 32, {{0, s::white.withAlpha(0)}, {0.7, s::white}, {1, s::white.withAlpha(0.2)}}));
    c.newPath();
    // The solid ellipse centred at x = 20 sits inside the brightest part of the streak.
    c.ellipse({20, 4}, 8, 1.6);
    c.fill(s::white);
}

ART("ZM_Particle_Flare", 64, 64) {
    const Pt o = c.centre();
    softDisc(c, 0.02);
    // The two passes, at 0 and 90 degrees, make a cross. Translating before rotating turns each
    // streak about `o`. Restoring undoes both transforms before the next pass and before the core
    // circle.
    for (double a : {0.0, kPi / 2}) {
        c.save();
        c.translate(o.x, o.y);
        c.rotate(a);
        c.newPath();
        c.ellipse({0, 0}, 32, 2.6);
        c.fill(Paint::horizontal(-32, 32, {{0, s::white.withAlpha(0)}, {0.5, s::white}, {1, s::white.withAlpha(0)}}));
        c.restore();
    }
    c.newPath();
    c.circle(o, 6);
    c.fill(s::white);
}

ART("ZM_Particle_Star", 32, 32) {
    // The glow path and the filled star use identical arguments, so the halo fits the star
    // exactly.
    c.glow([&] { c.star(c.centre(), 14, 6.5, 5, 0, 0.2); }, 2.5, s::white.withAlpha(0.8));
    c.newPath();
    c.star(c.centre(), 14, 6.5, 5, 0, 0.2);
    c.fill(s::white);
}

ART_GROUP {
    // Sparkles of the knife shop's border: ZM_Particle_Star4 ... ZM_Particle_Star8, with 4 to 8 points.
    for (int n = 4; n <= 8; ++n) {
        // `n` is captured by value, so each of the five entries keeps its own point count.
        add("ZM_Particle_Star" + std::to_string(n), 32, 32, [n](Canvas& c) {
            // The 4-point star gets a smaller inner radius, which makes its points thinner.
            const double inner = n == 4 ? 3.2 : 5.5;
            c.glow([&] { c.star(c.centre(), 15, inner, n, 0, 0.15); }, 2.5, hex(0xFFF2B0, 0.9));
            c.newPath();
            c.star(c.centre(), 15, inner, n, 0, 0.15);
            c.fill(Paint::radial(c.centre(), 15, {{0, s::white}, {1, hex(0xFFF2C8)}}));
        });
    }
}

ART("ZM_Particle_Ring", 64, 64) {
    c.newPath();
    c.circle(c.centre(), 27);
    // A wide translucent stroke lies under a thin opaque stroke of the same circle, giving the
    // line a soft edge.
    c.stroke(s::white.withAlpha(0.4), 8);
    c.newPath();
    c.circle(c.centre(), 27);
    c.stroke(s::white, 3);
}

ART("ZM_Particle_Smoke", 48, 48) {
    const Pt o = c.centre();
    for (auto [dx, dy, r] : {std::tuple{-7.0, 3.0, 13.0}, {7.0, 4.0, 12.0}, {0.0, -6.0, 14.0}}) {
        c.newPath();
        // Each puff reaches r + 6; the first reaches 19. Where the three puffs overlap, their
        // alpha adds up.
        c.circle({o.x + dx, o.y + dy}, r + 6);
        c.fill(Paint::radial({o.x + dx, o.y + dy}, r + 6, {{0, s::white.withAlpha(0.8)}, {0.6, s::white.withAlpha(0.5)}, {1, s::white.withAlpha(0)}}));
    }
}

ART("ZM_Particle_WoodChip", 18, 10) {
    c.newPath();
    c.polygon({{1, 5}, {6, 1.5}, {16, 2.5}, {17, 6}, {9, 8.5}, {3, 8}});
    // The outline is stroked first and the fill then covers its inner half.
    c.strokePreserve(hex(0xB8B0A8), 1);
    c.fill(Paint::vertical(1, 9, s::white, hex(0xDCD6CE)));
    c.newPath();
    c.moveTo({4, 5});
    c.lineTo({14, 4.5});
    c.stroke(hex(0xC0B8AE), 0.8);
}

ART("ZM_Particle_Shard", 16, 16) {
    c.newPath();
    c.polygon({{8, 1}, {14, 12}, {3, 15}});
    c.fill(Paint::linear({3, 1}, {14, 15}, {{0, s::white}, {1, hex(0xD8DCE4)}}));
}

ART("ZM_Particle_Rays", 128, 128) {
    const Pt o = c.centre();
    for (int i = 0; i < 12; ++i) {
        // There are twelve wedges 30° apart. Each spans ±0.12 rad and fades to clear at 64, half
        // the image side.
        const double a = i * 2 * kPi / 12;
        c.newPath();
        c.moveTo(o);
        c.arc(o, 64, a - 0.12, a + 0.12);
        c.closePath();
        c.fill(Paint::radial(o, 64, {{0, s::white.withAlpha(0.9)}, {1, s::white.withAlpha(0)}}));
    }
}

ART("ZM_Particle_Light", 24, 96) {
    c.newPath();
    c.rect(0, 0, 24, 96);
    c.fill(Paint::horizontal(0, 24, {{0, s::white.withAlpha(0)}, {0.5, s::white.withAlpha(0.9)}, {1, s::white.withAlpha(0)}}));
}

ART("ZM_Particle_Heart", 24, 24) {
    c.newPath();
    c.heart(c.centre(), 20);
    c.fill(s::white);
}

ART("ZM_Particle_Confetti", 10, 6) {
    c.newPath();
    c.roundedRect(0.5, 0.5, 9, 5, 1.5);
    c.fill(s::white);
}

ART("ZM_Particle_Leaf", 24, 14) {
    c.newPath();
    c.moveTo({1, 7});
    // Two curves mirrored about y = 7 join the tips at (1, 7) and (23, 7).
    c.curveTo({6, 0}, {16, 0}, {23, 7});
    c.curveTo({16, 14}, {6, 14}, {1, 7});
    c.closePath();
    c.strokePreserve(hex(0x2E6B2A), 1);
    c.fill(Paint::vertical(1, 13, hex(0x8EE06A), hex(0x3E9B3A)));
    c.newPath();
    c.moveTo({2, 7});
    c.lineTo({21, 7});
    c.stroke(hex(0x2E6B2A), 0.8);
}

ART("ZM_Particle_ChestnutBit", 14, 12) {
    c.newPath();
    c.polygon({{1, 6}, {5, 1}, {12, 2}, {13, 8}, {7, 11}});
    c.strokePreserve(hex(0x3A1A0A), 1);
    c.fill(Paint::vertical(1, 11, hex(0xB86A3A), hex(0x6A3018)));
}

} // namespace art
