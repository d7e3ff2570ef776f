// Rim obstacles and the knife counter: the chestnut and its two halves, the spike, the knife icons.

#include "Registry.h"

#include <cmath>
#include <vector>

namespace art {

namespace {

namespace s = art::style;

const RGBA kShell = hex(0x8E4A22);
const RGBA kShellDark = hex(0x4E2410);
const RGBA kCap = hex(0xE8D2A8);
const RGBA kFlesh = hex(0xFFF0C8);

// The chestnut's body in its 50 x 62 image (y down): broad pale base at the top, pointed tip
// at the bottom, as its physics polygon.
std::vector<Pt> chestnutBody() {
    return {{24, 3}, {11, 6}, {4, 18}, {3.5, 36}, {10, 51}, {24.5, 59.5}, {40, 50}, {46, 34}, {46.5, 18}, {38, 5.5}};
}

void drawShell(Canvas& c, const std::vector<Pt>& body) {
    c.newPath();
    c.smoothPolygon(body, 0.45);
    c.fill(Paint::radial({17, 24}, 40, {{0, kShell.lighter(0.35)}, {0.45, kShell}, {1, kShellDark}}));
    c.save();
    c.newPath();
    c.smoothPolygon(body, 0.45);
    c.clip();
    // Fine stripes running from the base to the tip.
    for (double x = 6; x < 46; x += 6) {
        c.newPath();
        c.moveTo({x, 12});
        c.quadTo({x + (x - 25) * 0.2, 38}, {24.5, 60});
        c.stroke(kShellDark.withAlpha(0.3), 1);
    }
    // The pale rough base.
    c.newPath();
    c.ellipse({25, 6}, 22, 11);
    c.fill(Paint::vertical(0, 16, kCap.lighter(0.2), kCap.darker(0.1)));
    Rand r(5);
    for (int i = 0; i < 28; ++i) {
        c.newPath();
        c.circle({r.uniform(7, 43), r.uniform(1, 14)}, r.uniform(0.5, 1.1));
        c.fill(kCap.darker(0.3));
    }
    c.newPath();
    c.moveTo({4, 14});
    c.quadTo({25, 20}, {46, 14});
    c.stroke(kShellDark.withAlpha(0.7), 1.2);
    // Gloss.
    c.newPath();
    c.ellipse({15, 30}, 4, 9);
    c.fill(s::white.withAlpha(0.55));
    c.newPath();
    c.circle({17, 43}, 1.6);
    c.fill(s::white.withAlpha(0.5));
    c.restore();
    c.newPath();
    c.smoothPolygon(body, 0.45);
    c.stroke(s::ink, s::outlineThin);
    // The little tuft at the tip.
    c.newPath();
    c.moveTo({24.5, 58});
    c.lineTo({24.5, 61.5});
    c.stroke(kCap.darker(0.2), 2);
}

// Half a chestnut: the shell on one side, the pale inside on the cut.
void drawHalf(Canvas& c, bool left) {
    const double w = c.width();
    std::vector<Pt> body = chestnutBody();
    c.save();
    // Place the matching half of the whole chestnut in this image, shifted toward the cut.
    c.translate(left ? 0 : -(50 - w), 0);
    const double cut = 25;
    c.newPath();
    if (left)
        c.rect(0, 0, cut, 62);
    else
        c.rect(cut, 0, 50, 62);
    c.clip();
    drawShell(c, body);
    // Flesh on the cut face.
    c.newPath();
    c.ellipse({cut, 32}, 7, 26);
    c.strokePreserve(s::ink, 1.6);
    c.fill(Paint::horizontal(cut - 7, cut + 7, {{0, kFlesh}, {1, kFlesh.darker(0.12)}}));
    c.restore();
}

// Knife counter icon: a small knife pointing up to the right. The unthrown knives' icon is a
// dark silhouette with a light rim, the thrown ones' the knife in full colour.
void iconKnife(Canvas& c, RGBA blade, RGBA handle, bool outlined) {
    // Unoutlined: one flat silhouette in the blade colour.
    c.translate(c.width() / 2, c.height() / 2);
    c.rotate(-deg(32));
    auto bladeShape = [&] {
        c.moveTo({-2, -4});
        c.lineTo({14, -4});
        c.quadTo({20, -3}, {22, 0.5});
        c.lineTo({-2, 3.5});
        c.closePath();
    };
    auto handleShape = [&] { c.roundedRect(-20, -3.5, 15, 7, 3); };
    auto guardShape = [&] { c.roundedRect(-6, -6, 4, 12, 1.5); };
    if (!outlined) { // one flat silhouette with a light rim, so it reads on dark backgrounds
        c.scale(0.9, 0.9);
        c.newPath();
        bladeShape();
        handleShape();
        guardShape();
        c.strokePreserve(s::white.withAlpha(0.9), 2.4);
        c.fill(blade);
        return;
    }
    c.newPath();
    bladeShape();
    handleShape();
    guardShape();
    c.stroke(s::ink, 3);
    c.newPath();
    bladeShape();
    c.fill(Paint::vertical(-4, 4, blade.lighter(0.4), blade.darker(0.15)));
    c.newPath();
    handleShape();
    c.fill(Paint::vertical(-4, 4, handle.lighter(0.3), handle.darker(0.2)));
    c.newPath();
    guardShape();
    c.fill(Paint::vertical(-6, 6, handle.lighter(0.5), handle));
}

} // namespace

ART("ZM_Gameplay_Chestnut1", 50, 62) { drawShell(c, chestnutBody()); }
ART("ZM_Gameplay_Chestnut_Slice_1", 28, 62) { drawHalf(c, true); }
ART("ZM_Gameplay_Chestnut_Slice_2", 28, 62) { drawHalf(c, false); }

// The spike on the rim: base toward the target (top of the image), point outwards.
ART("ZM_Gameplay_Triangle_Calk", 38, 25) {
    auto spike = [&] { c.polygon({{4, 4}, {34, 4}, {18.5, 23}}); };
    c.newPath();
    spike();
    c.strokePreserve(s::ink, s::outlineThin);
    c.fill(Paint::horizontal(4, 34, {{0, s::steel}, {0.48, s::steelMid}, {0.52, s::steelDark}, {1, s::steelDark.darker(0.2)}}));
    c.newPath();
    c.moveTo({18.5, 6});
    c.lineTo({18.5, 20});
    c.stroke(s::white.withAlpha(0.6), 1);
    c.newPath();
    c.roundedRect(2, 1, 34, 5, 2);
    c.strokePreserve(s::ink, 1.4);
    c.fill(Paint::vertical(1, 6, s::greyDark.lighter(0.3), s::greyDark));
}

ART("ZM_Gameplay_Knife_Icon", 44, 24) { iconKnife(c, s::white, hex(0xFFC22E), true); }
ART("ZM_Gameplay_Knife_Iconblack", 44, 24) { iconKnife(c, hex(0x1A1424, 0.7), hex(0x1A1424), false); }

} // namespace art
