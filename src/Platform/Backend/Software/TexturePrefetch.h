#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Backend/Software/TextureStats.h"
#include "Platform/SpriteKit/DrawList.h"

namespace backend::software {

// Calls `visit` with each item that draws an image, crop layers' content and masks included.
template <class Visit>
void forEachTexturedItem(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, const Visit& visit) {
    for (const sk::DrawItem& item : items) {
        if (item.layer >= 0) {
            const sk::CropLayer& layer = list.layers[size_t(item.layer)];
            forEachTexturedItem(list, layer.content, visit);
            forEachTexturedItem(list, layer.mask, visit);
        } else if (item.texture) {
            visit(item);
        }
    }
}

// Until when a draw that may wait `seconds` in all for decoded images (infinity: without
// bound) waits for the next one, given what it has waited so far: the bound counts waiting
// only, not drawing, so a slow start of a frame does not use it up.
inline std::chrono::steady_clock::time_point textureDeadline(double seconds, const TextureStats& stats) {
    if (std::isinf(seconds)) return std::chrono::steady_clock::time_point::max();
    const double left = std::max(0.0, seconds - stats.waitSeconds);
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(left));
}

// The pixels of `source`, waited for until `deadline` at most; the wait, and the image when
// it is missing (not decoded in time; one that cannot be decoded is not missed), are counted
// in `stats`.
inline std::shared_ptr<const fnd::Image> pixelsCounted(const sk::TextureSource& source,
                                                       std::chrono::steady_clock::time_point deadline, TextureStats& stats) {
    const auto asked = std::chrono::steady_clock::now();
    auto image = source.pixelsBy(deadline);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    stats.waitSeconds += waited;
    if (waited > TextureStats::kLongWait && stats.waitedNames.size() < TextureStats::kNamesKept)
        stats.waitedNames.push_back(source.name);
    if (!image && !source.failed()) {  // an image that cannot be made is simply not drawn
        ++stats.missing;
        if (stats.missingNames.size() < TextureStats::kNamesKept) stats.missingNames.push_back(source.name);
    }
    return image;
}

} // namespace backend::software
