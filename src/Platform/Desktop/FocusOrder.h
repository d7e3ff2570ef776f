#pragma once
#include <cstddef>
#include <vector>

#include "Platform/Core/Geometry.h"

namespace input {

// The order a keyboard's focus visits buttons: rows from the top of the screen down (y up), left
// to right within a row. Two buttons share a row when their centres are less than half the
// smaller one's height apart. Returns indices into rects; equal places keep their given order.
std::vector<size_t> readingOrder(const std::vector<sk::Rect>& rects);

// The position `step` places on from `current` in a ring of `count`; from no position
// (current >= count) a step forward lands on the first and a step back on the last.
size_t stepFocus(size_t current, size_t count, int step);

} // namespace input
