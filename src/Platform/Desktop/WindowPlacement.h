#pragma once
#include <optional>

namespace input {

// The window's size and place on the desktop, and whether it was fullscreen, kept in the store
// across runs (key "ZMWindowPlacement"). Sizes and places are the window system's units.
struct WindowPlacement {
    static constexpr const char* storeKey = "ZMWindowPlacement";
    static constexpr int minimumWidth = 120, minimumHeight = 160;

    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    // The stored placement; nullopt when there is none or it is unusable (a size below the
    // minimum or above 16384, a non-number).
    static std::optional<WindowPlacement> load();
    // The placement to keep for a window whose client area is (x, y, width, height) inside a
    // frame whose top and left borders are `borderTop` and `borderLeft` thick (0 without a
    // frame): the frame's top-left corner and the client area's size. A window opened at a
    // place is put there by its frame, so it reopens with its client area where it was.
    static WindowPlacement ofClientArea(int x, int y, int width, int height, int borderTop, int borderLeft);
    // Writes it to the store and saves the store.
    void save() const;
    // The placement inside a display's usable area (place and size in the same units): a size
    // larger than the area shrinks to it (never below the minimum), then the window moves
    // in so that it lies wholly inside, its top-left corner first.
    WindowPlacement fittedTo(int areaX, int areaY, int areaWidth, int areaHeight) const;
};

} // namespace input
