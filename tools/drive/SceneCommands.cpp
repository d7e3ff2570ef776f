// The application's scenes:
//   scene                   prints the class of the presented scene, and of the scene the view
//                           controller names (they differ while a switch flashes)
//   present home|game       switches scenes as the game does: the old scene's flash, then the new
//                           scene; the first scene (or after a scene file) fades in
//   present SCENE           presents a scene file by name or path as it is
#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Platform/SpriteKit/Scene.h"
#include "Scene/GameViewController.h"

namespace drive {
namespace {

std::shared_ptr<GameViewController> controller() {
    auto shared = GameViewController::shared();
    if (!shared) throw CommandError("the application has no view controller");
    return shared;
}

Registration scene("scene", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    fnd::Dictionary fields;
    auto shown = host.view().scene();
    fields["class"] = shown ? fnd::Value(shown->className()) : fnd::Value();
    auto chosen = GameViewController::shared() ? GameViewController::shared()->curScene : nullptr;
    fields["current"] = chosen ? fnd::Value(chosen->asScene().className()) : fnd::Value();
    printEvent("scene", std::move(fields));
});

Registration present("present", "home | game | SCENE", [](Host& host, const Command& c) {
    c.expectCount(1);
    const std::string& what = c.text(0);
    if (what != "home" && what != "game") {
        host.presentScene(what);
        return;
    }
    auto vc = controller();
    // After a scene file took the view, the switch starts afresh.
    if (vc->curScene && host.view().scene().get() != &vc->curScene->asScene()) vc->curScene.reset();
    auto before = vc->curScene;
    vc->presentScene(what == "game");
    if (vc->curScene == before) throw CommandError("the " + what + " scene could not be loaded");
    host.view().step();
});

} // namespace
} // namespace drive
