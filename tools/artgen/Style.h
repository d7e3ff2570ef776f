#pragma once
#include <algorithm>
#include <cstdint>

// The one look of every generated image: bright flat colours with soft shading, a dark
// violet-brown outline, rounded corners, a drop shadow below and a glossy highlight on top.
// All sizes are in points (images are rendered at art::kScale pixels per point).

namespace art {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;

    constexpr RGBA withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr RGBA mix(RGBA o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // t = 0 keeps the colour, t = 1 gives white / black; alpha is kept.
    constexpr RGBA lighter(double t) const { return mix(RGBA{1, 1, 1, a}, t); }
    constexpr RGBA darker(double t) const { return mix(RGBA{0, 0, 0, a}, t); }
};

// 0xRRGGBB -> colour.
constexpr RGBA hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

namespace style {

// Outline: every shape that stands on its own gets one.
inline constexpr RGBA ink = hex(0x2E1F3B);
inline constexpr double outline = 3.0;      // big shapes: buttons, boards, targets
inline constexpr double outlineThin = 2.0;  // small shapes: icons, knives, parts
inline constexpr double outlineHair = 1.2;  // details drawn inside a shape

// Corners.
inline constexpr double radius = 18.0;       // boards and popups
inline constexpr double radiusButton = 22.0; // pill-ish buttons
inline constexpr double radiusSmall = 8.0;   // cells, badges

// Drop shadow below shapes that float (buttons, panels, icons).
inline constexpr double shadowDx = 0.0;
inline constexpr double shadowDy = 5.0;
inline constexpr double shadowBlur = 5.0;
inline constexpr RGBA shadow = hex(0x1A0F24, 0.35);

// Glossy fill: the base colour runs from lighter at the top to darker at the bottom, and a
// white highlight covers the top part of the shape.
inline constexpr double glossTop = 0.22;     // lighten at the top
inline constexpr double glossBottom = 0.18;  // darken at the bottom
inline constexpr double highlightAlpha = 0.45;
inline constexpr double highlightHeight = 0.46; // fraction of the shape's height

// Palette.
inline constexpr RGBA white = hex(0xFFFFFF);
inline constexpr RGBA cream = hex(0xFFF3D9);
inline constexpr RGBA orange = hex(0xFF9322);
inline constexpr RGBA yellow = hex(0xFFD23F);
inline constexpr RGBA gold = hex(0xFFC22E);
inline constexpr RGBA goldDark = hex(0xC7820E);
inline constexpr RGBA green = hex(0x5CCB3D);
inline constexpr RGBA greenDark = hex(0x2E8B2A);
inline constexpr RGBA teal = hex(0x22C3B5);
inline constexpr RGBA blue = hex(0x3BA4F2);
inline constexpr RGBA blueDark = hex(0x1F5FB8);
inline constexpr RGBA navy = hex(0x2A2F6B);
inline constexpr RGBA purple = hex(0x8E5BE0);
inline constexpr RGBA pink = hex(0xFF6FA5);
inline constexpr RGBA red = hex(0xEF3B36);
inline constexpr RGBA redDark = hex(0xA71E22);
inline constexpr RGBA grey = hex(0x9AA3B2);
inline constexpr RGBA greyDark = hex(0x545C6B);

// Materials.
inline constexpr RGBA steel = hex(0xE3E9F1);
inline constexpr RGBA steelMid = hex(0xB4C0CF);
inline constexpr RGBA steelDark = hex(0x6F7D90);
inline constexpr RGBA wood = hex(0xD9A066);
inline constexpr RGBA woodLight = hex(0xF0C58E);
inline constexpr RGBA woodDark = hex(0x9A5F2E);
inline constexpr RGBA bark = hex(0x6B3E1F);
inline constexpr RGBA leather = hex(0x7A4526);

// Panels (boards, popups) and the dimmed backdrop.
inline constexpr RGBA panel = hex(0x4B3A78);
inline constexpr RGBA panelLight = hex(0x6C58A8);
inline constexpr RGBA panelInner = hex(0xFFF1D6);
inline constexpr RGBA dim = hex(0x000000, 0.6);

// Fonts of text baked into images (fontconfig family names from the installed font packages).
inline constexpr const char* fontTitle = "Lobster Two";   // bold titles and banners
inline constexpr const char* fontLabel = "League Spartan"; // bold labels on buttons
inline constexpr const char* fontPlain = "Lato";           // small text

} // namespace style
} // namespace art
