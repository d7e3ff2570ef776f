#pragma once
#include <string>

#include "Platform/Core/Color.h"

// The kit's conversions between a colour and its hexadecimal text.
class UIColor {
public:
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the count of characters after "#" decides).
    // Anything else prints why and answers opaque black: no "#" prefix, a character that is not
    // a hexadecimal digit, or another count.
    static sk::Color colorFromHexString(const std::string& text);
    // "#RRGGBB", and "AA" appended when alpha < 1; upper-case digits, components clamped to
    // 0...1 and rounded half away from zero.
    static std::string hexString(const sk::Color& color);
};
