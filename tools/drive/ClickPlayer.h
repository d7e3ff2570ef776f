#pragma once
#include <cstdint>
#include <string>

#include "Platform/Core/Geometry.h"

namespace sk {
class Node;
class View;
}
class ZMPopupNode;

namespace drive {

// Plays the game as a hasty player with a mouse: on the home menu it clicks PLAY; in a run it
// throws a knife every kThrowFrames frames (too fast to last: runs are lost) and pauses every
// kPauseFrames frames of play; each popup that comes up it looks at for kLookFrames frames,
// then clicks the button that goes on (no to the continue offer, try again on game over, claim
// on a gift, resume on pause, back elsewhere). A click reaches the view as a window's mouse
// button does: pressed over a view point, released there the next frame.
class ClickPlayer {
public:
    static constexpr int64_t kThrowFrames = 12;
    static constexpr int64_t kPauseFrames = 1200;
    static constexpr int64_t kLookFrames = 90;

    struct Result {
        int64_t clicks = 0, throws = 0, pauses = 0, popups = 0, runsLost = 0;
    };

    // Before each frame of `view` is stepped: what the player does in it (at most one press or
    // release).
    void beforeFrame(sk::View& view);
    const Result& result() const { return result_; }

private:
    // Presses over `scenePoint` of the shown scene; released next frame.
    void press(sk::View& view, sk::Point scenePoint);
    // Presses the middle of the named node under `root`, if it shows; whether it did.
    bool pressNode(sk::View& view, const sk::Node& root, const std::string& name);
    void onPopup(sk::View& view, const ZMPopupNode& popup);

    Result result_;
    int64_t frame_ = 0;
    bool pressed_ = false;  // the button is down over `pressedAt_` (view points): released next frame
    sk::Point pressedAt_;
    const ZMPopupNode* popup_ = nullptr;  // compared only: the popup being looked at
    int64_t popupSince_ = 0;              // frame it came up (or was last clicked)
    int64_t lastThrow_ = 0, playedFrames_ = 0, lastHomeClick_ = -kLookFrames;
};

} // namespace drive
