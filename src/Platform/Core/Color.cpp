/*
 * Reads and writes hex colours. fromHex drops a '#' or '0x' prefix and then takes 3, 6 or 8 hex
 * digits; hexString writes each component as a byte through toByte.
 */
#include "Platform/Core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sk {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() >= 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
    int digits[8];
    // At most 8 characters are checked; a longer string fails in the size switch below. Digits
    // past hex.size() are left unset and are read only for sizes where they were filled.
    for (size_t i = 0; i < hex.size() && i < 8; ++i) {
        digits[i] = hexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    auto byte = [&](int i) { return float(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    switch (hex.size()) {
    case 3:
        // In "#RGB" each digit is times 17, which repeats it: 'A' (10) gives 170, the same as
        // "AA".
        return Color(float(digits[0] * 17) / 255.0f, float(digits[1] * 17) / 255.0f, float(digits[2] * 17) / 255.0f);
    case 6: return Color(byte(0), byte(2), byte(4));
    case 8: return Color(byte(0), byte(2), byte(4), byte(6));
    default: return std::nullopt;
    }
}

// Example: 0.5 gives 127.5, which rounds to 128; 1.2 clamps to 1 and gives 255.
uint8_t Color::toByte(float component) { return uint8_t(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

std::string Color::hexString() const {
    auto c = [](float v) { return int(toByte(v)); };
    char buf[16];
    // The alpha is written only when its byte is not 255, so an alpha of 0.999 rounds to 255 and
    // "#RRGGBB" is written.
    if (c(a) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c(r), c(g), c(b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c(r), c(g), c(b), c(a));
    return buf;
}

} // namespace sk
