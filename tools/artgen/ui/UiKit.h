#pragma once
#include "Canvas.h"
#include "Registry.h"

#include <functional>
#include <string>

// The interface kit of the UI images: button bodies with a pressed look, popup boards, ribbons,
// title lettering and a set of outlined icons, all in the house style. Coordinates are points,
// origin top-left, y down, as on the Canvas.

namespace art::ui {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    Pt centre() const { return {x + w / 2, y + h / 2}; }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Box moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

Box whole(const Canvas& c);

// Registers `name` (normal look) and `name` + "_Hover" (pressed look) from one drawing function.
void addPressable(const std::string& name, double w, double h, std::function<void(Canvas&, bool pressed)> draw);

// --- Bodies ------------------------------------------------------------------------------------

// A raised button: a darker lip under a glossy face, outlined, with a soft shadow. Pressed, the
// face sinks onto the lip and the colours dim. radius < 0 makes a pill. Returns the face's box,
// where the content goes (already moved down when pressed).
Box buttonBody(Canvas& c, Box area, RGBA colour, bool pressed, double radius = -1);
// The same body as a circle filling the square area.
Box roundBody(Canvas& c, Box area, RGBA colour, bool pressed);

// A popup board: coloured frame around a cream inner panel.
void board(Canvas& c, Box b, RGBA frame, RGBA inner = style::panelInner, double radius = 30);
// A ribbon banner with folded tails, the band filling `b` except the tails' room at the sides.
void ribbon(Canvas& c, Box b, RGBA colour);
// A soft rounded plaque (counters, name plates): translucent dark or coloured.
void plaque(Canvas& c, Box b, RGBA fill, bool outlined = true);

// --- Lettering ---------------------------------------------------------------------------------

struct Lettering {
    const char* family = style::fontLabel;
    double size = 30;
    RGBA top = style::white;     // fill gradient, top
    RGBA bottom = style::white;  // fill gradient, bottom
    double outline = 5;          // ink outline width
    double drop = 3;             // hard ink drop below
    double maxWidth = 0;         // shrink the size to fit (0: no limit)
    bool italic = false;
};
// Outlined, drop-shadowed text centred on `at` (vertical centre of the capitals).
void letter(Canvas& c, const std::string& text, Pt at, Lettering l);
// Plain white button text.
void buttonText(Canvas& c, const std::string& text, Pt at, double size, double maxWidth);

// --- Icons -------------------------------------------------------------------------------------

enum class Icon {
    home, restart, settings, leaderboard, star, knife, share, back, pause, close, play, video, gift,
    heart, chestnut, lock, sound, music, vibrate, like, chat, camera, cup, skull, grid, flag, check,
    hand, next, heartBroken, clock, plus, fromStart
};

struct IconLook {
    bool natural = false;          // true: the icon's own colours; false: one flat colour
    RGBA flat = style::white;
    RGBA hole = style::ink;        // colour of cut-outs (gear hole, door, keyhole)
    double outline = 2.5;          // ink outline; 0: none
    bool mirror = false;           // flipped left-right (hands)
};
// Draws the icon centred on `at`, `size` points across.
void icon(Canvas& c, Icon kind, Pt at, double size, IconLook look = {});

// --- Decorations -------------------------------------------------------------------------------

// Rays around a centre, fading outwards.
void sunburst(Canvas& c, Pt at, double radius, int rays, RGBA colour);
// A four-pointed twinkle.
void twinkle(Canvas& c, Pt at, double size, RGBA colour);
// Soft round glow.
void glowDot(Canvas& c, Pt at, double radius, RGBA colour);

} // namespace art::ui
