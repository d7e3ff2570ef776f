/*
 * Converts between colours and hexadecimal text. Parsing checks the '#' prefix and that every
 * character is a hex digit. It then reads the whole text as one number and splits it into 4-bit or
 * 8-bit channels, chosen by the digit count. Printing clamps each channel and rounds it to a byte.
 * A failed parse logs a reason and returns opaque black.
 */
#include "SMSDK/UIColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Platform/Foundation/EventLog.h"

sk::Color UIColor::colorFromHexString(const std::string& text) {
    const sk::Color black = sk::Color::black();
    if (text.empty() || text[0] != '#') {
        fnd::consoleLog("Invalid RGB string, missing '#' as prefix");
        return black;
    }
    const std::string digits = text.substr(1);
    // Every character must be a digit: a partly read text would give a wrong colour silently.
    bool valid = !digits.empty() && digits.size() <= 16 &&
                 std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!valid) {
        fnd::consoleLog("Scan hex error");
        return black;
    }
    const uint64_t v = std::stoull(digits, nullptr, 16);
    // Example: "#F80" reads 0xF80, giving nibble(8) = 15/15 = 1, nibble(4) = 8/15 ≈ 0.53 and
    // nibble(0) = 0.
    auto nibble = [&](int shift) { return float((v >> shift) & 15) / 15.0f; };
    auto byte = [&](int shift) { return float((v >> shift) & 255) / 255.0f; };
    switch (digits.size()) {
        case 3: return {nibble(8), nibble(4), nibble(0), 1};
        case 4: return {nibble(12), nibble(8), nibble(4), nibble(0)};
        case 6: return {byte(16), byte(8), byte(0), 1};
        case 8: return {byte(24), byte(16), byte(8), byte(0)};
        default:
            fnd::consoleLog("Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8");
            return black;
    }
}

std::string UIColor::hexString(const sk::Color& color) {
    // Example: 0.5 gives 127.5, which rounds to 128 and prints as 80.
    auto channel = [](float c) { return long(std::lround(std::clamp(double(c), 0.0, 1.0) * 255)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02lX%02lX%02lX", channel(color.r), channel(color.g), channel(color.b));
    std::string out = buffer;
    if (color.a < 1) {
        std::snprintf(buffer, sizeof buffer, "%02lX", channel(color.a));
        out += buffer;
    }
    return out;
}
