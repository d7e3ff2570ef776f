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

// Whether a draw waits for `item`'s image when it is not decoded yet: a key image covers at
// least `keyShare` of the view (a backdrop, a popup's board); others are drawn once decoded.
// A share of 0 makes every image key.
inline bool isKeyItem(const sk::DrawList& list, const sk::DrawItem& item, double keyShare) {
    return keyShare <= 0 || viewShare(list, item) >= keyShare;
}

// Until when a draw waits for `item`'s image: the frame's bound where the drawer already holds
// the image, its pixels are in memory or it is a key image; no wait for the others.
inline std::chrono::steady_clock::time_point itemDeadline(const sk::DrawList& list, const sk::DrawItem& item,
                                                          bool held, double keyShare, double waitSeconds,
                                                          const TextureStats& stats) {
    const bool wait = held || item.texture->isResident() || isKeyItem(list, item, keyShare);
    return wait ? textureDeadline(waitSeconds, stats) : std::chrono::steady_clock::time_point{};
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
