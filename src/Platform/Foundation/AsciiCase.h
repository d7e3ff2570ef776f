#pragma once
#include <algorithm>
#include <cctype>
#include <string>

namespace fnd {

// The text with its ASCII letters in lower case; every other byte (UTF-8 included) kept.
inline std::string asciiLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace fnd
