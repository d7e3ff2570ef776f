/*
 * Measures text by asking the current backend's overlay, so sizes match what it draws.
 */
#include "Platform/UIKit/TextMetrics.h"

#include "Platform/Core/Backend.h"
#include "Platform/UIKit/Overlay.h"

namespace ui {

sk::Size measureText(const std::string& fontName, double pointSize, const std::string& text, double wrapWidth) {
    return sk::Backend::current().overlay().measureText(fontName, pointSize, text, wrapWidth);
}

} // namespace ui
