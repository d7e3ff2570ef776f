#pragma once
#include <SDL.h>

#include "Platform/UIKit/Overlay.h"

struct ImGuiIO;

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

// What the overlay draws into: a renderer after the draw list has been drawn, either the
// window's (each frame) or a software renderer's (a screenshot).
struct Frame {
    SDL_Renderer* renderer = nullptr;
    int outputWidth = 0, outputHeight = 0;  // pixels of the whole output
    SDL_Rect viewport{};                    // the view's pixels inside it (letterboxed in a window)
    double pixelsPerPoint = 1;              // view points to output pixels
    InputSource* input = nullptr;           // the window's; null for screenshots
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
    // and scale as they were; then queues the taps of the frame on the main queue. Returns
    // whether it drew anything.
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
