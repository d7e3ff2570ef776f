#include "Platform/Backend/Sdl/SdlWindowRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/SpriteKit/Scene.h"

namespace backend::sdl {

using namespace sk;

namespace {
// How long a frame waits for images still being decoded before showing what is ready (s).
constexpr double kTextureWait = 0.008;
} // namespace

SDL_Rect fitRect(Size content, int outerW, int outerH) {
    if (content.width <= 0 || content.height <= 0) return {0, 0, outerW, outerH};
    double scale = std::min(outerW / content.width, outerH / content.height);
    int w = int(std::lround(content.width * scale)), h = int(std::lround(content.height * scale));
    return {(outerW - w) / 2, (outerH - h) / 2, w, h};
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), drawer_(renderer), overlayInput_(window, renderer) {
    drawer_.setTextureWait(kTextureWait);
    // The renderer keeps its own copy of each image: one copy is enough.
    drawer_.setReleasesPixels(true);
}

void SdlWindowRenderer::willPresent(const Scene& scene) { Texture::prefetchTree(scene); }

SDL_Rect SdlWindowRenderer::viewport(Size viewSize) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return fitRect(viewSize, w, h);
}

void SdlWindowRenderer::render(const DrawList& list) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect view = viewport(list.viewSize);
    drawer_.draw(list, view);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    double scale = list.viewSize.width > 0 ? view.w / list.viewSize.width : 1;
    imgui::Overlay::shared().paint({renderer_, w, h, view, scale, &overlayInput_});
    SDL_RenderPresent(renderer_);
    lastFrame_ = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), drawer_.textureStats()};
}

fnd::Image SdlWindowRenderer::rasterize(const DrawList& list, int width, int height) {
    return rasterizer_.rasterize(list, width, height);
}

} // namespace backend::sdl
