/*
 * Text layout is handed entirely to whichever backend is current.
 */
#include "Platform/SpriteKit/TextLayout.h"

#include "Platform/Core/Backend.h"

namespace sk {

std::shared_ptr<const TextLayout> TextLayout::make(const TextStyle& style) { return Backend::current().layoutText(style); }

} // namespace sk
