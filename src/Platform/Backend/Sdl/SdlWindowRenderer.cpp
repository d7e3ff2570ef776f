#include "Platform/Backend/Sdl/SdlWindowRenderer.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Software/DrawListHash.h"
#include "Platform/Backend/Software/TexturePrefetch.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"

namespace backend::sdl {

namespace {
// How long a frame waits, in all, for images still being decoded (s); one that still misses an
// image is held (kHoldSeconds).
constexpr double kTextureWait = 0.008;
// Frames after which a scene's hidden images are warmed even if some shown one is missing.
constexpr int kWarmAfterFrames = 60;
// How long frames in a row are drawn but not shown while an image they draw is still being
// decoded (or uploaded), from the start of the first (s, wall clock): the window keeps the last
// frame it showed (or black) until a scene or popup that appears can show complete. The frame
// drawn once it has passed waits for its images as long as they take, and shows them all.
constexpr double kHoldSeconds = 0.25;
// Frames between hand-backs of the heap's free pages to the system (a minute at 60 a second).
constexpr int kTrimEveryFrames = 3600;
// How often decoded images that no frame has used since the last time are released (s, wall
// clock): an image unused for one to two minutes goes, so that play meeting new pictures (a
// boss's each time) holds what its screens use, not every picture it has met.
constexpr double kReleaseUnusedSeconds = 60;
// Pixels uploaded to renderer textures per frame at most (the Gpu drawer): a large image goes
// up in bands over a few frames instead of stalling one.
constexpr size_t kUploadBudget = size_t(4) << 20;

// 32-bit pixels with red in the lowest byte (what CpuDrawer writes), or in the third.
bool redFirst(const SDL_PixelFormat& f) { return f.BytesPerPixel == 4 && f.Rmask == 0x000000ffu && f.Bmask == 0x00ff0000u; }
bool blueFirst(const SDL_PixelFormat& f) { return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000u && f.Bmask == 0x000000ffu; }

// Swaps red and blue of the pixels of `box`.
void swapRedBlue(SDL_Surface* surface, const SDL_Rect& box) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint32_t p = row[x];
            row[x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
        }
    }
}

// Fills what lies outside `view` on the surface with black.
void letterbox(SDL_Surface* surface, const SDL_Rect& view) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bands[] = {{0, 0, surface->w, view.y},
                              {0, view.y + view.h, surface->w, surface->h - view.y - view.h},
                              {0, view.y, view.x, view.h},
                              {view.x + view.w, view.y, surface->w - view.x - view.w, view.h}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, black);
}

} // namespace

