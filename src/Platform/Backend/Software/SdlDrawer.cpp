/*
 * Draws an sk::DrawList through an SDL_Renderer by turning items into SDL_Vertex triangles,
 * batched while texture and blend mode stay the same and sent with SDL_RenderGeometry on flush.
 * draw resets the per-frame state (stats, texture collection, prefetch marks, upload budget,
 * target size, scene-to-pixel transform, clip) and then drawItems walks the list. Layer items
 * flush the batch and go to drawLayer, which either clips to a rectangle or renders content and
 * mask into per-depth target textures and composes them on the GPU through custom blend modes or
 * on the CPU. Textures are cached by source id, uploaded in row bands under a per-draw byte
 * budget, and destroyed when their source is gone or the byte budget is exceeded.
 */
#include "Platform/Backend/Software/SdlDrawer.h"
#include "Platform/Backend/Software/TexturePrefetch.h"

#include <algorithm>
#include <cmath>

namespace backend::software {

namespace {

SDL_Color toSdl(sk::Color c) { return {sk::Color::toByte(c.r), sk::Color::toByte(c.g), sk::Color::toByte(c.b), sk::Color::toByte(c.a)}; }

// SDL's software triangle blitter multiplies a vertex's texel coordinate by the triangle's
// fixed-point area in 32-bit ints: a large triangle from a large texture overflows and samples
// the wrong texels (a sheared, wrapped copy). Such triangles are split until a bound on that
// product (texture side x 4 x doubled pixel area) stays well inside the int range (the exact
// limit is not documented; 2^30 still sheared a scaled popup board, 2^26 does not).
constexpr double kMaxTexelArea = double(1 << 26);

// The point at barycentric (s, t): a + (b - a)s + (c - a)t, so s = 0.5, t = 0 is the midpoint of
// ab. Texel coordinates are clamped to [0, 1] and colours to [0, 255] and rounded, so float error
// at split points cannot step outside the texture or wrap a byte.
SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float s, float t) {
    auto mix = [&](float va, float vb, float vc) { return va + (vb - va) * s + (vc - va) * t; };
    auto mixUnit = [&](float va, float vb, float vc) { return std::clamp(mix(va, vb, vc), 0.0f, 1.0f); };
    auto mixByte = [&](Uint8 va, Uint8 vb, Uint8 vc) {
        return Uint8(std::lround(std::clamp(mix(va, vb, vc), 0.0f, 255.0f)));
    };
    return SDL_Vertex{{mix(a.position.x, b.position.x, c.position.x), mix(a.position.y, b.position.y, c.position.y)},
                      {mixByte(a.color.r, b.color.r, c.color.r), mixByte(a.color.g, b.color.g, c.color.g),
                       mixByte(a.color.b, b.color.b, c.color.b), mixByte(a.color.a, b.color.a, c.color.a)},
                      {mixUnit(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x), mixUnit(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y)}};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    // When the rectangles do not meet, an empty rectangle at a's corner comes back, which the
    // callers' w > 0 && h > 0 checks then skip.
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{a.x, a.y, 0, 0};
    return r;
}

} // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer) {
    // multiplyByAlpha_ keeps the destination scaled by the source alpha and drops the source
    // colour; premultipliedOver_ adds the source unscaled over the destination times one minus
    // source alpha.
    multiplyByAlpha_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                                  SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultipliedOver_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The probe checks that a target texture accepts both custom modes; if not, gpuCompose_ stays
    // false and masked layers go through composeOnCpu.
    if (SDL_RenderTargetSupported(renderer_)) {
        SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 4, 4);
        if (probe) {
            gpuCompose_ = SDL_SetTextureBlendMode(probe, premultipliedOver_) == 0 &&
                          SDL_SetTextureBlendMode(probe, multiplyByAlpha_) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    SDL_RendererInfo info{};
    // software_ is what enables triangle splitting in queue and queueTriangle.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() {
    releaseTargets();
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
}

void SdlDrawer::releaseTargets() {
    for (LayerTargets& t : targets_) {
        if (t.content) SDL_DestroyTexture(t.content);
        if (t.mask) SDL_DestroyTexture(t.mask);
        if (t.stream) SDL_DestroyTexture(t.stream);
    }
    targets_.clear();
}

