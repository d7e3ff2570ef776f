#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Image.h"

namespace sk {

class Node;
class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// Pixels shared by a texture and its sub-textures. Renderers upload them and key their copies
// by `id`; the pixels never change after creation. Pixels made in code stay in memory; those of
// an on-demand source (a bundle image, a filter of another source) are made when first needed
// and released again, least recently used first, while all such pixels together exceed the
// memory budget; pixels a renderer's frames draw (see FrameUse) are never released for it, and
// pixels kept ahead of need (see Kept) only once no others are left to release.
// Every member is safe to call from any thread.
class TextureSource : public std::enable_shared_from_this<TextureSource> {
    struct Private {};

public:
    using Decoder = std::function<std::optional<fnd::Image>()>;

    static std::shared_ptr<const TextureSource> make(fnd::Image image, std::string name);
    // `decode` must give a `width` x `height` image each time (or nothing when it fails: the
    // source then draws nothing). It runs on the thread that first needs the pixels, or a worker.
    static std::shared_ptr<const TextureSource> onDemand(int width, int height, std::string name, Decoder decode);
    // `base`'s pixels changed by `filter` in place, made on demand, named `base`'s name and
    // `suffix`. Its halved copy is the same filter of `base`'s halved copy, made from that
    // copy alone: `filter` must change each pixel by itself, linearly in its colour (as a grey
    // look does), so that halving and filtering give the same in either order.
    using Filter = std::function<void(fnd::Image&)>;
    static std::shared_ptr<const TextureSource> filtered(std::shared_ptr<const TextureSource> base, std::string suffix,
                                                         Filter filter);

    const uint64_t id;
    const std::string name;
    const int width;   // pixels
    const int height;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixels, made now (or awaited, when a worker is making them) if they are not in
    // memory; null when the source is empty or its pixels cannot be made.
    std::shared_ptr<const fnd::Image> pixels() const;
    // The same, but never makes them on this thread: a worker does (started now when none
    // is on its way) while this waits until `deadline` at most, returning null if not done.
    std::shared_ptr<const fnd::Image> pixelsBy(std::chrono::steady_clock::time_point deadline) const;
    // Starts making the pixels on a worker when they are not in memory; returns at once.
    void prefetch() const;
    // The same for pixels that may be wanted later: the worker makes them only if that keeps
    // the pixels used since `since` (a useClock() reading) within the memory budget, so warming
    // never releases pixels in use; otherwise they stay unmade until asked for.
    void warm(uint64_t since) const;
    // The count of uses of on-demand pixels so far (asking for them, prefetching them).
    static uint64_t useClock();
    // The same image at half the width and height (rounded down, at least 1), each pixel the
    // alpha-weighted mean of the 2 x 2 it covers: what a drawer samples when it shrinks the
    // image to half or less. Made on demand from these pixels, kept with this source; when
    // they are not in memory, they are made for it alone and neither kept nor counted.
    std::shared_ptr<const TextureSource> halved() const;
    bool isResident() const;
    // Whether making the pixels failed: the source draws nothing, and is never made again.
    bool failed() const;
    // Whether every pixel is fully opaque; false until the pixels have been made once.
    bool isOpaque() const;
    // Drops on-demand pixels now (a renderer that keeps its own copy calls this once it has
    // it); they are made again when next needed. Pixels made in code stay.
    void release() const;

    // Bytes that on-demand pixels may hold before unused ones are released (default
    // kDefaultMemoryBudget).
    static void setMemoryBudget(size_t bytes);
    // What the largest screen keeps in use, with a quarter to spare: the gift popup over the
    // knife shop over the home menu, on the tablet in a window that draws its images at full
    // size, uses 87 MiB of images (a frame keeps every image of its list, covered or not, and
    // those of shown nodes that draw nothing yet). Images kept ahead for a scene's popups fill
    // what the images in use leave.
    static constexpr size_t kDefaultMemoryBudget = size_t(112) << 20;
    static size_t memoryBudget();
    // Bytes of on-demand pixels in memory now.
    static size_t residentBytes();
    // Releases every on-demand source's pixels (pixels handed out stay valid while held).
    static void releaseAll();
    // Releases the on-demand pixels not used since `since` (a useClock() reading) that no frame
    // draws and nothing keeps: what the screens shown lately no longer use (a boss's picture
    // after its level). Returns the bytes released.
    static size_t releaseUnusedSince(uint64_t since);

    // The sources one renderer's frames draw. While a source counts, the memory budget never
    // releases its pixels (made or yet to be made): the budget governs the other sources only,
    // and the pixels in use may exceed it (the console says so once a budget). A
    // source counts from the frame that marks it to the end of the frame after the last one
    // that marks it. Used on one thread (the renderer's).
    class FrameUse {
    public:
        FrameUse() = default;
        FrameUse(const FrameUse&) = delete;
        FrameUse& operator=(const FrameUse&) = delete;
        ~FrameUse();
        // Starts a frame: the sources the last frame did not mark stop counting.
        void beginFrame();
        // `source` is drawn by this frame (or would be, were its pixels made).
        void mark(const std::shared_ptr<const TextureSource>& source);
        size_t count() const { return marked_.size(); }

    private:
        struct Marked {
            std::shared_ptr<const TextureSource> source;
            uint64_t frame = 0;
        };
        std::unordered_map<uint64_t, Marked> marked_;  // by source id
        uint64_t frame_ = 0;
    };

