#include "Platform/Foundation/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

#include "Platform/Foundation/Files.h"

namespace fnd {

namespace {

std::optional<Image> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (image.empty()) return std::nullopt;
    return image;
}

} // namespace

// Any format SDL_image reads (PNG, JPEG, ...): downloaded icons come in either.
std::optional<Image> Image::decodePNG(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    return fromSurface(IMG_Load_RW(rw, 1));
}

std::optional<Image> Image::readPNG(const std::string& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) return std::nullopt;
    return decodePNG(*bytes);
}

std::vector<uint8_t> Image::encodePNG() const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    std::vector<uint8_t> out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        // A growing memory sink: SDL_RWFromMem needs a fixed buffer, so collect writes here.
        rw->hidden.unknown.data1 = &out;
        rw->size = [](SDL_RWops* ctx) -> Sint64 {
            return Sint64(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
        };
        rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
            return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? Sint64(v->size()) : 0;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
            const auto* b = static_cast<const uint8_t*>(p);
            v->insert(v->end(), b, b + size * num);
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        if (IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

bool Image::writePNG(const std::string& path) const {
    auto bytes = encodePNG();
    return !bytes.empty() && Files::writeBytesAtomically(path, bytes);
}

} // namespace fnd
