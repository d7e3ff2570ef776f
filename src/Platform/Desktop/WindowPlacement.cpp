/*
 * Reads, writes and adjusts a window placement kept under one store key. load checks each stored
 * number and drops the whole placement if any one is out of range or missing. ofClientArea turns a
 * client area into a frame origin, and fittedTo clamps a placement into a display's area.
 */
#include "Platform/Desktop/WindowPlacement.h"

#include <algorithm>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Value.h"

namespace input {

namespace {
constexpr int kLargest = 16384;
// 1 << 20 is 1048576, so a position farther than that from the origin on either axis makes the
// placement unusable.
constexpr int kFarthest = 1 << 20;
} // namespace

std::optional<WindowPlacement> WindowPlacement::load() {
    const fnd::Value stored = fnd::UserDefaults::standard().objectForKey(storeKey);
    if (!stored.isDictionary()) return std::nullopt;
    auto whole = [&](const char* name, int low, int high) -> std::optional<int> {
        const fnd::Value& v = stored[name];
        if (!v.isInteger() && !v.isDouble()) return std::nullopt;
        double n = v.doubleOr(-1e300);
        // The test is written as not-in-range so that a NaN also fails; int() then truncates,
        // turning 120.9 into 120.
        if (!(n >= low && n <= high)) return std::nullopt;
        return int(n);
    };
    auto x = whole("x", -kFarthest, kFarthest), y = whole("y", -kFarthest, kFarthest);
    auto w = whole("width", minimumWidth, kLargest), h = whole("height", minimumHeight, kLargest);
    if (!x || !y || !w || !h) return std::nullopt;
    WindowPlacement placement{*x, *y, *w, *h, false};
    // Only a stored boolean true means fullscreen; a missing or non-boolean value gives false.
    placement.fullscreen = stored["fullscreen"].isBool() && stored["fullscreen"].boolOr(false);
    return placement;
}

WindowPlacement WindowPlacement::ofClientArea(int x, int y, int width, int height, int borderTop, int borderLeft) {
    return {x - std::max(0, borderLeft), y - std::max(0, borderTop), width, height, false};
}

WindowPlacement WindowPlacement::fittedTo(int areaX, int areaY, int areaWidth, int areaHeight) const {
    WindowPlacement fitted = *this;
    // The size is clamped before the place, so the place uses the final size. For example, width
    // 2000 in an area 1920 wide starting at 0 becomes 1920, and x becomes 0.
    fitted.width = std::max(minimumWidth, std::min(width, areaWidth));
    fitted.height = std::max(minimumHeight, std::min(height, areaHeight));
    fitted.x = std::max(areaX, std::min(x, areaX + areaWidth - fitted.width));
    fitted.y = std::max(areaY, std::min(y, areaY + areaHeight - fitted.height));
    return fitted;
}

void WindowPlacement::save() const {
    fnd::Dictionary d{{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    auto& store = fnd::UserDefaults::standard();
    store.setObject(fnd::Value(std::move(d)), storeKey);
    store.synchronize();
}

} // namespace input
