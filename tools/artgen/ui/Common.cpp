#include "UiKit.h"

#include <string>

// Pieces shared by the popups: boards, title ribbons, counters, badges and glows.

namespace art::ui {
namespace {

ART("ZM_Popup_Board", 600, 700) { board(c, whole(c), style::panel); }
ART("ZM_Popup_Board_Small", 560, 420) { board(c, whole(c), style::panel); }
ART("ZM_Popup_Board_Tall", 620, 860) { board(c, whole(c), style::panel); }

ART_GROUP {
    const std::pair<const char*, RGBA> ribbons[] = {
        {"Red", style::red}, {"Blue", style::blue}, {"Green", style::green}, {"Purple", style::purple}, {"Orange", style::orange}};
    for (auto [name, colour] : ribbons) {
        RGBA rgba = colour;
        add(std::string("ZM_Popup_TitleRibbon_") + name, 540, 130, [rgba](Canvas& c) { ribbon(c, whole(c).inset(4), rgba); });
    }
}

// Dark counter board behind a number (chestnuts, hearts, time).
ART("ZM_Common_CounterBoard", 190, 58) { plaque(c, whole(c).inset(3), style::ink.withAlpha(0.55), false); }
// Light plate for a number on a popup.
ART("ZM_Common_Plate", 280, 90) { plaque(c, whole(c).inset(4), style::cream.darker(0.12)); }

// A red badge for a count.
ART("ZM_Common_Badge", 52, 52) {
    auto shape = [&] { c.circle({26, 25}, 22); };
    c.shadow(shape, 0, 2, 2);
    c.glossy(shape, style::red, 4, 3, 44, 44, style::outlineThin + 0.5);
}

// A pill badge for a gift of chestnuts: the chestnut sits at its left, the count label to the right.
ART("ZM_Common_GiftBadge", 110, 50) {
    auto shape = [&] { c.roundedRect(4, 6, 102, 38, 19); };
    c.shadow(shape, 0, 2, 2);
    c.glossy(shape, style::red, 4, 6, 102, 38, style::outlineThin + 0.5);
    icon(c, Icon::chestnut, {24, 24}, 38, {.natural = true});
}

// Sun rays to spin behind a prize.
ART("ZM_Common_Rays", 520, 520) { sunburst(c, c.centre(), 258, 16, hex(0xFFE27A, 0.75)); }
ART("ZM_Common_Glow", 300, 300) { glowDot(c, c.centre(), 148, hex(0xFFF0B0, 0.9)); }
ART("ZM_Common_Sparkle", 48, 48) {
    glowDot(c, c.centre(), 22, style::white.withAlpha(0.5));
    twinkle(c, c.centre(), 44, style::white);
}

} // namespace
} // namespace art::ui
