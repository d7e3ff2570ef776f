#pragma once
#include <SDL.h>

#include <cstdint>

#include "Platform/UIKit/Overlay.h"

struct ImGuiIO;
struct ImDrawData;

namespace backend::imgui {

// The window's input for ImGui, from the window back-end; screenshots have none.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Hands the events queued since the last frame to io (positions in output pixels).
    virtual void apply(ImGuiIO& io) = 0;
    // Nothing is drawn this frame: the queued events are dropped.
    virtual void discard() = 0;
};

// Takes the overlay's triangles in place of a renderer, for a drawer that draws them itself
// with what lies under them: ImGui's draw data of the frame, in output pixels, and the font
// atlas (command texture id kFontTextureId, ImGuiRenderer.h). The texture id of any other
// command is the fnd::Image a painter drew, which lives until the frame has been drawn.
class MeshSink {
public:
    struct Font {
        const uint8_t* rgba = nullptr;
        int width = 0, height = 0;
        float whiteU = 0, whiteV = 0;  // a texel of opaque white, which shapes without an image sample
        int generation = 0;            // changes with the atlas's pixels
    };
    virtual ~MeshSink() = default;
    virtual void take(const ImDrawData& data, const Font& font) = 0;
};

// What the overlay draws into: a renderer after the draw list has been drawn (the window's
// graphics card), or a mesh sink that draws the overlay with the list (the CPU drawer, in a
// window or a screenshot).
struct Frame {
    SDL_Renderer* renderer = nullptr;
    int outputWidth = 0, outputHeight = 0;  // pixels of the whole output
    SDL_Rect viewport{};                    // the view's pixels inside it (letterboxed in a window)
    double pixelsPerPoint = 1;              // view points to output pixels
    InputSource* input = nullptr;           // the window's; null for screenshots
    MeshSink* mesh = nullptr;               // takes the triangles in place of `renderer` when set
    bool screenshot() const { return input == nullptr; }
};

// The application's views drawn over the game with Dear ImGui by the registered painters
// (Painter.h), one ImGui context for the window and one for screenshots, so that a screenshot
// neither takes the window's input nor disturbs its state. One per process, shared by the
// back-ends.
class Overlay : public ui::Overlay {
public:
    static Overlay& shared();

    // Draws the key window's views, if any draw, leaving the renderer's target, clip, viewport
    // and scale as they were (or hands their triangles to the frame's mesh sink); then queues
    // the taps of the frame on the main queue. Returns whether it drew anything.
    bool paint(const Frame& frame);
    // Whether the key window has views for paint to draw.
    bool showsViews() const;

    sk::Size measureText(const std::string& fontName, double pointSize, const std::string& text,
                         double wrapWidth) override;
    bool handleKey(const sk::KeyEvent& event) override;

private:
    Overlay() = default;
    bool draw(const Frame& frame);
};

} // namespace backend::imgui
