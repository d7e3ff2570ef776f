#include "Platform/Core/TextFit.h"

namespace sk {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character boundary at or before n (n <= size).
size_t boundaryAtOrBefore(std::string_view text, size_t n) {
    while (n > 0 && n < text.size() && continuationByte(text[n])) --n;
    return n;
}

// The first character boundary after n (n < size).
size_t boundaryAfter(std::string_view text, size_t n) {
    ++n;
    while (n < text.size() && continuationByte(text[n])) ++n;
    return n;
}

} // namespace

size_t fittingPrefix(std::string_view text, const std::function<bool(std::string_view prefix)>& fits) {
    if (text.empty()) return 0;
    size_t fit = 0;                 // a prefix known to fit (the empty one by convention)
    size_t tooLong = text.size() + 1;  // a prefix known not to fit; none yet
    for (size_t span = 16; tooLong > text.size(); span *= 2) {
        size_t n = fit + span >= text.size() ? text.size() : boundaryAtOrBefore(text, fit + span);
        if (n <= fit) n = boundaryAfter(text, fit);
        if (!fits(text.substr(0, n))) tooLong = n;
        else if (n == text.size()) return n;
        else fit = n;
    }
    for (;;) {
        size_t middle = boundaryAtOrBefore(text, fit + (tooLong - fit) / 2);
        if (middle <= fit) middle = boundaryAfter(text, fit);
        if (middle >= tooLong) return fit;
        if (fits(text.substr(0, middle))) fit = middle;
        else tooLong = middle;
    }
}

std::string truncatedToFit(std::string_view text, std::string_view ellipsis,
                           const std::function<bool(std::string_view line)>& fits) {
    const size_t whole = fittingPrefix(text, fits);
    if (whole == text.size()) return std::string(text);
    std::string line;
    const size_t cut = fittingPrefix(text.substr(0, whole), [&](std::string_view prefix) {
        line.assign(prefix).append(ellipsis);
        return fits(line);
    });
    return std::string(text.substr(0, cut)).append(ellipsis);
}

} // namespace sk
