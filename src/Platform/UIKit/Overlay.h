#pragma once
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/Core/Platform.h"

namespace ui {

// The back-end's drawing of the application's own views (alerts, labels, sheets, panels, the
// editor's screens) over the game, in the window and in screenshots; the core reaches it
// through sk::Backend::overlay().
class Overlay {
public:
    virtual ~Overlay() = default;

    // The size in points of a text set in a font of the font table at a point size, wrapped at
    // word boundaries to wrapWidth (0: only at line breaks), as the overlay draws it.
    virtual sk::Size measureText(const std::string& fontName, double pointSize, const std::string& text,
                                 double wrapWidth) = 0;
    // A key pressed or released in the window: offered to the views on screen, the front one
    // first; true when one takes it, and the game does not see it.
    virtual bool handleKey(const sk::KeyEvent& event) = 0;
};

} // namespace ui