SDL_Rect fitRect(sk::Size content, int outerW, int outerH) {
    if (content.width <= 0 || content.height <= 0) return {0, 0, outerW, outerH};
    double scale = std::min(outerW / content.width, outerH / content.height);
    int w = int(std::lround(content.width * scale)), h = int(std::lround(content.height * scale));
    return {(outerW - w) / 2, (outerH - h) / 2, w, h};
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, WindowDrawer drawer)
    : window_(window), renderer_(renderer), overlayInput_(window, renderer) {
    sk::Texture::setPrefetchesOnLoad(true);
    if (drawer == WindowDrawer::Gpu) {
        gpu_ = std::make_unique<software::SdlDrawer>(renderer);
        // The renderer keeps its own copy of each image: one copy is enough.
        gpu_->setReleasesPixels(true);
    } else {
        cpu_ = std::make_unique<software::CpuDrawer>();
        cpu_->setSmoothMinification(true);
        // What is decoded ahead is the copy the drawer samples at the window's scale.
        sk::Texture::setDrawnCopy([scale = pixelsPerPoint_](const std::shared_ptr<const sk::TextureSource>& source, double texelsPerPoint) {
            const double pixels = scale->load();
            return pixels > 0 ? software::CpuDrawer::copyFor(source, texelsPerPoint / pixels) : source;
        });
    }
    waitForImages(false);
    // The window shows black until the first frame. Its first present sets up the window's
    // pixels on both sides (tens of ms under a virtual display): paid here, not by a frame.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

SdlWindowRenderer::~SdlWindowRenderer() {
    sk::Texture::setPrefetchesOnLoad(false);
    if (cpu_) sk::Texture::setDrawnCopy(nullptr);
    if (scratch_) SDL_FreeSurface(scratch_);
}

void SdlWindowRenderer::notePixelsPerPoint(const sk::Transform& sceneToView, sk::Size viewSize, int viewPixelsWide) {
    if (!(viewSize.width > 0)) return;
    pixelsPerPoint_->store(std::hypot(sceneToView.a, sceneToView.b) * viewPixelsWide / viewSize.width);
}

void SdlWindowRenderer::willPresent(const sk::Scene& scene) {
    presented_ = &scene;
    presentedAt_ = sk::TextureSource::useClock();
    framesSincePresent_ = 0;
    keptAhead_.clear();  // the last scene's popups are gone
    if (const sk::View* view = scene.view())
        notePixelsPerPoint(sk::DrawList::sceneToViewTransform(scene, view->size()), view->size(), viewport(view->size()).w);
    const sk::Texture::TreeImages images = sk::Texture::imagesInTree(scene);
    for (const auto& texture : images.shown) texture->drawnCopy()->prefetch();
    toWarm_.clear();
    for (const auto& texture : images.hidden) toWarm_.push_back(texture->drawnCopy());
}

void SdlWindowRenderer::sceneStarted(bool frameComplete) {
    // After the first frame that shows everything (or a second at most) the images of the
    // hidden nodes (the scene's popups) are decoded ahead, so that this does not compete with
    // what the scene shows, and kept while the scene is shown.
    if (framesSincePresent_ < 0 || (!frameComplete && ++framesSincePresent_ < kWarmAfterFrames)) return;
    framesSincePresent_ = -1;
    for (const auto& weak : toWarm_) {
        if (auto source = weak.lock()) {
            source->warm(presentedAt_);
            keptAhead_.keep(source);
        }
    }
    toWarm_.clear();
    sk::Texture::startWarmingAhead(presentedAt_);
}

SDL_Rect SdlWindowRenderer::viewport(sk::Size viewSize) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return fitRect(viewSize, w, h);
}

void SdlWindowRenderer::drawOnCpu(const sk::DrawList& list, const SDL_Rect& view, const software::CpuDrawer::PixelItems* over) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || view.w <= 0 || view.h <= 0) return;
    const bool direct = redFirst(*surface->format) || blueFirst(*surface->format);
    SDL_Surface* target = surface;
    if (!direct) {
        if (!scratch_ || scratch_->w != surface->w || scratch_->h != surface->h) {
            if (scratch_) SDL_FreeSurface(scratch_);
            scratch_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGBA32);
            if (!scratch_) return;
        }
        target = scratch_;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    // A new surface (the window resized) is drawn whole: the drawer sees new pixels.
    const auto& boxes = cpu_->drawChanged(list, {static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4},
                                          {view.x, view.y, view.x + view.w, view.y + view.h}, over);
    for (const auto& box : boxes) {
        const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        if (blueFirst(*target->format)) swapRedBlue(target, area);
        changed_.push_back(area);
        drawnPixels_ += int64_t(area.w) * area.h;
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!direct) {
        SDL_SetSurfaceBlendMode(scratch_, SDL_BLENDMODE_NONE);
        for (const auto& box : boxes) {
            SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
            SDL_BlitSurface(scratch_, &area, surface, &area);
        }
    }
    if (cpu_->drewAll()) {
        letterbox(surface, view);
        showAll_ = true;
    }
}

void SdlWindowRenderer::windowExposed() { drawAll_ = true; }

void SdlWindowRenderer::keepShownImages(const sk::DrawList& list) {
    // The drawer keeps what the list draws; this readies and keeps the images of nodes that
    // show but draw nothing in this frame (an emitter before its first particle, a bitmap
    // label's font while its text is empty), so that they are there when they first draw.
    shownUse_.beginFrame();
    if (!list.scene) return;
    drawnSources_.clear();
    software::forEachTexturedItem(list, list.items, [this](const sk::DrawItem& item) { drawnSources_.insert(item.texture.get()); });
    sk::Texture::forEachShownImage(*list.scene, [this](const sk::TexturePtr& texture) {
        if (drawnSources_.count(texture->source().get())) return;
        auto copy = texture->drawnCopy();
        shownUse_.mark(copy);
        if (!copy->isResident()) copy->prefetch();
    });
}

