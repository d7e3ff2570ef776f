#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sk {

// Components in 0...1, not premultiplied.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color rgb255(int r, int g, int b, double a = 1) {
        return {float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a)};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    // "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "#RGB"; nullopt for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
    // "#RRGGBB" (and "AA" when not opaque).
    std::string hexString() const;
    // A component as a byte: clamped to 0...1, times 255, rounded to the nearest.
    static uint8_t toByte(float component);
};

} // namespace sk
