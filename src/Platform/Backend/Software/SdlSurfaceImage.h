#pragma once
#include <SDL.h>

#include "Platform/Foundation/Image.h"

namespace backend::software {

// The pixels of a surface as an image, converted to RGBA first when the surface has another
// format; empty when the surface cannot be read.
fnd::Image imageFromSurface(SDL_Surface* surface);

} // namespace backend::software
