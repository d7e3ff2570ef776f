#pragma once
#include <vector>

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

} // namespace backend::software
