#pragma once
#include <cstddef>
#include <memory>

#include "Platform/SpriteKit/TextLayout.h"

namespace backend::software {

// Lays out and rasterises a text with SDL_ttf (sk::TextLayout::make through the back-end);
// cached by style. Any thread.
std::shared_ptr<const sk::TextLayout> layoutText(const sk::TextStyle& style);

// The cache keeps the most recently used layouts within both bounds: a count, and the bytes of
// their pixels (a score label re-rendered at every point would otherwise hold ever wider
// images as the score gains digits). Layouts still held by labels outlive their eviction. The
// bytes are what a few screens' texts take: play makes new texts all the time (scores, counts,
// countdowns), and a larger cache fills with them for most of an hour before it levels.
constexpr size_t kTextLayoutCacheEntries = 512;
constexpr size_t kTextLayoutCacheBytes = size_t(2) << 20;

struct TextLayoutCacheStats {
    size_t entries = 0;
    size_t bytes = 0;  // pixels of the cached layouts, 4 bytes each
};
TextLayoutCacheStats textLayoutCacheStats();

} // namespace backend::software
