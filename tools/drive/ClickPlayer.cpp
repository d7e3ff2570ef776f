/*
 * Drives the click-through player: each frame, before stepping, it first tallies what the view
 * shows, then releases last frame's press, presses Return on its period and, every kClickFrames
 * frames, presses the mouse at one of two scene spots.
 */
#include "ClickPlayer.h"

#include <memory>

#include "Platform/Services/RewardedVideo.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMPopupNode.h"

namespace drive {
namespace {

// The topmost popup of `scene` that shows.
std::shared_ptr<ZMPopupNode> shownPopup(const sk::Node& scene) {
    std::shared_ptr<ZMPopupNode> top;
    for (const auto& child : scene.children())
        if (auto popup = std::dynamic_pointer_cast<ZMPopupNode>(child); popup && popup->isShowing())
            if (!top || popup->zPosition >= top->zPosition) top = popup;
    return top;
}

} // namespace

void ClickPlayer::count(sk::View& view) {
    auto scene = view.scene();
    auto popup = scene ? shownPopup(*scene) : nullptr;
    // A popup is counted once, on the first frame its address differs from last frame's.
    if (popup && popup.get() != popup_) {
        ++result_.popups;
        if (popup->name == "GameoverNode" || popup->name == "FailedChallengeNode") ++result_.runsLost;
    }
    popup_ = popup.get();
    const bool video = svc::RewardedVideo::shared().panel() != nullptr;
    if (video && !videoShown_) ++result_.videos;
    videoShown_ = video;
}

void ClickPlayer::beforeFrame(sk::View& view) {
    ++frame_;
    count(view);
    if (pressed_) {
        view.touchUp(pressedAt_);
        if (onMouse) onMouse(pressedAt_, false);
        pressed_ = false;
    }
    // Return falls on frames 12, 132, 252…, half a click period off, so it never shares a frame
    // with a click (frames 24, 48…).
    if (frame_ % kReturnFrames == kClickFrames / 2 && pressKey) {
        pressKey("enter");
        ++result_.returns;
    }
    if (frame_ % kClickFrames != 0 || !view.scene()) return;
    // Even click counts go to the middle, odd ones to kButtonSpot.
    const sk::Point spot = result_.clicks % 2 == 0 ? sk::Point{0, 0} : kButtonSpot;
    pressedAt_ = view.convertPointFromScene(spot);
    view.touchDown(pressedAt_);
    if (onMouse) onMouse(pressedAt_, true);
    pressed_ = true;
    ++result_.clicks;
}

} // namespace drive
