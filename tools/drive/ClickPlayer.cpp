#include "ClickPlayer.h"

#include <cmath>
#include <map>

#include "NodeDump.h"
#include "GameItem/ZMGameNode.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMPopupNode.h"

namespace drive {
namespace {

// Where a throw is clicked: open play field.
constexpr sk::Point kFieldPoint{0, -120};

// The button that goes on from each popup of the run and the home menu.
const std::string& buttonFor(const std::string& popup) {
    static const std::map<std::string, std::string> buttons = {
        {"ContinueNode", "noBtn"},         {"GameoverNode", "restartBtn"}, {"ReceiveGiftNode", "claimBtn"},
        {"FailedChallengeNode", "restartBtn"}, {"NextChallengeNode", "nextBtn"},
    };
    static const std::string back = "backBtn";
    auto it = buttons.find(popup);
    return it == buttons.end() ? back : it->second;
}

// The topmost popup of `scene` that shows.
std::shared_ptr<ZMPopupNode> shownPopup(const sk::Node& scene) {
    std::shared_ptr<ZMPopupNode> top;
    for (const auto& child : scene.children())
        if (auto popup = std::dynamic_pointer_cast<ZMPopupNode>(child); popup && popup->isShowing())
            if (!top || popup->zPosition >= top->zPosition) top = popup;
    return top;
}

} // namespace

void ClickPlayer::press(sk::View& view, sk::Point scenePoint) {
    pressedAt_ = view.convertPointFromScene(scenePoint);
    view.touchDown(pressedAt_);
    pressed_ = true;
    ++result_.clicks;
}

bool ClickPlayer::pressNode(sk::View& view, const sk::Node& root, const std::string& name) {
    auto node = findNode(root, name);
    auto scene = view.scene();
    if (!node || !scene || node->isHiddenInTree() || node->effectiveAlpha() <= 0) return false;
    const auto centre = centreInScene(*node, *scene);
    if (!centre) return false;
    press(view, *centre);
    return true;
}

void ClickPlayer::onPopup(sk::View& view, const ZMPopupNode& popup) {
    if (&popup != popup_) {
        popup_ = &popup;
        popupSince_ = frame_;
        ++result_.popups;
        if (popup.name == "GameoverNode" || popup.name == "FailedChallengeNode") ++result_.runsLost;
    }
    if (frame_ - popupSince_ < kLookFrames || !popup.hasFinishedShowing()) return;
    popupSince_ = frame_;  // looked at again before the next click
    pressNode(view, popup, buttonFor(popup.name));
}

void ClickPlayer::beforeFrame(sk::View& view) {
    ++frame_;
    if (pressed_) {
        view.touchUp(pressedAt_);
        pressed_ = false;
        return;
    }
    auto scene = view.scene();
    if (!scene || view.isTransitioning()) return;
    if (auto popup = shownPopup(*scene)) {
        onPopup(view, *popup);
        return;
    }
    popup_ = nullptr;
    if (auto home = ZMHomeScene::current(); home && home.get() == scene.get()) {
        if (frame_ - lastHomeClick_ >= kLookFrames) {
            lastHomeClick_ = frame_;
            pressNode(view, *home, "playBtn");
        }
        return;
    }
    auto game = ZMGameScene::current();
    if (!game || game.get() != scene.get() || !game->gameNode || game->gameNode->isGameOver) return;
    ++playedFrames_;
    if (playedFrames_ % kPauseFrames == 0) {
        if (pressNode(view, *game, "pauseBtn")) ++result_.pauses;
    } else if (frame_ - lastThrow_ >= kThrowFrames) {
        lastThrow_ = frame_;
        press(view, kFieldPoint);
        ++result_.throws;
    }
}

} // namespace drive
