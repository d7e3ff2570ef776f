#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"

#include <cstring>

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Software/SdlSurfaceImage.h"
#include "Platform/Foundation/EventLog.h"

namespace backend::software {

SdlSoftwareRasterizer::~SdlSoftwareRasterizer() { release(); }

void SdlSoftwareRasterizer::release() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

fnd::Image SdlSoftwareRasterizer::rasterize(const sk::DrawList& list, int width, int height) {
    fnd::Image image;
    if (width <= 0 || height <= 0) return image;
    if (!surface_ || surface_->w != width || surface_->h != height) {
        release();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            fnd::consoleLog(std::string("Screenshot renderer unavailable: ") + SDL_GetError());
            release();
            return image;
        }
    }
    SDL_Rect viewport{0, 0, width, height};
    if (SDL_LockSurface(surface_) != 0) return image;
    drawer_.draw(list, {static_cast<uint32_t*>(surface_->pixels), width, height, surface_->pitch / 4},
                 {0, 0, width, height});
    SDL_UnlockSurface(surface_);
    double scale = list.viewSize.width > 0 ? width / list.viewSize.width : 1;
    imgui::Overlay::shared().paint({renderer_, width, height, viewport, scale, nullptr});
    SDL_RenderPresent(renderer_);

    if (surface_->pitch != width * 4) {
        image = imageFromSurface(surface_);
    } else {
        image.width = width;
        image.height = height;
        const auto* first = static_cast<const uint8_t*>(surface_->pixels);
        image.rgba.assign(first, first + size_t(width) * size_t(height) * 4);
    }
    uint8_t* bytes = image.rgba.data();
    for (size_t i = 0; i < image.rgba.size(); i += 4) {  // the view is opaque
        uint32_t pixel;
        std::memcpy(&pixel, bytes + i, 4);
        pixel |= 0xff000000u;
        std::memcpy(bytes + i, &pixel, 4);
    }
    return image;
}

} // namespace backend::software
