#pragma once
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Backend/Software/TextureStats.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/DrawList.h"

namespace backend::software {

// Draws a draw list straight into 32-bit pixels (bytes R, G, B, A) on the CPU: the pixels of
// screenshots. Triangles sample the nearest texel and blend as SDL's software renderer does
// (straight alpha, 8-bit maths); axis-aligned quads are drawn as scaled blits and solid ones
// as fills. Crop layers with a rectangle mask clip; other masks compose through scratch
// pixels kept between draws.
class CpuDrawer {
public:
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int stride = 0;  // pixels from one row to the next
    };
    struct Box {  // pixels x0 <= x < x1, y0 <= y < y1
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    struct Vertex {  // output pixels; texel coordinates in the unit square; colour 0...255
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    struct Texels {  // RGBA bytes, rows top to bottom
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
    };

    // Triangles in output pixels drawn over the list, as the application's views are: each
    // item's vertices three to a triangle, blended with straight alpha, its texels sampled (none:
    // the vertices' colours alone) inside its clip box. Items with the same `texture` sample the
    // same texels; the vertices, texels and clip of an item tell whether it changed.
    struct PixelItem {
        uint32_t firstVertex = 0, vertexCount = 0;
        Texels texels;
        uint64_t texture = 0;  // 0: no texels
        Box clip;
    };
    struct PixelItems {
        std::vector<Vertex> vertices;
        std::vector<PixelItem> items;
        void clear() { vertices.clear(), items.clear(); }
    };

    // The view maps onto `viewport` (pixels inside the target), which is filled with the
    // background first; nothing is drawn outside it, `over` included.
    void draw(const sk::DrawList& list, const Target& target, const Box& viewport, const PixelItems* over = nullptr);
    // The same into pixels that hold the last frame drawn by drawChanged (a window's), drawing
    // only where it differs: where items came, went, changed or missed an image last time,
    // unless that lies under an opaque rectangle kept from the last frame (a popup's backdrop,
    // a full-screen panel); what lies wholly under an opaque rectangle drawn later is not drawn.
    // Returns the boxes of pixels drawn, at most a few, in the viewport; none when nothing
    // changed. Everything is drawn when the target, viewport or mapping changed, or after
    // forgetFrame.
    const std::vector<Box>& drawChanged(const sk::DrawList& list, const Target& target, const Box& viewport,
                                        const PixelItems* over = nullptr);
    // The pixels no longer hold the last frame (something else drew over them): the next
    // drawChanged draws everything. The images a frame of drawChanged samples, whether it draws
    // them or not, are never released by the image budget (TextureSource::FrameUse).
    void forgetFrame() { shown_.clear(), shownKey_ = 0; }
    // Whether the last drawChanged drew the whole viewport.
    bool drewAll() const { return drewAll_; }

    // How long one draw may wait for images that workers are decoding; what is not ready by
    // then is left out of that draw (drawn once it is). Infinite by default (screenshots),
    // when an image nobody is decoding is decoded on the drawing thread.
    void setTextureWait(double seconds) { textureWait_ = seconds; }
    // What the last draw spent on images.
    const TextureStats& textureStats() const { return stats_; }
    // Whether an image shrunk to half its size or less is sampled from a halved copy (see
    // TextureSource::halved) instead of skipping texels; the copy is made on a worker once the
    // image is in memory, the image itself drawn meanwhile. Off by default (screenshots).
    void setSmoothMinification(bool smooth) { smooth_ = smooth; }
    // The copy of `source` that smooth minification samples where the image is shrunk by
    // `shrink` texels a pixel (the image itself below 2); what to decode ahead of a draw.
    static std::shared_ptr<const sk::TextureSource> copyFor(const std::shared_ptr<const sk::TextureSource>& source,
                                                            double shrink);

private:
    struct Scratch {
        std::vector<uint32_t> content, mask;
    };

    // The texels of `source`, waited for until `deadline` when not in memory.
    const Texels* texelsFor(const std::shared_ptr<const sk::TextureSource>& source,
                            std::chrono::steady_clock::time_point deadline);
    // The copy of `source` a triangle a, b, c (pixels) samples: with smooth minification, the
    // smallest one in memory up to the one its shrink wants, else a smaller one in memory, else
    // the one wanted; `next`, the copy to make meanwhile (the next one towards the wanted one).
    struct Sampling {
        std::shared_ptr<const sk::TextureSource> copy, next;
    };
    Sampling samplingOf(const std::shared_ptr<const sk::TextureSource>& source, const Vertex& a, const Vertex& b,
                        const Vertex& c) const;
    // The texels to draw `vertices_` with from `source`: a halved copy when shrunk enough.
    const Texels* sampledTexels(const std::shared_ptr<const sk::TextureSource>& source,
                                std::chrono::steady_clock::time_point deadline);
    Vertex pixelVertex(const sk::DrawVertex& v) const;
    // Maps the list into `viewport` of `target`.
    void begin(const sk::DrawList& list, const Target& target, const Box& viewport);
    // drawChanged: marks what every item of the list samples as in use by this frame, drawn or
    // not, and starts decoding what is not in memory.
    void useSamples(const sk::DrawList& list);
    void fillBackground(const sk::DrawList& list, const Target& target, const Box& box);
    // What drawChanged works out for the list and the items over it: each top-level item's
    // hash and pixel box.
    void describe(const sk::DrawList& list, const PixelItems* over);
    Box pixelBox(const sk::DrawList& list, const sk::DrawItem& item) const;
    // The pixels `item` covers with opaque ones, whatever lies under them: those of an
    // axis-aligned rectangle of an opaque image or colour drawn over; empty for other items.
    Box coverBox(const sk::DrawList& list, const sk::DrawItem& item) const;
    // The boxes where the list differs from shown_, merged.
    void findChanges();
    void drawItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, const Target& target,
                   size_t depth, bool forceAlpha);
    void drawItem(const sk::DrawList& list, const sk::DrawItem& item, const Target& target, bool forceAlpha);
    void drawLayer(const sk::DrawList& list, const sk::CropLayer& layer, const Target& target, size_t depth);
    void drawPixelItem(const PixelItem& item, const PixelItems& over, const Target& target);

