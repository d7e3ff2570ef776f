#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Backend/Software/TextureStats.h"
#include "Platform/SpriteKit/DrawList.h"

namespace backend::software {

// Starts decoding, on workers, every image the items draw (crop layers' content and masks
// included) whose texture id `held` says the drawer does not hold yet.
template <class Held>
void prefetchMissingTextures(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, const Held& held) {
    for (const sk::DrawItem& item : items) {
        if (item.layer >= 0) {
            const sk::CropLayer& layer = list.layers[size_t(item.layer)];
            prefetchMissingTextures(list, layer.content, held);
            prefetchMissingTextures(list, layer.mask, held);
        } else if (item.texture && !held(item.texture->id)) {
            item.texture->prefetch();
        }
    }
}

// When a draw that waits at most `seconds` for decoded images stops waiting (never for
// infinity).
inline std::chrono::steady_clock::time_point textureDeadline(double seconds) {
    if (std::isinf(seconds)) return std::chrono::steady_clock::time_point::max();
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The share of the view (0...1) that the bounding box of `item`'s triangles covers.
inline double viewShare(const sk::DrawList& list, const sk::DrawItem& item) {
    const double area = list.viewSize.width * list.viewSize.height;
    const uint32_t end = std::min<uint32_t>(item.firstVertex + item.vertexCount, uint32_t(list.vertices.size()));
    if (!(area > 0) || item.firstVertex >= end) return 0;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (uint32_t i = item.firstVertex; i < end; ++i) {
        const sk::Point p = list.sceneToView.apply({list.vertices[i].x, list.vertices[i].y});
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double w = std::clamp(x1, 0.0, list.viewSize.width) - std::clamp(x0, 0.0, list.viewSize.width);
    const double h = std::clamp(y1, 0.0, list.viewSize.height) - std::clamp(y0, 0.0, list.viewSize.height);
    return std::max(0.0, w) * std::max(0.0, h) / area;
}

// When a drawer stops waiting for the pixels of `item`'s image: at `deadline` for a key image
// (one covering at least `keyShare` of the view: a backdrop, a popup's board), at once for
// others, which are drawn once decoded. A share of 0 makes every image key.
inline std::chrono::steady_clock::time_point itemDeadline(const sk::DrawList& list, const sk::DrawItem& item,
                                                          double keyShare, std::chrono::steady_clock::time_point deadline) {
    if (keyShare <= 0 || viewShare(list, item) >= keyShare) return deadline;
    return {};
}

// The pixels of `source`, waited for until `deadline` at most; the wait, and the image when
// it is missing (not decoded in time, or undecodable), are counted in `stats`.
inline std::shared_ptr<const fnd::Image> pixelsCounted(const sk::TextureSource& source,
                                                       std::chrono::steady_clock::time_point deadline, TextureStats& stats) {
    const auto asked = std::chrono::steady_clock::now();
    auto image = source.pixelsBy(deadline);
    stats.waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    if (!image) {
        ++stats.missing;
        if (stats.missingNames.size() < TextureStats::kNamesKept) stats.missingNames.push_back(source.name);
    }
    return image;
}

} // namespace backend::software
