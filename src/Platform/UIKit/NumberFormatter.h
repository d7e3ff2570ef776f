#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// Numbers to and from text, as a number formatter with default settings: plain decimal text,
// the same in every locale (a point before the fraction, no grouping).
class NumberFormatter {
public:
    // The number a text reads as: an optional sign, digits with an optional fraction ("90",
    // "1.5", "-2", ".5", "12."), an optional exponent ("1e3"); spaces around it are ignored.
    // None for anything else ("", "abc", "1,5", "inf", "nan", "0x10") and for a magnitude
    // beyond the finite range ("1e400").
    std::optional<double> numberFromString(const std::string& text) const;
    // Plain decimal.
    std::string stringFromNumber(int64_t value) const { return std::to_string(value); }
};

// The shortest decimal text that reads back as the same value, whole values with one zero
// decimal ("270.0", "0.25", "-0.0"); exponent form below 1e-4 and above 2^53 ("1e-05",
// "1e+16"); "inf", "-inf" and "nan".
std::string shortestNumberText(double value);

} // namespace ui