void SdlDrawer::collectTextures() {
    constexpr uint64_t kRecentFrames = 60;
    // Textures whose source has expired go first, whatever the budget.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            textureBytes_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    if (textureBytes_ <= textureBudget_) return;
    std::vector<std::pair<uint64_t, uint64_t>> byAge;  // last frame drawn, id
    for (const auto& [id, cached] : textures_)
        if (cached.lastFrame + kRecentFrames < frames_) byAge.emplace_back(cached.lastFrame, id);
    // Ascending by last frame drawn: the oldest go first, and eviction stops as soon as the bytes
    // fit.
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [frame, id] : byAge) {
        if (textureBytes_ <= textureBudget_) break;
        auto it = textures_.find(id);
        SDL_DestroyTexture(it->second.texture);
        textureBytes_ -= it->second.bytes;
        textures_.erase(it);
    }
}

// Returns null when the source is empty, its decode misses the deadline or its rows are still
// going up; queue then leaves the item out of this frame. A cache hit refreshes lastFrame.
SDL_Texture* SdlDrawer::textureFor(const std::shared_ptr<const sk::TextureSource>& source,
                                   std::chrono::steady_clock::time_point deadline) {
    if (!source || source->empty()) return nullptr;
    if (auto it = textures_.find(source->id); it != textures_.end()) {
        it->second.lastFrame = frames_;
        if (!it->second.pending) return it->second.texture;
        return uploadRows(it->second, *source) ? it->second.texture : nullptr;
    }
    auto image = pixelsCounted(*source, deadline, stats_);
    if (!image) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const size_t bytes = texture ? image->rgba.size() : 0;
    // The entry is stored even when texture creation fails, with zero bytes and no pending pixels,
    // so later lookups return its null texture from the map.
    Cached& cached = textures_[source->id] = Cached{source, texture, bytes, frames_, texture ? image : nullptr, 0};
    textureBytes_ += bytes;
    if (!texture) return nullptr;
    return uploadRows(cached, *source) ? texture : nullptr;
}

bool SdlDrawer::uploadRows(Cached& cached, const sk::TextureSource& source) {
    const fnd::Image& image = *cached.pending;
    const size_t rowBytes = size_t(image.width) * 4;
    int rows = image.height - cached.rowsUploaded;
    // Only images above kSmallUpload are cut to whole rows that fit in uploadLeft_. Width 1000
    // gives 4000-byte rows; 1,000,000 bytes left allows 250 rows. Less than one row left gives
    // zero rows and nothing is sent.
    if (image.rgba.size() > kSmallUpload && size_t(rows) * rowBytes > uploadLeft_) rows = int(uploadLeft_ / rowBytes);
    if (rows > 0) {
        const auto start = std::chrono::steady_clock::now();
        const SDL_Rect band{0, cached.rowsUploaded, image.width, rows};
        SDL_UpdateTexture(cached.texture, &band, image.rgba.data() + size_t(cached.rowsUploaded) * rowBytes, int(rowBytes));
        const size_t sent = size_t(rows) * rowBytes;
        // A small image may send more than is left; the subtraction stops at zero instead of
        // wrapping.
        uploadLeft_ -= std::min(uploadLeft_, sent);
        cached.rowsUploaded += rows;
        ++stats_.uploads;
        stats_.uploadBytes += sent;
        stats_.uploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // An incomplete texture counts as missing, and the first kNamesKept names are recorded.
    if (cached.rowsUploaded < image.height) {
        ++stats_.missing;
        if (stats_.missingNames.size() < TextureStats::kNamesKept) stats_.missingNames.push_back(source.name);
        return false;
    }
    cached.pending.reset();
    // The renderer's copy is complete: the decoded one may go.
    if (releasesPixels_) source.release();
    return true;
}

SdlDrawer::LayerTargets& SdlDrawer::targetsFor(size_t depth) {
    // One set of targets per nesting depth, created lazily at the current target size, so an inner
    // masked layer (depth + 1) never overwrites the targets its outer layer is still drawing into.
    // The streaming texture exists only for CPU composition.
    while (targets_.size() <= depth) {
        LayerTargets t;
        t.content = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
        t.mask = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
        if (!gpuCompose_)
            t.stream = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, targetW_, targetH_);
        targets_.push_back(t);
    }
    return targets_[depth];
}

void SdlDrawer::applyClip() { SDL_RenderSetClipRect(renderer_, &clip_); }

