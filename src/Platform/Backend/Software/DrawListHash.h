#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/SpriteKit/DrawList.h"

namespace backend::software {

// 64-bit hashes of what draw items draw, for drawers that skip what did not change between
// frames: two items with the same hash draw the same pixels (the same image, blend mode,
// vertices and colours; a crop layer's content and mask alike), whatever their place in the
// list. Texture pixels never change for a texture id.
class DrawHash {
public:
    void add(uint64_t v) {
        h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 32;
    }
    void addBytes(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; p += 8, bytes -= 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            add(v);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, bytes);
        add(tail ^ bytes);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

inline void hashItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, DrawHash& h);

inline void hashItem(const sk::DrawList& list, const sk::DrawItem& item, DrawHash& h) {
    if (item.layer >= 0) {
        const sk::CropLayer& layer = list.layers[size_t(item.layer)];
        h.add(0x1a7e5ull ^ uint64_t(layer.masked) << 1 ^ uint64_t(layer.clipRect.has_value()) << 2);
        if (layer.clipRect) h.addBytes(&*layer.clipRect, sizeof(sk::Rect));
        h.add(layer.content.size());
        hashItems(list, layer.content, h);
        h.add(layer.mask.size());
        hashItems(list, layer.mask, h);
        return;
    }
    h.add(item.texture ? item.texture->id : 0);
    h.add(uint64_t(item.blend) << 32 | item.vertexCount);
    const size_t end = std::min<size_t>(size_t(item.firstVertex) + item.vertexCount, list.vertices.size());
    if (item.firstVertex < end)
        h.addBytes(&list.vertices[item.firstVertex], (end - item.firstVertex) * sizeof(sk::DrawVertex));
}

inline void hashItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, DrawHash& h) {
    for (const sk::DrawItem& item : items) hashItem(list, item, h);
}

inline uint64_t itemHash(const sk::DrawList& list, const sk::DrawItem& item) {
    DrawHash h;
    hashItem(list, item, h);
    return h.value();
}

// The whole frame: the list's items in order, its background and its mapping to the view.
inline uint64_t listHash(const sk::DrawList& list) {
    DrawHash h;
    h.addBytes(&list.background, sizeof list.background);
    h.addBytes(&list.viewSize, sizeof list.viewSize);
    h.addBytes(&list.sceneToView, sizeof list.sceneToView);
    h.add(list.items.size());
    hashItems(list, list.items, h);
    return h.value();
}

} // namespace backend::software
