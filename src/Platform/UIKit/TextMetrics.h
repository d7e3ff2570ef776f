#pragma once
#include <string>

#include "Platform/Core/Geometry.h"

namespace ui {

// The size in points of a text set in a font of the font table at a point size, wrapped at
// word boundaries to wrapWidth (0: no wrapping), as the interface overlay draws it.
sk::Size measureText(const std::string& fontName, double pointSize, const std::string& text, double wrapWidth);

} // namespace ui
