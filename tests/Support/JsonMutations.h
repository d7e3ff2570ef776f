#pragma once
#include <string>
#include <vector>

namespace zmtest {

// Variants of a JSON document for robustness tests: every value (the root, each member, each
// element) replaced in turn by each of a set of wrong values (null, true, -1, 1e308, "x", [],
// [1, "a"], {"type": "wait"}, {"kind": "sprite"}). Each variant is compact JSON text.
std::vector<std::string> jsonMutations(const std::string& text);

// Every prefix of the text whose length is a multiple of `step` (truncated files).
std::vector<std::string> truncations(const std::string& text, size_t step);

} // namespace zmtest
