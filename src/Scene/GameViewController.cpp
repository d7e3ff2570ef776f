/*
 * Implements the game's main controller. When its view loads, it stores itself in a file-level
 * shared slot that the static menu entry points use. It also starts the Game Center hub, loads a
 * reward video, installs input routing, sets up the shared scroll view and presents the home
 * scene. A scene switch loads a file, checks the scene's class, then flashes out the old scene and
 * presents the new one sized by the base class, warming the other file's textures. The sharing,
 * leaderboard and page helpers read remote configuration and check availability or connectivity
 * before presenting system sheets or opening addresses.
 */
#include "Scene/GameViewController.h"

#include <utility>

#include "Libs/GCHub.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/URL.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/SpriteView.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/ZMShareDefaults.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMInputRouter.h"
#include "Scene/ZMSceneClasses.h"

namespace {
// A strong pointer, unlike the base class's weak current slot, so the shared controller lives as
// long as the slot holds it.
std::shared_ptr<GameViewController>& sharedSlot() {
    static std::shared_ptr<GameViewController> controller;
    return controller;
}
} // namespace

std::shared_ptr<GameViewController> GameViewController::shared() { return sharedSlot(); }

void GameViewController::openRatingFromMenu() {
    auto controller = shared();
    if (!controller) return;
    controller->showRatingView();
    // Cleared after showing, so Later from the menu runs no block left behind by the play prompt.
    controller->completedRatingBlock = nullptr;
}

void GameViewController::openLeaderboardFromMenu() {
    if (auto controller = shared()) controller->showLeaderboard();
}

void GameViewController::goHomeFromMenu() {
    if (auto controller = shared()) controller->presentScene(false);
}

void GameViewController::setShared(std::shared_ptr<GameViewController> controller) {
    sharedSlot() = std::move(controller);
}

std::vector<svc::InterfaceOrientation> GameViewController::supportedInterfaceOrientations() const {
    using O = svc::InterfaceOrientation;
    // Phones leave out upside-down portrait.
    if (svc::Device::current().isPhone()) return {O::Portrait, O::LandscapeLeft, O::LandscapeRight};
    return {O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight};
}

sk::View* GameViewController::spriteKitView() {
    // viewIfLoaded does not force the view to load; the answer is null before loading or when the
    // view is not a sprite view.
    auto* view = dynamic_cast<ui::SpriteView*>(viewIfLoaded().get());
    return view ? &view->skView() : nullptr;
}