void SdlDrawer::draw(const sk::DrawList& list, const SDL_Rect& viewport) {
    stats_ = {};
    // Collection runs every 120th draw, or at once when the texture bytes are over budget.
    if (++frames_ % 120 == 0 || textureBytes_ > textureBudget_) collectTextures();
    // Images not in memory are decoded on workers side by side while this frame waits; those
    // the frame draws stay in memory until they are up.
    inUse_.beginFrame();
    forEachTexturedItem(list, list.items, [this](const sk::DrawItem& item) {
        inUse_.mark(item.texture);
        // Only images without a cached texture are prefetched; marking each drawn image keeps its
        // decoded pixels for this frame.
        if (!textures_.count(item.texture->id)) item.texture->prefetch();
    });
    uploadLeft_ = uploadBudget_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // With a render target set, its size rather than the window's decides the layer target size; a
    // change releases the targets, and targetsFor recreates them.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    if (w != targetW_ || h != targetH_) {
        releaseTargets();
        targetW_ = w;
        targetH_ = h;
    }
    // A view size of zero or less falls back to scale 1. A view 800 wide on a 1600-pixel viewport
    // gives sx = 2.
    double sx = list.viewSize.width > 0 ? viewport.w / list.viewSize.width : 1;
    double sy = list.viewSize.height > 0 ? viewport.h / list.viewSize.height : 1;
    sk::Transform viewToPixels{sx, 0, 0, sy, double(viewport.x), double(viewport.y)};
    toPixels_ = viewToPixels * list.sceneToView;

    clip_ = viewport;
    applyClip();
    SDL_Color bg = toSdl(list.background);
    // Blend mode NONE and alpha 255 make the background replace whatever the viewport held.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &viewport);
    drawItems(list, list.items, 0, false);
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawer::drawItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, size_t depth, bool forceAlpha) {
    for (const sk::DrawItem& item : items) {
        if (item.layer >= 0) {
            // The triangles queued before a layer are drawn first, so the layer stays above them
            // in item order.
            flush();
            drawLayer(list, list.layers[size_t(item.layer)], depth);
        } else {
            queue(list, item, forceAlpha);
        }
    }
}

void SdlDrawer::queue(const sk::DrawList& list, const sk::DrawItem& item, bool forceAlpha) {
    if (item.vertexCount == 0) return;
    SDL_Texture* texture = nullptr;
    if (item.texture) {
        texture = textureFor(item.texture, textureDeadline(textureWait_, stats_));
        if (!texture) return;
    }
    // Mask lists pass forceAlpha so their coverage lands in the mask target with ordinary alpha
    // blending, whatever their own blend mode.
    sk::BlendMode blend = forceAlpha ? sk::BlendMode::Alpha : item.blend;
    if (!batch_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    // Zero, as on non-software renderers or untextured items, makes queueTriangle's product zero,
    // so nothing is split.
    batchTextureSize_ = 0;
    if (texture && software_) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        batchTextureSize_ = std::max(w, h);
    }
    auto toVertex = [&](uint32_t i) {
        const sk::DrawVertex& v = list.vertices[i];
        sk::Point p = toPixels_.apply({v.x, v.y});
        return SDL_Vertex{{float(p.x), float(p.y)}, toSdl(v.color), {v.u, v.v}};
    };
    uint32_t end = item.firstVertex + item.vertexCount;
    // Vertices are read as a plain triangle list; a trailing one or two that do not make a
    // triangle are ignored.
    for (uint32_t i = item.firstVertex; i + 2 < end; i += 3) queueTriangle(toVertex(i), toVertex(i + 1), toVertex(i + 2));
}

