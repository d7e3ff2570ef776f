#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Core/Geometry.h"

namespace sk {
class View;
}

namespace drive {

// Plays the game as a player clicking through it without looking, with a mouse and the Return
// key: a click every kClickFrames frames, by turns at the middle of the view (a throw in a run)
// and at kButtonSpot, where the home menu's PLAY, the continue offer's video (or chestnut)
// button and game over's video button lie; Return every kReturnFrames frames (it presses a
// popup's first button and closes a video once its reward is earned). So it plays runs, loses
// them, continues them by watching videos, and watches each video to its end. A click reaches
// the view as a window's mouse button does: pressed over a view point, released there the next
// frame, seen by the application's views too (through onMouse).
class ClickPlayer {
public:
    static constexpr int64_t kClickFrames = 24;    // 0.4 s
    static constexpr int64_t kReturnFrames = 120;  // 2 s
    static constexpr sk::Point kButtonSpot{0, -150};  // scene points

    struct Result {
        int64_t clicks = 0, returns = 0, popups = 0, runsLost = 0, videos = 0;
    };

    // The window's mouse button at a view point, pressed or released (the overlay's input).
    std::function<void(sk::Point viewPoint, bool down)> onMouse;
    // Presses and releases a key by the driver's name ("enter") as the window delivers it.
    std::function<void(const std::string& key)> pressKey;

    // Before each frame of `view` is stepped: what the player does in it.
    void beforeFrame(sk::View& view);
    const Result& result() const { return result_; }

private:
    void count(sk::View& view);

    Result result_;
    int64_t frame_ = 0;
    bool pressed_ = false;  // the button is down over `pressedAt_` (view points): released next frame
    sk::Point pressedAt_;
    const void* popup_ = nullptr;  // compared only: the popup shown last frame
    bool videoShown_ = false;
};

} // namespace drive
