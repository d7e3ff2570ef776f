// The codec reads PNGs of every colour type to the same RGBA pixels SDL_image gives, the
// game's own art through its fast path.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <utility>
#include <vector>

#include "Platform/Backend/Software/PngFastDecode.h"
#include "Platform/Backend/Software/SdlImageCodec.h"
#include "Platform/Backend/Software/SdlSurfaceImage.h"

namespace {

// `surface` saved as a PNG (SDL_image picks the colour type from the surface's format).
std::vector<uint8_t> pngOf(SDL_Surface* surface) {
    // Room for 8 bytes a pixel plus 4096, which for 13x7 is 4824 bytes. The resize below trims it
    // to what the save wrote.
    std::vector<uint8_t> bytes(size_t(surface->w) * surface->h * 8 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    // freedst is 0 so the stream stays open and SDL_RWtell can report how many bytes were written.
    EXPECT_EQ(IMG_SavePNG_RW(surface, rw, 0), 0) << IMG_GetError();
    bytes.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return bytes;
}

// Every byte up to the pitch is written, row padding included. Paletted surfaces get index (x + y)
// % 4 over four colours, one half and one fully transparent. The others get x * 37 + y * 11
// wrapped to a byte, so x = 3, y = 2 gives 133.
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
    // These formats produce an RGBA, an RGB and a palette PNG.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_INDEX8}) {
        SDL_Surface* surface = patterned(format, 13, 7);
        const auto bytes = pngOf(surface);
        SDL_FreeSurface(surface);
        // freesrc is 1, so IMG_Load_RW closes the memory stream. SDL_image's pixels are the
        // reference the codec must match.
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
    // Half of a file must decode to nothing rather than to a partial image.
    EXPECT_FALSE(codec.decode(truncated));
}

namespace {

struct PngKind {
    const char* what;
    int colorType;  // PNG_COLOR_TYPE_*
    int depth;
    int filters;    // PNG_FILTER_* (several: libpng picks per row)
    // With interlaced set, the image is written with Adam7.
    bool interlaced = false;
    bool colourKey = false;  // a tRNS chunk
};

// A w x h image of `kind` written by libpng; a small compression buffer splits its data into
// several chunks.
std::vector<uint8_t> pngWith(const PngKind& kind, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t size) {
        auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        sink->insert(sink->end(), data, data + size);
    }, [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.colourKey) {
        // The key colour has red 37 and zero green and blue.
        png_color_16 key{};
        key.red = 37;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    png_set_compression_buffer_size(png, 256);
    png_write_info(png, info);
    // Grey falls through to one channel. A 16-bit depth doubles the bytes per sample, so 16-bit
    // RGB at width 11 takes 66 bytes a row.
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGBA ? 4 : kind.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const size_t rowBytes = size_t(w) * size_t(channels) * size_t(kind.depth / 8);
    std::vector<uint8_t> rows(rowBytes * size_t(h));
    // The bytes vary along and across rows so each row filter has something to encode. For
    // example, i = 7 in the first row gives 259 ^ 0x80, which is 0x83.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t((i * 37) ^ (i / rowBytes * 11) ^ (i % 7 == 0 ? 0x80 : 0));
    std::vector<png_bytep> pointers(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) pointers[size_t(y)] = rows.data() + size_t(y) * rowBytes;
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Returns an empty image when SDL_image fails, so a comparison against it cannot pass.
fnd::Image sdlImageDecode(const std::vector<uint8_t>& bytes) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return {};
    fnd::Image image = backend::software::imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

} // namespace

TEST(ImageCodec, GameArtTakesTheFastPathWithEveryRowFilter) {
    backend::software::SdlImageCodec codec;
    const PngKind kinds[] = {
        {"rgb none", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE},   {"rgb sub", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_SUB},
        {"rgb up", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_UP},       {"rgb average", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG},
        {"rgb paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH}, {"rgb mixed", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS},
        {"rgba sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},   {"rgba average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
        {"rgba paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH}, {"rgba mixed", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS},
    };
    for (const PngKind& kind : kinds) {
        // A single pixel, an odd width and a wide short strip cover row lengths the filters treat
        // differently.
        for (auto [w, h] : {std::pair{1, 1}, std::pair{29, 17}, std::pair{64, 3}}) {
            const auto bytes = pngWith(kind, w, h);
            const fnd::Image expected = sdlImageDecode(bytes);
            // decodePngFast is called directly and must accept every kind listed here.
            auto fast = backend::software::decodePngFast(bytes);
            ASSERT_TRUE(fast) << kind.what << " " << w << "x" << h;
            EXPECT_EQ(fast->width, w);
            EXPECT_EQ(fast->height, h);
            EXPECT_EQ(fast->rgba, expected.rgba) << kind.what << " " << w << "x" << h;
        }
    }
}

TEST(ImageCodec, OtherPngsAndDamagedOnesLeaveTheFastPathForLibpng) {
    backend::software::SdlImageCodec codec;
    const PngKind others[] = {
        {"16-bit rgb", PNG_COLOR_TYPE_RGB, 16, PNG_FILTER_SUB},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_UP},
        {"interlaced rgba", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, true},
        {"rgb with a colour key", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE, false, true},
    };
    for (const PngKind& kind : others) {
        const auto bytes = pngWith(kind, 11, 9);
        // The fast path must decline each of these kinds, yet the codec still decodes them to
        // SDL_image's pixels.
        EXPECT_FALSE(backend::software::decodePngFast(bytes)) << kind.what;
        auto decoded = codec.decode(bytes);
        ASSERT_TRUE(decoded) << kind.what;
        EXPECT_EQ(decoded->rgba, sdlImageDecode(bytes).rgba) << kind.what;
    }
    // A changed byte in the image data fails the stream's checksum; a cut file ends early.
    auto damaged = pngWith({"rgb", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE}, 40, 40);
    // The fast decoder and the full codec must both reject this file.
    damaged[damaged.size() - 40] ^= 0x55;
    EXPECT_FALSE(backend::software::decodePngFast(damaged));
    EXPECT_FALSE(codec.decode(damaged));
    auto cut = pngWith({"rgba", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB}, 40, 40);
    // Twenty bytes short; only the fast path is checked for this one.
    cut.resize(cut.size() - 20);
    EXPECT_FALSE(backend::software::decodePngFast(cut));
}
