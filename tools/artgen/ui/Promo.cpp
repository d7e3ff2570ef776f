/*
 * Draws the application icon, the rating overlay's stars and board, and the cross-promotion tiles,
 * close button, board and placeholder icon. Each image is registered by name and size through ART,
 * and each ART_GROUP entry registers its images itself. The three entries passed to addPressable
 * each give two images from one draw function: the plain one and a "_Hover" one drawn with
 * `pressed` set. Buttons and boards come from the shared bodies, so their faces and frames match
 * the other screens.
 */
#include "UiKit.h"

#include <cmath>

// The application icon, the rating overlay's stars and board, and the cross-promotion tiles.

namespace art::ui {
namespace {

// Drawn back to front: radial tile, faint rays, a shadowed wooden disc, its rings and outline,
// then the knife on top.
ART("AppIcon", 180, 180) {
    auto tile = [&] { c.roundedRect(0, 0, 180, 180, 40); };
    c.newPath();
    tile();
    c.fill(Paint::radial({90, 70}, 140, {{0, style::panelLight.lighter(0.2)}, {1, style::panel.darker(0.25)}}));
    sunburst(c, {90, 96}, 120, 14, style::white.withAlpha(0.18));
    const Pt o{90, 100};
    c.shadow([&] { c.circle(o, 56); }, 0, 4, 5);
    c.newPath();
    c.circle(o, 56);
    c.fill(style::bark);
    c.newPath();
    // The wood face is 6 smaller in radius than the bark disc under it, so a 6-wide bark rim shows
    // around the face.
    c.circle(o, 50);
    c.fill(Paint::radial({o.x - 10, o.y - 12}, 56, {{0, style::woodLight}, {0.75, style::wood}, {1, style::woodDark}}));
    for (double r : {14.0, 28.0, 40.0}) {
        c.newPath();
        c.circle(o, r);
        c.stroke(style::woodDark.withAlpha(0.45), 1.8);
    }
    c.newPath();
    c.circle(o, 56);
    c.stroke(style::ink, style::outline);
    c.scoped([&] {
        // The knife is centred at (118, 48), so its 96-wide square reaches from x 70 to 166 and
        // from y 0 to 96, across the disc's upper right; deg(0) leaves it at the angle it is drawn
        // in.
        c.translate(118, 48);
        c.rotate(deg(0));
        icon(c, Icon::knife, {0, 0}, 96, {.natural = true, .outline = 3});
    });
}

// The star's outer radius of 36 around (40, 41) spans 4..76 across and 5..77 down, which is the
// box handed to glossy. Only the selected star gets the glow and the gold face; the other is grey.
void ratingStar(Canvas& c, bool selected) {
    const Pt o{40, 41};
    auto shape = [&] { c.star(o, 36, 17, 5, 0, 0.28); };
    if (selected) c.glow(shape, 6, hex(0xFFE27A, 0.8));
    c.shadow(shape, 0, 3, 3);
    c.glossy(shape, selected ? style::gold : hex(0xC9CED8), 4, 5, 72, 72);
}
ART("SMRatingStar", 80, 80) { ratingStar(c, false); }
ART("SMRatingStarSelected", 80, 80) { ratingStar(c, true); }
ART("SMRatingView_Board", 560, 440) { board(c, whole(c), style::panel); }

// A tile for a promoted game: a plate the icon sits on.
void tile(Canvas& c, bool pressed, bool isNew) {
    // The face has corner radius 26. Setting `well.h` to `well.w` makes the icon well square
    // whatever the tile's height, so the taller of the two tiles keeps an empty band under the
    // well.
    Box face = buttonBody(c, whole(c), style::cream, pressed, 26);
    Box well = face.inset(12);
    well.h = well.w;
    auto shape = [&] { c.roundedRect(well.x, well.y, well.w, well.h, 20); };
    c.newPath();
    shape();
    c.fill(style::ink.withAlpha(0.15));
    c.innerShade(shape, 5, style::ink.withAlpha(0.35));
    if (isNew) {
        c.scoped([&] {
            // The NEW badge is centred 30 in from the face's right edge and 22 below its top, and
            // turned 35 degrees so it crosses the corner.
            c.translate(face.x + face.w - 30, face.y + 22);
            c.rotate(deg(35));
            c.newPath();
            c.roundedRect(-34, -13, 68, 26, 6);
            c.fillOutlined(style::red, style::outlineThin);
            letter(c, "NEW", {0, 0}, {.family = style::fontLabel, .size = 18, .outline = 3, .drop = 1.5});
        });
    }
}
ART_GROUP {
    addPressable("QP_NewGame_Frame", 170, 196, [](Canvas& c, bool pressed) { tile(c, pressed, true); });
    addPressable("QP_MoreGames_Cell", 150, 176, [](Canvas& c, bool pressed) { tile(c, pressed, false); });
    addPressable("QP_MoreGames_Close", 96, 106, [](Canvas& c, bool pressed) {
        // The cross is 46% of the round face's width.
        Box face = roundBody(c, whole(c), style::red, pressed);
        icon(c, Icon::close, face.centre(), face.w * 0.46, {.flat = style::white});
    });
}

ART("QP_MoreGames_Board", 620, 760) {
    // The board starts 40 down, so the ribbon (0 to 116) overlaps its top frame; the title's width
    // is held to 300 so it stays on the band.
    board(c, {0, 40, 620, 720}, style::panel);
    ribbon(c, {60, 0, 500, 116}, style::orange);
    letter(c, "MORE GAMES", {310, 40},
           {.family = style::fontTitle, .size = 50, .top = style::white, .bottom = hex(0xFFE6A8), .outline = 7, .drop = 4,
            .maxWidth = 300});
}

// A grey rounded square with a play symbol, 4 in from each edge.
ART("QP_Icon_Placeholder", 120, 120) {
    auto shape = [&] { c.roundedRect(4, 4, 112, 112, 26); };
    c.newPath();
    shape();
    c.fill(Paint::vertical(4, 116, style::grey.lighter(0.2), style::grey));
    c.newPath();
    shape();
    c.stroke(style::ink, style::outlineThin);
    icon(c, Icon::play, {60, 60}, 54, {.flat = style::white.withAlpha(0.9)});
}

} // namespace
} // namespace art::ui
