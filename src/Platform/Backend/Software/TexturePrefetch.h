#pragma once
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

// The pixels of `source`, waited for until `deadline` at most; the wait, and the image when
// it is missing (not decoded in time, or undecodable), are counted in `stats`.
inline std::shared_ptr<const fnd::Image> pixelsCounted(const sk::TextureSource& source,
                                                       std::chrono::steady_clock::time_point deadline, TextureStats& stats) {
    const auto asked = std::chrono::steady_clock::now();
    auto image = source.pixelsBy(deadline);
    stats.waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    if (!image) ++stats.missing;
    return image;
}

} // namespace backend::software
