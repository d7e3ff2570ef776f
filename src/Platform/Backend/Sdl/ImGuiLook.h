#pragma once
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "Platform/Backend/OverlayHook.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"

// The look of the application's own screens drawn with Dear ImGui (alerts, sheets): a cream
// card with a brown edge and a drop shadow, and pill buttons with depth. Shapes are given in
// window points and drawn in the frame's pixels.
namespace sk::backend::look {

inline const sk::Color kCard = sk::Color::rgb255(255, 247, 230);
inline const sk::Color kCardEdge = sk::Color::rgb255(92, 58, 30);
inline const sk::Color kTitleInk = sk::Color::rgb255(84, 46, 16);
inline const sk::Color kMessageInk = sk::Color::rgb255(96, 74, 56);
inline const sk::Color kDefaultButton = sk::Color::rgb255(86, 186, 70);
inline const sk::Color kCancelButton = sk::Color::rgb255(122, 136, 158);
inline const sk::Color kDestructiveButton = sk::Color::rgb255(226, 74, 60);
inline constexpr double kCardRadius = 22, kCardEdgeWidth = 3, kShadowDrop = 7, kButtonDepth = 5, kPressShift = 3;

inline ImU32 rgba(sk::Color c, double alpha = 1) {
    auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(double(c.a) * alpha));
}
inline sk::Color darker(sk::Color c, float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
inline sk::Color lighter(sk::Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// Window points to the frame's pixels.
struct Pixels {
    const OverlayFrame& frame;
    ImVec2 operator()(sk::Point p) const {
        return ImVec2(float(frame.viewport.x + p.x * frame.pixelsPerPoint), float(frame.viewport.y + p.y * frame.pixelsPerPoint));
    }
    float len(double points) const { return float(points * frame.pixelsPerPoint); }
};

inline void roundRect(ImDrawList* list, const Pixels& px, sk::Rect r, double radius, sk::Color color, double alpha) {
    list->AddRectFilled(px(r.origin), px({r.maxX(), r.maxY()}), rgba(color, alpha), px.len(radius));
}

// The card's shadow and face; the edge goes on top of what the card holds (cardEdge).
inline void cardFace(ImDrawList* list, const Pixels& px, sk::Rect card, double alpha) {
    roundRect(list, px, {card.minX(), card.minY() + kShadowDrop, card.width(), card.height()}, kCardRadius,
              sk::Color::black().withAlpha(0.35f), alpha);
    roundRect(list, px, card, kCardRadius, kCard, alpha);
}
inline void cardEdge(ImDrawList* list, const Pixels& px, sk::Rect card, double alpha) {
    list->AddRect(px(card.origin), px({card.maxX(), card.maxY()}), rgba(kCardEdge, alpha), px.len(kCardRadius), 0,
                  px.len(kCardEdgeWidth));
}

// A pill button's depth, face and gloss (the face moves down while pressed); returns the face's
// rectangle, where the title goes.
inline sk::Rect pill(ImDrawList* list, const Pixels& px, sk::Rect b, sk::Color face, double alpha, bool pressed) {
    const double radius = b.height() / 2;
    roundRect(list, px, {b.minX(), b.minY() + kButtonDepth, b.width(), b.height()}, radius, darker(face, 0.35f), alpha);
    if (pressed) b.origin.y += kPressShift;
    roundRect(list, px, b, radius, pressed ? darker(face, 0.12f) : face, alpha);
    roundRect(list, px, {b.minX() + 6, b.minY() + 4, b.width() - 12, b.height() * 0.42}, radius * 0.8,
              lighter(face, 0.35f).withAlpha(0.55f), alpha);
    return b;
}

} // namespace sk::backend::look