    sk::Transform toPixels_;  // scene points to output pixels
    Box clip_;
    std::vector<Vertex> vertices_;  // one item's, in pixels
    std::vector<int> columns_;      // texel column of each pixel column of a blit
    std::vector<Scratch> scratch_;  // per nesting depth of masked layers
    // The pixels of the textures of one draw (held so that they stay valid while drawing).
    std::unordered_map<uint64_t, std::shared_ptr<const fnd::Image>> images_;
    std::unordered_map<uint64_t, Texels> texels_;
    double textureWait_ = std::numeric_limits<double>::infinity();
    TextureStats stats_;
    bool smooth_ = false;
    bool complete_ = true;  // the items drawn since it was set had all their texels

    // drawChanged: the top-level items of the frame in the pixels, and of the one being drawn.
    struct Shown {
        uint64_t hash = 0;
        Box box;
        Box cover;             // see coverBox
        bool complete = true;  // drawn with every texel wanted (not missing, not a coarser copy)
        bool solid = false;    // its cover is drawn whole in this frame (a colour, an image in memory)
    };
    Shown describePixelItem(const PixelItem& item, const PixelItems& over) const;
    // drawChanged: the items of next_ drawn in `box`, in order: from the last one whose cover
    // holds the box (none: from the background), leaving out those that lie there wholly under
    // a later solid cover.
    void drawBox(const sk::DrawList& list, const PixelItems* over, const Target& target, const Box& box);
    std::vector<Shown> shown_, next_;
    std::vector<size_t> matches_;  // findChanges: per item of next_, its twin in shown_ (or none)
    struct Cover {
        size_t next = 0, shown = 0;  // the item's place in next_ and shown_
        Box box;
    };
    std::vector<Cover> covers_;  // findChanges: the items whose cover hides what lies under them
    std::vector<uint8_t> drawnNow_;  // per item of next_: drawn in a box of this frame already
    std::vector<size_t> solidIn_;    // drawBox: the solid covers over its box
    uint64_t shownKey_ = 0;  // the target, viewport, mapping and background shown_ was drawn with
    std::vector<Box> changed_;
    std::unordered_multimap<uint64_t, size_t> shownByHash_;  // index of shown_ items by hash
    bool drewAll_ = false;
    // What the frames of drawChanged sample: the pixels of the frame in the target stay in
    // memory, so that drawing any part of it again never misses them.
    sk::TextureSource::FrameUse inUse_;
    bool marking_ = false;  // drawing a frame of drawChanged
};

} // namespace backend::software
