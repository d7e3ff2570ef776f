#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Backend/Software/TextureStats.h"
#include "Platform/SpriteKit/DrawList.h"

namespace backend::software {

// Draws a draw list with an SDL_Renderer: the window's, whichever SDL picked (screenshots are
// drawn by CpuDrawer). Crop layers with a rectangle mask clip;
// other masks compose through render targets (in premultiplied alpha where the renderer
// supports custom blend modes, on the CPU otherwise).
class SdlDrawer {
public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Draws into the current target: the view maps onto `viewport` (pixels), which is
    // filled with the background first; nothing is drawn outside it.
    void draw(const sk::DrawList& list, const SDL_Rect& viewport);

    bool composesOnGpu() const { return gpuCompose_; }

    // How long one draw may wait for images that workers are decoding; what is not ready by
    // then is left out of that frame (drawn once it is). Infinite by default (screenshots).
    void setTextureWait(double seconds) { textureWait_ = seconds; }
    // Bytes of pixels one draw uploads at most. An image larger than what is left of it is
    // uploaded in bands of whole rows over the next draws and drawn once complete; images of
    // kSmallUpload bytes or less go up whole regardless. Unlimited by default (screenshots).
    void setUploadBudget(size_t bytesPerDraw) { uploadBudget_ = bytesPerDraw; }
    static constexpr size_t kSmallUpload = size_t(256) << 10;
    // Bytes of renderer textures kept; beyond it those drawn longest ago (and not in the last
    // second) are destroyed. Textures of sources that no longer exist go too.
    void setTextureBudget(size_t bytes) { textureBudget_ = bytes; }
    size_t textureBytes() const { return textureBytes_; }
    // Whether an image's decoded pixels are released once a renderer texture holds them (they
    // are decoded again if that texture is destroyed and the image drawn again). Off by default.
    void setReleasesPixels(bool release) { releasesPixels_ = release; }

    // What the last draw spent on images.
    using TextureStats = software::TextureStats;
    const TextureStats& textureStats() const { return stats_; }

private:
    struct Cached {
        std::weak_ptr<const sk::TextureSource> source;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::shared_ptr<const fnd::Image> pending;  // pixels still going up, from row `rowsUploaded`
        int rowsUploaded = 0;
    };
    struct LayerTargets {
        SDL_Texture* content = nullptr;
        SDL_Texture* mask = nullptr;
        SDL_Texture* stream = nullptr;  // CPU composition result
    };

    SDL_Texture* textureFor(const std::shared_ptr<const sk::TextureSource>& source,
                            std::chrono::steady_clock::time_point deadline);
    // Uploads what the budget allows of `cached`'s pending rows; whether the texture is complete.
    bool uploadRows(Cached& cached, const sk::TextureSource& source);
    LayerTargets& targetsFor(size_t depth);
    void releaseTargets();
    void collectTextures();

    void drawItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, size_t depth, bool forceAlpha);
    void drawLayer(const sk::DrawList& list, const sk::CropLayer& layer, size_t depth);
    void queue(const sk::DrawList& list, const sk::DrawItem& item, bool forceAlpha);
    void queueTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void flush();
    void applyClip();
    void composeOnCpu(LayerTargets& targets, SDL_Texture* previous);

    SDL_Renderer* renderer_;
    bool gpuCompose_ = false;
    bool software_ = false;    // SDL's own triangle rasteriser
    int batchTextureSize_ = 0;  // larger side of the batch texture, texels
    SDL_BlendMode multiplyByAlpha_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver_ = SDL_BLENDMODE_INVALID;
    std::unordered_map<uint64_t, Cached> textures_;
    std::vector<LayerTargets> targets_;
    int targetW_ = 0, targetH_ = 0;
    uint64_t frames_ = 0;
    double textureWait_ = std::numeric_limits<double>::infinity();
    size_t uploadBudget_ = std::numeric_limits<size_t>::max();
    size_t uploadLeft_ = 0;  // of this draw's budget
    size_t textureBudget_ = size_t(64) << 20;
    size_t textureBytes_ = 0;
    bool releasesPixels_ = false;
    TextureStats stats_;
    // The images of the frames drawn: the budget of decoded pixels leaves them (see
    // setReleasesPixels for those that have gone up).
    sk::TextureSource::FrameUse inUse_;

    sk::Transform toPixels_;  // scene points to output pixels
    SDL_Rect clip_{};     // current clip in output pixels
    // The pending batch: one texture and blend mode.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    sk::BlendMode batchBlend_ = sk::BlendMode::Alpha;
};

} // namespace backend::software
