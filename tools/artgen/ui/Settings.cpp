#include "UiKit.h"

#include <string>

// The settings and pause popups: the switch, the checkbox, the row icons and the hand icons.
//
// Switch layout: the sprite "ZM_Setting_Toggle" (124 x 60) is the track; its child "moveNode" is
// a sprite "ZM_Setting_Toggle_Strip" placed at x = 32 (the travel); its child "head" is
// "ZM_Setting_Toggle_Head". The mask "ZM_Setting_Bg_On_Off" is the track's inside.

namespace art::ui {
namespace {

constexpr double kTrackW = 124, kTrackH = 60, kInset = 4, kTravel = 32;
constexpr double kInnerW = kTrackW - 2 * kInset, kInnerH = kTrackH - 2 * kInset;

ART("ZM_Setting_Bg_On_Off", kInnerW, kInnerH) {
    c.newPath();
    c.roundedRect(0, 0, kInnerW, kInnerH, kInnerH / 2);
    c.fill(style::white);
}

ART("ZM_Setting_Toggle", kTrackW, kTrackH) {
    auto outer = [&] { c.roundedRect(1.5, 1.5, kTrackW - 3, kTrackH - 3, (kTrackH - 3) / 2); };
    c.newPath();
    outer();
    c.fill(style::ink);
    c.newPath();
    c.roundedRect(kInset, kInset, kInnerW, kInnerH, kInnerH / 2);
    c.fill(style::greyDark);
}

// The strip seen through the mask: the "on" half (green) left, the "off" half (red) right. Both
// halves are coloured, so a switch greyed out as unavailable never looks like one that is off.
ART("ZM_Setting_Toggle_Strip", kInnerW + 2 * kTravel, kInnerH) {
    const double w = c.width(), h = c.height(), mid = w / 2;
    c.newPath();
    c.rect(0, 0, mid, h);
    c.fill(Paint::vertical(0, h, style::green.darker(0.15), style::green.lighter(0.1)));
    c.newPath();
    c.rect(mid, 0, w - mid, h);
    c.fill(Paint::vertical(0, h, style::red.darker(0.3), style::red.darker(0.05)));
    // Inner shadow along the top edge.
    c.newPath();
    c.rect(0, 0, w, 8);
    c.fill(Paint::vertical(0, 8, style::ink.withAlpha(0.35), style::ink.withAlpha(0)));
    Lettering word{.family = style::fontLabel, .size = 22, .outline = 3.5, .drop = 1.5};
    letter(c, "ON", {mid - 54, h / 2}, word);
    letter(c, "OFF", {mid + 56, h / 2}, word);
}

// The knob is centred in its image and as tall as the track's inside, so it covers the strip's
// colour boundary and the rounded end it stands in.
ART("ZM_Setting_Toggle_Head", 60, 60) {
    auto shape = [&] { c.circle({30, 30}, 26.5); };
    c.shadow(shape, 0, 1.5, 2);
    c.glossy(shape, style::white, 3.5, 3.5, 53, 53);
}

// A light well in a blue frame: the frame's colour tells a box that can be ticked from one
// greyed out as unavailable.
ART("ZM_Setting_Checkbox", 68, 72) {
    auto shape = [&] { c.roundedRect(4, 4, 60, 60, 14); };
    c.shadow(shape, 0, 3, 3);
    c.glossy(shape, style::blue, 4, 4, 60, 60);
    auto well = [&] { c.roundedRect(13, 13, 42, 42, 9); };
    c.newPath();
    well();
    c.fill(Paint::vertical(13, 55, style::cream.darker(0.12), style::cream));
    c.innerShade(well, 5, style::ink.withAlpha(0.4));
    c.newPath();
    well();
    c.stroke(style::ink, style::outlineThin);
}

ART("ZM_Setting_Check", 64, 60) { icon(c, Icon::check, {32, 30}, 56, {.natural = true, .outline = 3}); }

// Row icons: a white symbol on a coloured disc.
void rowIcon(Canvas& c, Icon kind, RGBA colour, bool mirror = false) {
    const Pt o{c.width() / 2, c.height() / 2 - 2};
    const double r = c.width() / 2 - 4;
    auto shape = [&] { c.circle(o, r); };
    c.shadow(shape, 0, 3, 3);
    c.glossy(shape, colour, o.x - r, o.y - r, 2 * r, 2 * r);
    icon(c, kind, o, r * 1.15, {.natural = kind == Icon::hand, .flat = style::white, .hole = colour.darker(0.3), .mirror = mirror});
}

ART("ZM_Setting_Icon_Sound", 72, 76) { rowIcon(c, Icon::sound, style::blue); }
ART("ZM_Setting_Icon_Music", 72, 76) { rowIcon(c, Icon::music, style::purple); }
ART("ZM_Setting_Icon_Vibrate", 72, 76) { rowIcon(c, Icon::vibrate, style::teal); }
ART("ZM_Setting_LeftHand", 72, 76) { rowIcon(c, Icon::hand, style::orange); }
ART("ZM_Setting_RightHand", 72, 76) { rowIcon(c, Icon::hand, style::orange, true); }

ART("ZM_Setting_Row", 470, 90) { plaque(c, whole(c).inset(4), style::cream.darker(0.1)); }

} // namespace
} // namespace art::ui
