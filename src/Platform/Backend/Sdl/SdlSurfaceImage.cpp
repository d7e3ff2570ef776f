/*
 * Copies an RGBA32 surface row by row into a packed image, dropping any padding the surface's
 * pitch adds to each row. A null surface or any other format gives an empty image.
 */
#include "Platform/Backend/Sdl/SdlSurfaceImage.h"

#include <algorithm>

namespace sk {

fnd::Image imageFromSurface(SDL_Surface* surface) {
    fnd::Image image;
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    // Locked around the reads, since some surfaces need locking before their pixels can be read.
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        std::copy(row, row + size_t(image.width) * 4, image.rgba.begin() + ptrdiff_t(size_t(y) * size_t(image.width) * 4));
    }
    SDL_UnlockSurface(surface);
    return image;
}

} // namespace sk
