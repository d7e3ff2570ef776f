/*
 * Copies a surface into a tightly packed RGBA image, one row at a time. A surface in another
 * format is first converted to an RGBA32 copy; only that copy is freed, so the caller's surface is
 * left as it was.
 */
#include "Platform/Backend/Software/SdlSurfaceImage.h"

#include <algorithm>

namespace backend::software {

fnd::Image imageFromSurface(SDL_Surface* surface) {
    fnd::Image image;
    if (!surface) return image;
    SDL_Surface* converted = nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return image;
        surface = converted;
    }
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by pitch, which can be more than width * 4 when rows are padded; only
        // width * 4 bytes of each row are copied.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        std::copy(row, row + size_t(image.width) * 4, image.rgba.begin() + ptrdiff_t(size_t(y) * size_t(image.width) * 4));
    }
    SDL_UnlockSurface(surface);
    if (converted) SDL_FreeSurface(converted);
    return image;
}

} // namespace backend::software
