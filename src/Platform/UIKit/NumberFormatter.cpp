/*
 * Parses and prints plain decimal numbers. numberFromString trims ASCII spaces, checks the text
 * against the grammar of isDecimal first, so that std::from_chars only sees text already in that
 * shape, then turns away results that are not finite. shortestNumberText picks fixed or scientific
 * form by magnitude and takes std::to_chars without a precision, which gives the shortest text
 * that reads back as the same double.
 */
#include "Platform/UIKit/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace ui {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text is [sign] digits [. digits] [e [sign] digits] with at least one digit
// before the exponent.
bool isDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Digits before and after the point count together, so "12." and ".5" pass while "." or "-"
    // alone fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over fails the whole text: "1.5x" stops with i at the 'x'.
    return i == s.size();
}

} // namespace

std::optional<double> NumberFormatter::numberFromString(const std::string& text) const {
    std::string_view s = text;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    if (!isDecimal(s)) return std::nullopt;
    // std::from_chars does not accept a leading '+', so it is dropped here once the grammar has
    // passed; a '-' stays for from_chars.
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortestNumberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const double magnitude = std::fabs(value);
    // The upper limit is 2^53. Examples: 1e-05 and 1e+16 take exponent form, while 0.0001 and 0
    // stay fixed.
    const bool exponent = (magnitude != 0 && magnitude < 1e-4) || magnitude > 9007199254740992.0;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   exponent ? std::chars_format::scientific : std::chars_format::fixed);
    if (ec != std::errc()) return "nan";
    std::string text(buffer, end);
    // Whole values in fixed form get one zero decimal: 270 gives "270" and then "270.0", and -0.0
    // gives "-0.0".
    if (!exponent && text.find('.') == std::string::npos) text += ".0";
    return text;
}

} // namespace ui
