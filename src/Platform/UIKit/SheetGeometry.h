#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "Platform/Core/Geometry.h"

// Measures shared by the sheets' layouts (points).
namespace ui::sheet {

inline constexpr double kPadding = 18, kGap = 10, kRowHeight = 34, kChipHeight = 40;

// The largest rectangle of the image's aspect inside the box, centred.
inline sk::Rect fitted(int imageWidth, int imageHeight, sk::Rect box) {
    if (imageWidth <= 0 || imageHeight <= 0) return {};
    double scale = std::min(box.width() / imageWidth, box.height() / imageHeight);
    double w = imageWidth * scale, h = imageHeight * scale;
    return {box.midX() - w / 2, box.midY() - h / 2, w, h};
}

// "14 bytes", "2.5 KB", "1.2 MB".
inline std::string byteCount(size_t bytes) {
    char text[32];
    if (bytes < 1024) std::snprintf(text, sizeof text, "%zu bytes", bytes);
    else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024);
    else std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024 * 1024));
    return text;
}

} // namespace ui::sheet
