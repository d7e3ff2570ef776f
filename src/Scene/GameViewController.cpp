#include "Scene/GameViewController.h"

#include <utility>

#include "Libs/GCHub.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/SpriteView.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMSceneClasses.h"

namespace {
std::shared_ptr<GameViewController>& sharedSlot() {
    static std::shared_ptr<GameViewController> controller;
    return controller;
}
} // namespace

std::shared_ptr<GameViewController> GameViewController::shared() { return sharedSlot(); }

void GameViewController::setShared(std::shared_ptr<GameViewController> controller) {
    sharedSlot() = std::move(controller);
}

std::vector<svc::InterfaceOrientation> GameViewController::supportedInterfaceOrientations() const {
    using O = svc::InterfaceOrientation;
    if (svc::Device::current().isPhone()) return {O::Portrait, O::LandscapeLeft, O::LandscapeRight};
    return {O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight};
}

sk::View* GameViewController::spriteKitView() {
    auto* view = dynamic_cast<ui::SpriteView*>(viewIfLoaded().get());
    return view ? &view->skView() : nullptr;
}

void GameViewController::viewDidLoad() {
    SMViewController::viewDidLoad();
    setShared(std::static_pointer_cast<GameViewController>(shared_from_this()));
    sk::View* skView = spriteKitView();
    if (!skView) return;
    scrollView = std::make_shared<SMScrollView>(true, 0, -15, 576, 480);
    if (auto shared = SMScrollView::sharedScrollView()) {
        shared->showsVerticalScrollIndicator = false;
        shared->showsHorizontalScrollIndicator = false;
        // Hidden until a screen that scrolls shows it: over the play field it would take the taps.
        shared->hidden = true;
        shared->removeFromSuperview();
        view()->addSubview(shared);
    }
    presentScene(false);
    skView->ignoresSiblingOrder = true;
    skView->showsFPS = skView->showsNodeCount = skView->showsPhysics = false;
}

void GameViewController::presentScene(bool game) {
    if (!spriteKitView()) return;
    registerSceneClasses();
    sk::ScenePtr scene = sk::loadScene(game ? gameSceneFile : homeSceneFile);
    const bool rightClass = game ? bool(std::dynamic_pointer_cast<ZMGameScene>(scene))
                                 : bool(std::dynamic_pointer_cast<ZMHomeScene>(scene));
    if (!rightClass) return;
    presentLoadedScene(scene);
}

bool GameViewController::presentLoadedScene(const sk::ScenePtr& scene) {
    sk::View* skView = spriteKitView();
    auto next = std::dynamic_pointer_cast<ZMPScene>(scene);
    if (!skView || !next) return false;
    auto old = std::exchange(curScene, next);
    if (!old) {
        SMViewController::presentSizedScene(scene, *skView, firstSceneFade);
        return true;
    }
    std::weak_ptr<ZMPScene> weakOld = old;
    std::weak_ptr<GameViewController> weakSelf = std::static_pointer_cast<GameViewController>(shared_from_this());
    old->flashTransition([weakOld, weakSelf, scene] {
        if (auto leaving = weakOld.lock()) leaving->prepareToLeave();
        auto self = weakSelf.lock();
        sk::View* view = self ? self->spriteKitView() : nullptr;
        if (view) SMViewController::presentSizedScene(scene, *view);
    });
    return true;
}

namespace {
void compose(GameViewController& controller, ui::ComposeServiceType service, std::function<void()> completion) {
    auto sheet = ui::ComposeViewController::make(service);
    sheet->completionHandler = [completion = std::move(completion)](ui::ComposeResult result) {
        if (result == ui::ComposeResult::Done && completion) completion();
    };
    controller.presentViewController(sheet, true);
}
} // namespace

void GameViewController::shareToFacebook(std::function<void()> completion) {
    compose(*this, ui::ComposeServiceType::Facebook, std::move(completion));
}

void GameViewController::shareToTwitter(std::function<void()> completion) {
    compose(*this, ui::ComposeServiceType::Twitter, std::move(completion));
}

void GameViewController::showLeaderboard(std::optional<std::string> leaderboardId) {
    GCHub::showLeaderboard(std::move(leaderboardId));
}
