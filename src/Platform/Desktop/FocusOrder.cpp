/*
 * Orders on-screen buttons for keyboard focus, by rows from the top and then left to right, and
 * steps a focus position around a ring of a given size, wrapping at both ends.
 */
#include "Platform/Desktop/FocusOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace input {

std::vector<size_t> readingOrder(const std::vector<sk::Rect>& rects) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Rows first: sorted by the top edge, a button joins the row of the one before it when
    // their centres are close.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rects[a].midY() > rects[b].midY(); });
    std::vector<int> row(rects.size(), 0);
    int current = 0;
    for (size_t i = 1; i < order.size(); ++i) {
        const sk::Rect& above = rects[order[i - 1]];
        const sk::Rect& here = rects[order[i]];
        double tolerance = std::min(above.height(), here.height()) / 2;
        // Each button is compared only with the one just before it. With heights of 40, centres at
        // 500, 485 and 460 give rows 0, 0 and 1, because the gaps are 15 < 20, then 25 >= 20.
        if (above.midY() - here.midY() >= tolerance) ++current;
        row[order[i]] = current;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return rects[a].midX() < rects[b].midX();
    });
    return order;
}

size_t stepFocus(size_t current, size_t count, int step) {
    if (count == 0) return 0;
    const long n = long(count);
    // From no position, step 0 or 1 gives 0 and step 3 gives 2. Step -1 in a ring of 5 gives 4.
    // The extra + n turns C++'s negative remainder into a ring position.
    if (current >= count) return step >= 0 ? size_t((std::max(step, 1) - 1) % n) : size_t(((n + step) % n + n) % n);
    return size_t(((long(current) + step) % n + n) % n);
}

} // namespace input
