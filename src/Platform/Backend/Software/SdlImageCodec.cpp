#include "Platform/Backend/Software/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include "Platform/Backend/Software/SdlSurfaceImage.h"

namespace backend::software {

std::optional<fnd::Image> SdlImageCodec::decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    fnd::Image image = imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (image.empty()) return std::nullopt;
    return image;
}

std::vector<uint8_t> SdlImageCodec::encodePNG(const fnd::Image& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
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

} // namespace backend::software