void SdlDrawer::queueTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    // cross is twice the triangle's pixel area. A 2048-texel texture and cross 20000 give product
    // 163,840,000, about 2.44 x 2^26; n = ceil(sqrt(2.44)) = 2 yields four triangles of a quarter
    // the area each, about 0.61 x 2^26.
    double cross = std::abs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                            double(b.position.y - a.position.y) * (c.position.x - a.position.x));
    double product = 4.0 * cross * batchTextureSize_;
    if (product <= kMaxTexelArea) {
        batch_.insert(batch_.end(), {a, b, c});
        return;
    }
    // An n x n grid of similar triangles: edges split evenly, so the two halves of a quad
    // split their shared edge at the same points.
    int n = int(std::ceil(std::sqrt(product / kMaxTexelArea)));
    auto at = [&](int i, int j) { return lerp(a, b, c, float(i) / float(n), float(j) / float(n)); };
    // Row j holds n - j upward triangles and n - j - 1 downward ones, n x n in all; for n = 2 that
    // is three up and one down.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i + j < n; ++i) {
            batch_.insert(batch_.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + j + 1 < n) batch_.insert(batch_.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

void SdlDrawer::flush() {
    if (batch_.empty()) return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // Screen has no SDL counterpart here and is drawn additively.
    switch (batchBlend_) {
        case sk::BlendMode::Alpha: mode = SDL_BLENDMODE_BLEND; break;
        case sk::BlendMode::Add: mode = SDL_BLENDMODE_ADD; break;
        case sk::BlendMode::Multiply: mode = SDL_BLENDMODE_MUL; break;
        case sk::BlendMode::Screen: mode = SDL_BLENDMODE_ADD; break;
        case sk::BlendMode::Replace: mode = SDL_BLENDMODE_NONE; break;
    }
    // Textured batches take the mode from the texture, untextured ones from the renderer's draw
    // blend mode.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), int(batch_.size()), nullptr, 0);
    batch_.clear();
}

void SdlDrawer::drawLayer(const sk::DrawList& list, const sk::CropLayer& layer, size_t depth) {
    // An unmasked layer draws its content in place at the same depth, with no targets.
    if (!layer.masked) {
        drawItems(list, layer.content, depth, false);
        flush();
        return;
    }
    SDL_Rect saved = clip_;
    if (layer.clipRect) {
        // The clip rectangle's pixel bounds are rounded and intersected with the current clip,
        // then the old clip is restored whether or not anything was drawn.
        sk::Rect px = toPixels_.applyToRect(*layer.clipRect);
        int x0 = int(std::lround(px.minX())), y0 = int(std::lround(px.minY()));
        int x1 = int(std::lround(px.maxX())), y1 = int(std::lround(px.maxY()));
        clip_ = intersect(clip_, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
        if (clip_.w > 0 && clip_.h > 0) {
            applyClip();
            drawItems(list, layer.content, depth, false);
            flush();
        }
        clip_ = saved;
        applyClip();
        return;
    }
    if (clip_.w <= 0 || clip_.h <= 0 || layer.content.empty() || layer.mask.empty()) return;

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    LayerTargets& targets = targetsFor(depth);
    // Without both targets the whole layer is left out.
    if (!targets.content || !targets.mask) return;
    // Each target is cleared to transparent black with replacing blend, and the layer clip is
    // applied again on the newly set target.
    auto clearTarget = [&](SDL_Texture* target) {
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
        applyClip();
    };
    // Content, then coverage, each on a transparent target (colour ends up premultiplied).
    clearTarget(targets.content);
    drawItems(list, layer.content, depth + 1, false);
    flush();
    clearTarget(targets.mask);
    drawItems(list, layer.mask, depth + 1, true);
    flush();

    if (gpuCompose_) {
        // On the content target the mask's alpha scales every channel, including alpha; the
        // result, already premultiplied, is then blended over the previous target.
        SDL_SetRenderTarget(renderer_, targets.content);
        applyClip();
        SDL_SetTextureBlendMode(targets.mask, multiplyByAlpha_);
        SDL_RenderCopy(renderer_, targets.mask, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, previous);
        applyClip();
        SDL_SetTextureBlendMode(targets.content, premultipliedOver_);
        SDL_RenderCopy(renderer_, targets.content, nullptr, nullptr);
    } else {
        composeOnCpu(targets, previous);
    }
}

void SdlDrawer::composeOnCpu(LayerTargets& targets, SDL_Texture* previous) {
    // Only the clip area is read back and composed.
    const SDL_Rect& area = clip_;
    size_t pitch = size_t(area.w) * 4;
    std::vector<Uint8> content(pitch * size_t(area.h)), mask(pitch * size_t(area.h));
    SDL_SetRenderTarget(renderer_, targets.content);
    SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, content.data(), int(pitch));
    SDL_SetRenderTarget(renderer_, targets.mask);
    SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, mask.data(), int(pitch));
    // Premultiplied content times coverage, back to straight alpha.
    for (size_t i = 0; i < content.size(); i += 4) {
        unsigned a = content[i + 3], m = mask[i + 3];
        // Coverage scales alpha with rounding: a = 200 and m = 128 give (25600 + 127) / 255 = 100.
        // The mask's colour channels are not used.
        unsigned out = (a * m + 127) / 255;
        if (out == 0) {
            content[i] = content[i + 1] = content[i + 2] = content[i + 3] = 0;
            continue;
        }
        // Dividing by the content alpha undoes the premultiplication, rounded: colour 100 at a =
        // 200 gives (25500 + 100) / 200 = 128.
        for (int c = 0; c < 3; ++c) content[i + size_t(c)] = Uint8(std::min(255u, (content[i + size_t(c)] * 255u + a / 2) / a));
        content[i + 3] = Uint8(out);
    }
    SDL_SetRenderTarget(renderer_, previous);
    applyClip();
    // Without a streaming texture the target is still restored but the layer is not drawn.
    if (!targets.stream) return;
    SDL_UpdateTexture(targets.stream, &area, content.data(), int(pitch));
    // The straight-alpha pixels go back to the same area of the previous target with ordinary
    // blending.
    SDL_SetTextureBlendMode(targets.stream, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, targets.stream, &area, &area);
}

} // namespace backend::software
