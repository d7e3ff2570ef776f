#include "UiKit.h"

#include <cmath>
#include <string>

// Pictures of the popups around a run: the continue offer and its clock, the reward buttons,
// the gift popup's prizes, the free second chance's words, the challenge menu's package cards,
// the challenge result stamps and title boards.

namespace art::ui {
namespace {

// --- Continue offer ------------------------------------------------------------------------------

// The clock face; the progress ring (radius 148, 15 wide) runs in its groove.
ART("ZM_Continue_Clock", 340, 340) {
    const Pt o{170, 168};
    c.shadow([&] { c.circle(o, 160); }, 0, 5, 6);
    c.newPath();
    c.circle(o, 160);
    c.fillOutlined(Paint::vertical(8, 328, style::panelLight, style::panel));
    // The groove of the ring.
    c.newPath();
    c.circle(o, 148);
    c.stroke(style::ink.withAlpha(0.7), 19);
    // Face.
    auto face = [&] { c.circle(o, 134); };
    c.newPath();
    face();
    c.fill(Paint::vertical(34, 302, style::white, style::cream));
    c.innerShade(face, 8, style::ink.withAlpha(0.3));
    c.newPath();
    face();
    c.stroke(style::ink, style::outline);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12, r0 = i % 3 == 0 ? 104 : 112;
        c.newPath();
        c.moveTo({o.x + r0 * std::cos(a), o.y + r0 * std::sin(a)});
        c.lineTo({o.x + 122 * std::cos(a), o.y + 122 * std::sin(a)});
        c.stroke(style::ink.withAlpha(i % 3 == 0 ? 0.8 : 0.4), i % 3 == 0 ? 6 : 4);
    }
}

// Stroke texture of the ring: bright across the middle of the line, warmer at its edges.
ART("ZM_Continue_timeLine", 64, 16) {
    c.paintAll(Paint::vertical(0, 16, {{0, hex(0xFF9322)}, {0.3, hex(0xFFD23F)}, {0.45, hex(0xFFF6C8)},
                                       {0.6, hex(0xFFD23F)}, {1, hex(0xF0701C)}}));
}

// Wide buttons with an icon on the left; the scene's label sits to the right.
struct IconButton {
    const char* name;
    RGBA colour;
    Icon icon;
    bool natural;
};
const IconButton kIconButtons[] = {
    {"ZM_Continue_VideoButton", style::green, Icon::video, false},
    {"ZM_Continue_EggButton", style::orange, Icon::chestnut, true},
    {"ZM_Continue_HeartButton", style::red, Icon::heart, false},
    {"ZM_Button_Reward", style::purple, Icon::video, false},
};

ART_GROUP {
    for (const IconButton& b : kIconButtons) {
        IconButton copy = b;
        addPressable(b.name, 290, 104, [copy](Canvas& c, bool pressed) {
            Box face = buttonBody(c, whole(c), copy.colour, pressed);
            const double size = face.h * 0.62;
            icon(c, copy.icon, {face.x + face.h * 0.64, face.centre().y}, size,
                 {.natural = copy.natural, .flat = style::white, .hole = copy.colour.darker(0.3)});
        });
    }
}

// --- Gifts ----------------------------------------------------------------------------------

ART("ZM_Gift_Heart", 210, 200) {
    const Pt o{105, 98};
    c.glow([&] { c.heart(o, 180); }, 10, hex(0xFF8FA8, 0.7));
    icon(c, Icon::heart, o, 180, {.natural = true, .outline = 4});
}

ART("ZM_Gift_Chestnut", 230, 200) {
    glowDot(c, {115, 110}, 110, hex(0xFFE27A, 0.45));
    icon(c, Icon::chestnut, {70, 122}, 104, {.natural = true, .outline = 3.5});
    icon(c, Icon::chestnut, {160, 122}, 104, {.natural = true, .outline = 3.5});
    icon(c, Icon::chestnut, {115, 78}, 116, {.natural = true, .outline = 3.5});
    twinkle(c, {190, 48}, 34, style::white);
    twinkle(c, {36, 70}, 22, style::white);
}

// --- Free second chance --------------------------------------------------------------------------

Lettering bannerWords(double size) {
    return {.family = style::fontTitle, .size = size, .top = hex(0xFFF3A0), .bottom = style::orange,
            .outline = 9, .drop = 6, .maxWidth = 460};
}

ART("ZM_FreeContinue_Text1", 480, 130) { letter(c, "SECOND", {240, 62}, bannerWords(96)); }
ART("ZM_FreeContinue_Text2", 480, 130) { letter(c, "CHANCE!", {240, 62}, bannerWords(96)); }

// --- Challenge menu and results ------------------------------------------------------------------

// A package card: a framed scene with the package's name; the progress label goes in the strip
// at the bottom, which `strip` may draw into instead.
void packageCard(Canvas& c, bool pressed, RGBA colour, const std::string& name,
                 const std::function<void(Box)>& scenery, const std::function<void(Box)>& strip = {}) {
    Box face = buttonBody(c, whole(c), colour, pressed, 28);
    Box window = face.inset(12);
    window.h -= 34;
    auto shape = [&] { c.roundedRect(window.x, window.y, window.w, window.h, 18); };
    c.scoped([&] {
        c.newPath();
        shape();
        c.clip();
        scenery(window);
    });
    c.innerShade(shape, 6, style::ink.withAlpha(0.5));
    c.newPath();
    shape();
    c.stroke(style::ink, style::outlineThin);
    letter(c, name, {window.x + window.w * 0.5, window.y + window.h * 0.36},
           {.family = style::fontTitle, .size = 50, .top = style::white, .bottom = hex(0xFFE6A8), .outline = 7, .drop = 4,
            .maxWidth = window.w - 40});
    if (strip) strip({window.x, window.y + window.h, window.w, face.y + face.h - 12 - (window.y + window.h)});
}

// A pointed leaf from its base, `len` long, pointing along `angle`.
void leaf(Canvas& c, Pt base, double len, double angle, RGBA colour) {
    c.scoped([&] {
        c.translate(base.x, base.y);
        c.rotate(angle);
        c.newPath();
        c.moveTo({0, 0});
        c.quadTo({len * 0.5, -len * 0.32}, {len, 0});
        c.quadTo({len * 0.5, len * 0.32}, {0, 0});
        c.closePath();
        c.fillOutlined(Paint::horizontal(0, len, {{0, colour.lighter(0.15)}, {1, colour.darker(0.1)}}), style::outlineHair, hex(0x154A19));
        c.newPath();
        c.moveTo({len * 0.05, 0});
        c.lineTo({len * 0.85, 0});
        c.stroke(colour.darker(0.35), 1.4);
    });
}

void jungleScene(Canvas& c, Box b) {
    c.newPath();
    c.rect(b.x, b.y, b.w, b.h);
    c.fill(Paint::vertical(b.y, b.y + b.h, hex(0xB8F08E), hex(0x3FA046)));
    glowDot(c, {b.x + b.w * 0.5, b.y + b.h * 0.4}, b.w * 0.4, hex(0xF6FFD0, 0.6));
    Rand rnd(11);
    const RGBA greens[] = {hex(0x2E8B2A), hex(0x3FAE3A), hex(0x1F6B24), hex(0x58C24A)};
    // Leaves hanging from the top edge and growing from the bottom edge.
    for (int i = 0; i < 26; ++i) {
        const bool top = i % 2 == 0;
        const double x = b.x + rnd.uniform(-10, b.w + 10);
        const double len = rnd.uniform(38, 62);
        const double angle = top ? deg(rnd.uniform(50, 130)) : deg(rnd.uniform(-140, -40));
        leaf(c, {x, top ? b.y - 4 : b.y + b.h + 4}, len, angle, greens[rnd.range(0, 3)]);
    }
}

void ancientScene(Canvas& c, Box b) {
    c.newPath();
    c.rect(b.x, b.y, b.w, b.h);
    c.fill(Paint::vertical(b.y, b.y + b.h, hex(0xFFD9A0), hex(0xD98F4A)));
    glowDot(c, {b.x + b.w * 0.78, b.y + b.h * 0.3}, 46, hex(0xFFF6C8, 0.9));
    // Pyramids on the horizon.
    for (auto [cx, half, tone] : {std::tuple{0.3, 0.22, 0.0}, {0.6, 0.16, 0.12}}) {
        const double x = b.x + b.w * cx, base = b.y + b.h, top = base - b.w * half * 0.8;
        c.newPath();
        c.polygon({{x, top}, {x + b.w * half, base}, {x - b.w * half, base}});
        c.fillOutlined(hex(0xB8743A).lighter(tone), style::outlineThin);
        c.newPath();
        c.polygon({{x, top}, {x + b.w * half, base}, {x, base}});
        c.fill(style::ink.withAlpha(0.18));
    }
}

void lockedScene(Canvas& c, Box b) {
    c.newPath();
    c.rect(b.x, b.y, b.w, b.h);
    c.fill(Paint::vertical(b.y, b.y + b.h, hex(0x7C8496), hex(0x545C6B)));
}

// The padlock sits in the strip, clear of the name.
void lockedStrip(Canvas& c, Box b) { icon(c, Icon::lock, b.centre(), b.h * 0.95, {.natural = true}); }

ART_GROUP {
    addPressable("ZM_Challenge_Button_Jungle", 470, 160,
                 [](Canvas& c, bool pressed) { packageCard(c, pressed, style::green, "JUNGLE", [&](Box b) { jungleScene(c, b); }); });
    addPressable("ZM_Challenge_Button_Ancient", 470, 160,
                 [](Canvas& c, bool pressed) { packageCard(c, pressed, style::orange, "ANCIENT", [&](Box b) { ancientScene(c, b); }); });
    addPressable("ZM_Challenge_Button_Soon", 470, 160,
                 [](Canvas& c, bool pressed) {
                     packageCard(c, pressed, style::grey, "COMING SOON", [&](Box b) { lockedScene(c, b); },
                                 [&](Box b) { lockedStrip(c, b); });
                 });
}

// Title boards of the challenge result popups, one per package.
void titleRibbon(Canvas& c, RGBA colour, const std::string& words) {
    ribbon(c, whole(c).inset(4), colour);
    letter(c, words, {c.width() / 2, c.height() * 0.38},
           {.family = style::fontTitle, .size = 56, .top = style::white, .bottom = hex(0xFFE6A8), .outline = 7, .drop = 4,
            .maxWidth = c.width() * 0.6});
}
ART("ZM_NextChallenge_Title_Jungle", 540, 130) { titleRibbon(c, style::green, "JUNGLE"); }
ART("ZM_NextChallenge_Title_Ancient", 540, 130) { titleRibbon(c, style::orange, "ANCIENT"); }

// Result stamps, tilted, with a double frame.
void stamp(Canvas& c, const std::string& words, RGBA colour) {
    const Pt o = c.centre();
    c.scoped([&] {
        c.translate(o.x, o.y);
        c.rotate(deg(-10));
        const double w = c.width() * 0.86, h = c.height() * 0.62;
        auto frame = [&] { c.roundedRect(-w / 2, -h / 2, w, h, 16); };
        c.newPath();
        frame();
        c.fill(style::white.withAlpha(0.85));
        c.newPath();
        frame();
        c.stroke(colour, 9);
        c.newPath();
        c.roundedRect(-w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 9);
        c.stroke(colour, 3);
        letter(c, words, {0, 0},
               {.family = style::fontLabel, .size = h * 0.52, .top = colour.lighter(0.1), .bottom = colour.darker(0.15),
                .outline = 0, .drop = 0, .maxWidth = w - 40});
    });
}
ART("ZM_Challenge_Stamp_Completed", 400, 170) { stamp(c, "COMPLETED", style::greenDark); }
ART("ZM_Challenge_Stamp_Failed", 330, 170) { stamp(c, "FAILED", style::redDark); }

} // namespace
} // namespace art::ui