    // The sources a renderer keeps ahead of need (the images of a shown scene's popups, decoded
    // before they are asked for), most needed first. The memory budget releases their pixels
    // only when no other pixels that no frame draws are left to release, the last kept first.
    // Used on one thread (the renderer's).
    class Kept {
    public:
        Kept() = default;
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        ~Kept() { clear(); }
        void keep(const std::shared_ptr<const TextureSource>& source);
        void clear();
        size_t count() const { return kept_.size(); }

    private:
        std::unordered_map<uint64_t, std::shared_ptr<const TextureSource>> kept_;  // by source id
    };

    TextureSource(Private, uint64_t id, std::string name, int width, int height);
    ~TextureSource();
    struct State;  // the pixels and their decoding; the implementation's own

private:
    std::shared_ptr<State> state_;
};

// An image in points. Bundle images are drawn at twice their point size (points = pixels / 2).
// A texture may show a part of its source: textureRect() is a unit rectangle, origin bottom-left.
class Texture {
public:
    // "<root>/Textures/<name>.png" through the bundle, cached by name. A missing image prints one
    // console line and gives an empty texture (size 0, no pixels) that draws nothing.
    static TexturePtr named(const std::string& name);
    // A PNG file's pixels, decoded when first drawn (only its header is read here), named
    // `name`; `scale` pixels per point. Null when the file is not a PNG the decoder takes.
    static TexturePtr fromPngFile(const std::string& path, const std::string& name, double scale);
    // Pixels made in code or downloaded; `scale` pixels per point.
    static TexturePtr fromImage(fnd::Image image, double scale = 1.0);
    // The part `unitRect` (origin bottom-left, in the unit space of `texture`) of a texture.
    static TexturePtr withRect(const Rect& unitRect, const TexturePtr& texture);
    // Drops cached named textures (sprites keep theirs).
    static void purgeCache();
    // The textures drawn in the tree under `root`: `shown` those of nodes that show (neither
    // they nor an ancestor hidden or fully transparent), `hidden` the others (popups waiting to
    // appear); a texture for each image source once, shown first, in tree order.
    struct TreeImages {
        std::vector<TexturePtr> shown, hidden;
    };
    static TreeImages imagesInTree(const Node& root);
    // Calls `visit` with the texture of each node under `root` that shows and has an image
    // source, in tree order (as often as nodes draw from it): cheaper than imagesInTree, for
    // every frame.
    static void forEachShownImage(const Node& root, const std::function<void(const TexturePtr&)>& visit);
    // Which copy of its image a renderer that draws pixels samples for a texture drawn at its
    // own size (`texelsPerPoint` of the image a point): a halved one where the window shrinks
    // images to half or less. Decoding ahead readies that copy. The renderer sets how it is
    // chosen (null: the image itself, the default); it may be asked from any thread.
    using CopyChooser = std::function<std::shared_ptr<const TextureSource>(const std::shared_ptr<const TextureSource>&,
                                                                           double texelsPerPoint)>;
    static void setDrawnCopy(CopyChooser choose);
    // This texture's copy as chosen (null when the texture is empty).
    std::shared_ptr<const TextureSource> drawnCopy() const;
    // Whether scene files start decoding their backdrop (the sprites right under the scene that
    // show) while the rest of the file is read, ahead of the first frame. Off by default (no
    // pixels drawn headless); a renderer that draws pixels turns it on.
    static void setPrefetchesOnLoad(bool prefetch);
    static bool prefetchesOnLoad();
    // Ahead of need, where a renderer draws pixels (prefetchesOnLoad): starts decoding on
    // workers (their drawn copies) every image drawn in the tree under `root`, hidden nodes
    // included (a popup or banner about to appear), or the named bundle image (a backdrop about
    // to change). Returns at once; does nothing headless.
    static void prefetchTree(const Node& root);
    static void prefetchNamed(const std::string& name);
    // Ahead of the next scene, where a renderer draws pixels: asks that the images that show
    // when the scene file `sceneName` (see sceneFilePath) is loaded, those of sprites neither
    // hidden nor transparent nor under such a node, be warmed (TextureSource::warm, their
    // drawn copies) once the scene presented next, or now if it has not shown a complete frame
    // yet, has shown one. The scene the player most likely opens from it then shows complete
    // in its first frame. A later request replaces one not yet started. Returns at once;
    // headless, the request is only kept, for a renderer that draws pixels set later.
    static void warmSceneFileAhead(const std::string& sceneName);
    // For a renderer that draws pixels (prefetchesOnLoad), whose newly presented scene has just
    // shown a complete frame: starts the warming asked for above, on a worker (`since` as for
    // TextureSource::warm). Does nothing headless.
    static void startWarmingAhead(uint64_t since);

    Texture(std::shared_ptr<const TextureSource> source, Rect unitRect, double scale, std::string name);

    const std::string& name() const { return name_; }
    Size size() const;          // points
    Rect textureRect() const { return rect_; }
    double scale() const { return scale_; }
    bool isEmpty() const { return !source_ || source_->empty(); }
    const std::shared_ptr<const TextureSource>& source() const { return source_; }

    // The same texture in luminance grey (0.299, 0.587, 0.114), alpha kept; its pixels are
    // made when first drawn.
    TexturePtr grayScaled() const;

private:
    std::shared_ptr<const TextureSource> source_;
    Rect rect_;
    double scale_;
    std::string name_;
    mutable std::shared_ptr<Texture> gray_;
};

} // namespace sk
