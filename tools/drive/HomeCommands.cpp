// The home scene and the keys the scenes answer:
//   home    presents the home scene as the game does (through the shown scene's flash) and waits
//           until it shows; prints its chestnut count and which of its popups are open.
#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "GameItem/ZMUserData.h"
#include "Platform/SpriteKit/Scene.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMYesNoTable.h"

namespace drive {
namespace {

bool homeShown(Host& host) {
    auto home = ZMHomeScene::current();
    return home && host.view().scene().get() == home.get() && !host.view().isTransitioning();
}

Registration home("home", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto controller = GameViewController::shared();
    if (!controller) throw CommandError("the application has no view controller");
    if (!homeShown(host)) {
        if (!ZMHomeScene::current()) {
            if (controller->curScene && host.view().scene().get() != &controller->curScene->asScene())
                controller->curScene.reset();
            controller->presentScene(false);
        }
        for (int frame = 0; frame < 120 && !homeShown(host); ++frame) host.view().step();
    }
    auto scene = ZMHomeScene::current();
    if (!scene || !homeShown(host)) throw CommandError("the home scene could not be shown");
    fnd::Dictionary fields;
    fields["egg"] = fnd::Value(int64_t(ZMUserData::shared().egg()));
    fields["settings"] = fnd::Value(scene->settingNode && scene->settingNode->isShowing());
    fields["resume"] = fnd::Value(scene->yesNoPopup && scene->yesNoPopup->isShowing());
    printEvent("home", std::move(fields));
});

} // namespace
} // namespace drive