void SdlWindowRenderer::waitForImages(bool withoutBound) {
    const double wait = withoutBound ? std::numeric_limits<double>::infinity() : kTextureWait;
    if (gpu_) {
        gpu_->setTextureWait(wait);
        gpu_->setUploadBudget(withoutBound ? std::numeric_limits<size_t>::max() : kUploadBudget);
    } else {
        cpu_->setTextureWait(wait);
    }
}

void SdlWindowRenderer::render(const sk::DrawList& list) {
    const auto start = std::chrono::steady_clock::now();
    // Held long enough: this frame shows, with every image it draws.
    const auto now = clock_();
    const bool holdOver = heldSince_ && now - *heldSince_ >= std::chrono::duration<double>(kHoldSeconds);
    if (holdOver) waitForImages(true);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect view = fitRect(list.viewSize, w, h);
    notePixelsPerPoint(list.sceneToView, list.viewSize, view.w);
    // On the graphics card the overlay's panels are drawn over the frame's pixels, and what was
    // presented is gone: a frame with them, and the one after them, is drawn whole. The Cpu
    // drawer draws them with the frame, where they changed.
    if (gpu_ && (overlayShown_ || imgui::Overlay::shared().showsViews())) drawAll_ = true;
    const double scale = list.viewSize.width > 0 ? view.w / list.viewSize.width : 1;
    if (drawAll_ && cpu_) cpu_->forgetFrame();
    keepShownImages(list);
    drawnPixels_ = 0;
    bool drew = true;
    if (gpu_) {
        // Nothing is drawn again while the list is the one shown complete.
        const uint64_t hash = software::listHash(list);
        drew = drawAll_ || hash != shownHash_ || !shownComplete_;
        if (drew) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            gpu_->draw(list, view);
            drawnPixels_ = int64_t(w) * h;
            shownHash_ = hash;
            shownComplete_ = gpu_->textureStats().missing == 0;
        }
    } else {
        overlayShown_ = imgui::Overlay::shared().paint({nullptr, w, h, view, scale, &overlayInput_, &overlayMesh_});
        drawOnCpu(list, view, overlayShown_ ? &overlayMesh_.items() : nullptr);
        drew = showAll_ || !changed_.empty();
    }
    drawAll_ = false;
    const software::TextureStats none;
    const software::TextureStats& textures = gpu_ ? (drew ? gpu_->textureStats() : none) : cpu_->textureStats();
    if (holdOver) waitForImages(false);
    const bool held = textures.missing > 0 && !holdOver;
    if (!held) heldSince_.reset();
    else if (!heldSince_) heldSince_ = now;
    if (!held) {
        if (gpu_) {
            const bool overlay = imgui::Overlay::shared().paint({renderer_, w, h, view, scale, &overlayInput_});
            if (drew || overlay || overlayShown_) SDL_RenderPresent(renderer_);
            if (overlay || overlayShown_) shownComplete_ = false;  // drawn again, without the panels
            overlayShown_ = overlay;
        } else if (showAll_) {
            SDL_RenderPresent(renderer_);  // the whole surface
        } else if (!changed_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, changed_.data(), int(changed_.size()));
        }
        showAll_ = false;
        changed_.clear();
    } else if (gpu_) {
        shownComplete_ = false;  // not shown: drawn again
    }
    // Play frees and makes small buffers of ever other sizes (labels, lists, halved images) on
    // several threads: the free pages the allocator keeps between them go back now and then,
    // so that the window's memory stays flat over hours.
    if (!unusedSince_ || now - unusedSince_->first >= std::chrono::duration<double>(kReleaseUnusedSeconds)) {
        if (unusedSince_) sk::TextureSource::releaseUnusedSince(unusedSince_->second);
        unusedSince_ = {now, sk::TextureSource::useClock()};
    }
    if (++framesSinceTrim_ >= kTrimEveryFrames) {
        framesSinceTrim_ = 0;
        malloc_trim(0);
    }
    lastFrame_ = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), textures, held, drew,
                  drawnPixels_};
    // Frames before the scene shows (a fade's first half shows the old one, or black) do not
    // start it: its images may still be on their way.
    if (list.scene == presented_) sceneStarted(textures.missing == 0);
}

fnd::Image SdlWindowRenderer::rasterize(const sk::DrawList& list, int width, int height) {
    return rasterizer_.rasterize(list, width, height);
}

} // namespace backend::sdl
