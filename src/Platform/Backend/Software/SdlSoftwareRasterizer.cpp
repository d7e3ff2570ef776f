#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Software/SdlSurfaceImage.h"
#include "Platform/Foundation/EventLog.h"

namespace backend::software {

using namespace sk;

SdlSoftwareRasterizer::~SdlSoftwareRasterizer() { release(); }

void SdlSoftwareRasterizer::release() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

fnd::Image SdlSoftwareRasterizer::rasterize(const DrawList& list, int width, int height) {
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

    image = imageFromSurface(surface_);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the view is opaque
    return image;
}

} // namespace backend::software
