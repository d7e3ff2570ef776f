// The codec reads PNGs of every colour type to the same RGBA pixels SDL_image gives.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "Platform/Backend/Software/SdlImageCodec.h"
#include "Platform/Backend/Software/SdlSurfaceImage.h"

namespace {

// `surface` saved as a PNG (SDL_image picks the colour type from the surface's format).
std::vector<uint8_t> pngOf(SDL_Surface* surface) {
    std::vector<uint8_t> bytes(size_t(surface->w) * surface->h * 8 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    EXPECT_EQ(IMG_SavePNG_RW(surface, rw, 0), 0) << IMG_GetError();
    bytes.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return bytes;
}

SDL_Surface* patterned(Uint32 format, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
    if (surface->format->palette) {
        SDL_Color colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {9, 99, 199, 0}};
        SDL_SetPaletteColors(surface->format->palette, colors, 0, 4);
    }
    SDL_LockSurface(surface);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < surface->pitch; ++x) pixels[y * surface->pitch + x] = uint8_t(surface->format->palette ? (x + y) % 4 : x * 37 + y * 11);
    SDL_UnlockSurface(surface);
    return surface;
}

} // namespace

TEST(ImageCodec, EveryColourTypeDecodesAsSdlImageDoes) {
    backend::software::SdlImageCodec codec;
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_INDEX8}) {
        SDL_Surface* surface = patterned(format, 13, 7);
        const auto bytes = pngOf(surface);
        SDL_FreeSurface(surface);
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_TRUE(loaded) << SDL_GetPixelFormatName(format);
        const fnd::Image expected = backend::software::imageFromSurface(loaded);
        SDL_FreeSurface(loaded);

        auto decoded = codec.decode(bytes);
        ASSERT_TRUE(decoded) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(decoded->width, 13);
        EXPECT_EQ(decoded->height, 7);
        EXPECT_EQ(decoded->rgba, expected.rgba) << SDL_GetPixelFormatName(format);
    }
    SDL_Surface* surface = patterned(SDL_PIXELFORMAT_RGBA32, 13, 7);
    auto truncated = pngOf(surface);
    SDL_FreeSurface(surface);
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(codec.decode(truncated));
}
