#pragma once
#include <SDL.h>

#include "Platform/Foundation/Image.h"

namespace sk {

// The pixels of a surface in SDL_PIXELFORMAT_RGBA32 as an image (empty for another format).
fnd::Image imageFromSurface(SDL_Surface* surface);

} // namespace sk
