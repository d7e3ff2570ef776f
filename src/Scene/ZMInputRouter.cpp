/*
 * Sends each input-map command to one taker, in order: the game scene's level chooser while it
 * shows, the topmost popup, the home menu, then a default tap or pause. handle first checks that
 * the controller's chosen scene is the one its view shows, so commands during a scene switch are
 * dropped. It offers Back to ZMSceneKeys before routing.
 */
#include "Scene/ZMInputRouter.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/Application.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMLevelNode.h"
#include "Scene/ZMPopupNode.h"
#include "Scene/ZMSceneKeys.h"

namespace {

// Whether a command may act on a popup's buttons: Space never; every other command (Enter,
// Escape and the keys that move the focus) once the popup has finished showing.
bool reachesButtons(input::Command command, const ZMPopupNode& popup) {
    return command != input::Command::Throw && popup.hasFinishedShowing();
}

} // namespace

void ZMInputRouter::install() {
    // The responder is a plain function, so no router object has to live.
    input::InputMap::shared().responder = &ZMInputRouter::handle;
    // A function-local static: the observer registers once even if install runs again, and its
    // token is kept for the program's life.
    static const auto focusLost = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationWillResignActiveNotification, nullptr, [](const fnd::Notification&) { ZMSceneKeys::handleFocusLost(); });
}

bool ZMInputRouter::handle(input::Command command) {
    // The scene chosen last, once it is the one shown (keys do nothing while scenes switch).
    auto controller = GameViewController::shared();
    if (!controller || !controller->curScene) return false;
    sk::Scene& chosen = controller->curScene->asScene();
    sk::View* view = chosen.view();
    auto scene = view ? view->scene() : nullptr;
    // A chosen scene not yet in a view, or a view still showing the old scene, drops the command.
    if (!scene || scene.get() != &chosen) return false;
    if (command == input::Command::Back && ZMSceneKeys::handleBack()) return true;
    return route(command, *scene, *view);
}

bool ZMInputRouter::route(input::Command command, sk::Scene& scene, sk::View& view) {
    auto* game = dynamic_cast<ZMGameScene*>(&scene);
    // game is null on other scenes, so the level chooser is only looked for on the game scene.
    if (auto levels = game ? sk::nodeCast<ZMLevelNode>(game->levelNode) : nullptr; levels && levels->isShowing()) {
        levels->handleCommand(command);
        return true;
    }
    if (auto popup = ZMPopupNode::topmostShowing(scene)) {
        // True even when the popup is not ready or the command is Space, so a showing popup takes
        // every command before the scene under it.
        if (reachesButtons(command, *popup)) popup->handleCommand(command);
        return true;
    }
    if (auto home = dynamic_cast<ZMHomeScene*>(&scene)) return home->handleMenuCommand(command);
    switch (command) {
        case input::Command::Press:
        case input::Command::Throw: {
            // A tap is a touch down and up at the centre of the view.
            const sk::Point middle(view.size().width / 2, view.size().height / 2);
            view.touchDown(middle);
            view.touchUp(middle);
            return true;
        }
        case input::Command::Back:
        case input::Command::Pause:
            if (!game) return false;
            game->showPauseOnTap();
            return true;
        default: return false;
    }
}