void GameViewController::viewDidLoad() {
    SMViewController::viewDidLoad();
    // Set after the base viewDidLoad, so the current slot and the shared slot both point at this
    // controller.
    setShared(std::static_pointer_cast<GameViewController>(shared_from_this()));
    // Game Center screens are presented from here; the first call signs the player in.
    GCHub::sharedInstance(shared_from_this());
    if (auto* client = QPAppClient::shared()) client->loadRewardVideo();
    ZMInputRouter::install();
    sk::View* skView = spriteKitView();
    // Without a sprite view, no scroll view is made and no scene is presented.
    if (!skView) return;
    scrollView = std::make_shared<SMScrollView>(true, 0, -15, 576, 480);
    if (auto shared = SMScrollView::sharedScrollView()) {
        shared->showsVerticalScrollIndicator = false;
        shared->showsHorizontalScrollIndicator = false;
        // Hidden until a screen that scrolls shows it: over the play field it would take the taps.
        shared->hidden = true;
        // Taken off any earlier parent first, so the shared scroll view sits on this view only
        // once.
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
    // A file that loads as the wrong class, or not at all, leaves the current scene as it is.
    if (!rightClass) return;
    if (!presentLoadedScene(scene)) return;
    // The player opens the other scene from this one: its images are decoded meanwhile.
    sk::Texture::warmSceneFileAhead(game ? homeSceneFile : gameSceneFile);
}

bool GameViewController::presentLoadedScene(const sk::ScenePtr& scene) {
    sk::View* skView = spriteKitView();
    auto next = std::dynamic_pointer_cast<ZMPScene>(scene);
    if (!skView || !next) return false;
    // curScene switches at once, even though the new scene appears only after the flash.
    auto old = std::exchange(curScene, next);
    if (!old) {
        // The first scene has no predecessor to flash, so it is presented directly with the
        // firstSceneFade duration.
        SMViewController::presentSizedScene(scene, *skView, firstSceneFade);
        return true;
    }
    std::weak_ptr<ZMPScene> weakOld = old;
    std::weak_ptr<GameViewController> weakSelf = std::static_pointer_cast<GameViewController>(shared_from_this());
    old->flashTransition([weakOld, weakSelf, scene] {
        // The old scene's prepareToLeave and the new presentation run only when the flash ends; if
        // the controller is gone by then, nothing is presented.
        if (auto leaving = weakOld.lock()) leaving->prepareToLeave();
        auto self = weakSelf.lock();
        sk::View* view = self ? self->spriteKitView() : nullptr;
        if (view) SMViewController::presentSizedScene(scene, *view);
    });
    return true;
}

// MARK: - Sharing

namespace {

// A remote-configuration text; nullopt when the value is none or not a text.
std::optional<std::string> remoteText(const std::string& key) {
    const fnd::Value value = svc::RemoteConfig::shared().valueForKey(key);
    if (const std::string* text = value.asString()) return *text;
    return std::nullopt;
}

bool playerSignedIn() { return gk::LocalPlayer::localPlayer()->isAuthenticated(); }

} // namespace

void GameViewController::shareToFacebook(std::function<void()> completion) { post(true, std::move(completion)); }

void GameViewController::shareToTwitter(std::function<void()> completion) { post(false, std::move(completion)); }

void GameViewController::post(bool facebook, std::function<void()> completion) {
    // A non-empty remote hashtag replaces the stored one for this share and every later one.
    if (auto tag = remoteText("ZM_HashTag"); tag && !tag->empty()) shareHashTag() = *tag;
    const auto service = facebook ? ui::ComposeServiceType::Facebook : ui::ComposeServiceType::Twitter;
    // An unavailable service gives no sheet, and the function returns before attaching a link.
    auto sheet = ui::ComposeViewController::isAvailableForServiceType(service) ? ui::ComposeViewController::make(service)
                                                                               : nullptr;
    if (sheet) sheet->setInitialText(shareHashTag());
    std::string link = facebook ? defaultShareFBPath() : defaultShareTTPath();
    // For Facebook an empty remote path keeps the default link; for Twitter any remote text, even
    // an empty one, replaces it.
    if (auto remote = remoteText(facebook ? "ZM_ShareFBPath" : "ZM_ShareTTPath"); remote && (!facebook || !remote->empty()))
        link = *remote;
    if (!sheet) return;
    sheet->addURL(link);  // an invalid address attaches nothing
    sheet->completionHandler = [completion = std::move(completion)](ui::ComposeResult result) {
        // completion runs only when the post is done, not when it is cancelled.
        if (result == ui::ComposeResult::Done && completion) completion();
    };
    presentViewController(sheet, true);
}

void GameViewController::shareImage(const std::optional<fnd::Image>& image) {
    // Nothing is shared for a missing or empty image.
    if (!image || image->empty()) return;
    auto sheet = std::make_shared<ui::ActivityViewController>(*image);
    sheet->excludedActivityTypes = {ui::kActivityTypeAirDrop, ui::kActivityTypePostToFacebook};
    sheet->popoverPresentationController.sourceView = view();
    presentViewController(sheet, true);
}

// MARK: - Leaderboard and pages

void GameViewController::showLeaderboard(const std::optional<std::string>& identifier) {
    if (GCHub::isConnectedToNetwork()) {
        // Connected but not signed in: the Game Center address is opened and the leaderboard is
        // still requested.
        if (!playerSignedIn()) svc::URLOpener::openURL("gamecenter:");
        GCHub::showLeaderboard(identifier);
        return;
    }
    // Offline: the connecting status shows, and one second later an action on the current scene
    // replaces it with the error; without a scene only the connecting status appears.
    ui::StatusOverlay::showStatus("Connecting....");
    sk::View* skView = spriteKitView();
    auto scene = skView ? skView->scene() : nullptr;
    if (!scene) return;
    std::weak_ptr<GameViewController> weak = std::static_pointer_cast<GameViewController>(shared_from_this());
    scene->runAction(sk::Action::wait(1.0), [weak] {
        if (auto self = weak.lock()) self->showNoInternetConnection();
    });
}

void GameViewController::showNoInternetConnection() { ui::StatusOverlay::showError("No internet connection"); }

void GameViewController::openFacebookPage(const std::string& webAddress, const std::string& pageId,
                                          std::function<void(bool)> completion) {
    // The page id is percent-encoded into the app address, while the web address is used as given.
    openPage("fb://profile/" + svc::URL::percentEncode(pageId), webAddress, std::move(completion));
}

void GameViewController::openInstagramPage(const std::string& webAddress, const std::string& userName,
                                           std::function<void(bool)> completion) {
    openPage("instagram://user?username=" + svc::URL::percentEncode(userName), webAddress, std::move(completion));
}

void GameViewController::openPage(const std::string& appAddress, const std::string& webAddress,
                                  std::function<void(bool)> completion) {
    // Both addresses must be valid even though only one is opened; otherwise nothing opens and
    // completion never runs.
    if (!svc::URL::isValid(appAddress) || !svc::URL::isValid(webAddress)) return;
    // The app address is chosen whenever something can open it, else the web address.
    const std::string& address = svc::URLOpener::canOpenURL(appAddress) ? appAddress : webAddress;
    svc::URLOpener::openURL(address, [completion = std::move(completion)](bool opened) {
        // completion receives whether the address opened.
        if (completion) completion(opened);
    });
}

void GameViewController::webViewDidStartLoad() { fnd::consoleLog("Strat to load"); }

void GameViewController::webViewDidFinishLoad() { fnd::consoleLog("finish to load"); }

void GameViewController::webViewDidFailLoad(const std::string& error) { fnd::consoleLog(error); }
