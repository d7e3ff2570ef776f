#pragma once
#include <memory>

#include "Platform/SpriteKit/TextLayout.h"

namespace backend::software {

// Lays out and rasterises a text with SDL_ttf (sk::TextLayout::make through the back-end);
// cached by style. Any thread.
std::shared_ptr<const sk::TextLayout> layoutText(const sk::TextStyle& style);

} // namespace backend::software
