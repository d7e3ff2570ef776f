#include "Scene/ZMInputRouter.h"

#include "Platform/SpriteKit/View.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMPopupNode.h"
#include "Scene/ZMSceneKeys.h"

void ZMInputRouter::install() { input::InputMap::shared().responder = &ZMInputRouter::handle; }

bool ZMInputRouter::handle(input::Command command) {
    // The scene chosen last, once it is the one shown (keys do nothing while scenes switch).
    auto controller = GameViewController::shared();
    if (!controller || !controller->curScene) return false;
    sk::Scene& chosen = controller->curScene->asScene();
    sk::View* view = chosen.view();
    auto scene = view ? view->scene() : nullptr;
    if (!scene || scene.get() != &chosen) return false;
    if (command == input::Command::Back && ZMSceneKeys::handleBack()) return true;
    if (auto popup = ZMPopupNode::topmostShowing(*scene)) {
        popup->handleCommand(command);
        return true;
    }
    if (auto home = std::dynamic_pointer_cast<ZMHomeScene>(scene)) return home->handleMenuCommand(command);
    auto game = std::dynamic_pointer_cast<ZMGameScene>(scene);
    switch (command) {
        case input::Command::Press: {
            const sk::Point middle(view->size().width / 2, view->size().height / 2);
            view->touchDown(middle);
            view->touchUp(middle);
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
