#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sk {

// The length in bytes of the longest prefix of a UTF-8 text, cut between characters, that
// `fits` (0 when no character does). `fits` must be monotone: once a prefix does not fit, no
// longer one does (widths only grow). A measured search: prefixes of doubling length until one
// does not fit, then halving the gap, so the work grows with the answer (about twice its
// length per measurement, a few dozen measurements), not with the text: a line of a million
// characters is cut as fast as one of a hundred.
size_t fittingPrefix(std::string_view text, const std::function<bool(std::string_view prefix)>& fits);

// The text when it fits, else its longest prefix whose continuation with `ellipsis` fits,
// followed by the ellipsis (the ellipsis alone when no character fits with it).
std::string truncatedToFit(std::string_view text, std::string_view ellipsis,
                           const std::function<bool(std::string_view line)>& fits);

} // namespace sk
