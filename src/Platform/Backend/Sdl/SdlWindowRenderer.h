#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Platform/Backend/Sdl/ImGuiInput.h"
#include "Platform/Backend/Sdl/WindowDrawer.h"
#include "Platform/Backend/Software/CpuDrawer.h"
#include "Platform/Backend/Software/OverlayMesh.h"
#include "Platform/Backend/Software/SdlDrawer.h"
#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"
#include "Platform/SpriteKit/Renderer.h"

namespace backend::sdl {

// Shows draw lists in a window: the view's logical screen scaled to fit the window and
// letterboxed in black, the overlay on top with the window's input. With the Gpu drawer the
// list and the overlay go through `renderer` (accelerated); with the Cpu drawer `renderer` must
// be SDL's software renderer of the window: the list and the overlay are drawn on the CPU
// straight into the window's surface. Screenshots use the software rasteriser.
class SdlWindowRenderer : public sk::Renderer {
public:
    SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, WindowDrawer drawer);
    ~SdlWindowRenderer() override;

    void render(const sk::DrawList& list) override;
    fnd::Image rasterize(const sk::DrawList& list, int width, int height) override;
    void willPresent(const sk::Scene& scene) override;

    WindowDrawer drawer() const { return gpu_ ? WindowDrawer::Gpu : WindowDrawer::Cpu; }
    // The view's rectangle in output pixels for a view of `viewSize` points.
    SDL_Rect viewport(sk::Size viewSize) const;
    // Where the window's events for the overlay go.
    ImGuiInput& overlayInput() { return overlayInput_; }
    // The window's contents were lost (uncovered): the next frame shows everything again.
    void windowExposed();

    // The last frame: its time from clearing to presenting and what its images cost. Frames
    // that miss an image are held, drawn but not shown, for a quarter of a second of wall clock
    // at most, from the first one held; the first frame after that waits for the images it
    // draws as long as they take. So the window keeps showing the last frame it showed, and a
    // scene or popup that appears shows complete, never with an image left out (the images a
    // frame draws stay in memory). Only what changed since the last frame is drawn and shown
    // (the Cpu drawer: the scene and the overlay's panels alike), or the whole frame when
    // anything did (the Gpu drawer): a frame like the last one draws nothing (`drew` false).
    struct FrameStats {
        double seconds = 0;
        software::TextureStats textures;
        bool held = false;
        bool drew = true;
        int64_t drawnPixels = 0;  // output pixels drawn
    };
    const FrameStats& lastFrame() const { return lastFrame_; }
    // The clock the hold is measured by (the steady clock unless a test sets its own).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Bytes of images the renderer holds (renderer textures; none with the Cpu drawer).
    size_t textureBytes() const { return gpu_ ? gpu_->textureBytes() : 0; }

private:
    void drawOnCpu(const sk::DrawList& list, const SDL_Rect& view, const software::CpuDrawer::PixelItems* over);
    void keepShownImages(const sk::DrawList& list);
    void sceneStarted(bool frameComplete);
    // Whether the next draws wait for images without bound (the hold is over) or a few ms.
    void waitForImages(bool withoutBound);
    // The window's pixels a scene point covers, for copies chosen to be decoded ahead; the view
    // of `viewSize` points is `viewPixelsWide` pixels wide in the window.
    void notePixelsPerPoint(const sk::Transform& sceneToView, sk::Size viewSize, int viewPixelsWide);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<software::SdlDrawer> gpu_;  // one of the two, by the drawer
    std::unique_ptr<software::CpuDrawer> cpu_;
    SDL_Surface* scratch_ = nullptr;  // Cpu drawer: the frame in RGBA when the window's pixels are not 32-bit
    software::SdlSoftwareRasterizer rasterizer_;
    ImGuiInput overlayInput_;
    FrameStats lastFrame_;
    // The images of the presented scene's hidden nodes (their drawn copies), warmed once a
    // frame shows everything, then kept while the scene is presented.
    std::vector<std::weak_ptr<const sk::TextureSource>> toWarm_;
    sk::TextureSource::Kept keptAhead_;
    // Window pixels per scene point (0 until known); shared with the copy chooser, which any
    // thread may call.
    std::shared_ptr<std::atomic<double>> pixelsPerPoint_ = std::make_shared<std::atomic<double>>(0.0);
    const sk::Scene* presented_ = nullptr;  // compared only: the frames that draw it start it
    uint64_t presentedAt_ = 0;  // TextureSource::useClock() when the scene was presented
    int framesSincePresent_ = 0;  // -1 once the scene has started (see sceneStarted)
    // When the first of the frames held in a row was drawn; none while frames show.
    std::optional<std::chrono::steady_clock::time_point> heldSince_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    // Cpu drawer: the window's pixels drawn since they were last shown (held frames add up).
    std::vector<SDL_Rect> changed_;
    bool showAll_ = true;       // the next frame shows the whole window
    bool drawAll_ = true;       // the next frame is drawn whole
    bool overlayShown_ = false; // the overlay drew over the last frame shown (Cpu drawer: over this one)
    int64_t drawnPixels_ = 0;   // this frame's
    software::OverlayMesh overlayMesh_;  // Cpu drawer: the overlay's triangles of this frame
    int framesSinceTrim_ = 0;
    // When images not used since were last released, and the use clock then.
    std::optional<std::pair<std::chrono::steady_clock::time_point, uint64_t>> unusedSince_;
    uint64_t shownHash_ = 0;    // Gpu drawer: the list drawn last, and whether it was complete
    bool shownComplete_ = false;
    // The images of the shown scene's nodes that the frame does not draw; the list's sources.
    sk::TextureSource::FrameUse shownUse_;
    std::unordered_set<const sk::TextureSource*> drawnSources_;
};

// The letterboxed rectangle of a `content`-sized screen scaled to fit `outerW` x `outerH`.
SDL_Rect fitRect(sk::Size content, int outerW, int outerH);

} // namespace backend::sdl
