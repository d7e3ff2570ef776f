/*
 * Implements the base controller's lifecycle and scene helpers. When its view loads, the
 * controller becomes the current one, held weakly in a file-level slot. It also subscribes to the
 * background and interstitial-failure notifications, which show and hide the tagged waiting label.
 * Appearing unmutes every sound through the shared player, and disappearing mutes it.
 * presentSizedScene and screenshotWithoutAds are static and work on whatever view or current
 * controller they find.
 */
#include "SMSDK/SMViewController.h"

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Services/Device.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/SpriteView.h"
#include "SMSDK/Display.h"

namespace {
// Weak, so the slot never keeps a controller alive; currentViewController answers null once that
// controller is destroyed.
std::weak_ptr<SMViewController>& currentSlot() {
    static std::weak_ptr<SMViewController> current;
    return current;
}

void setAllSoundMuted(bool muted) {
    // Does nothing when there is no shared player.
    if (auto* player = audio::SoundPlayer::shared()) player->setAllMuted(muted);
}
} // namespace

SMViewController::SMViewController() = default;

SMViewController::~SMViewController() = default;

std::shared_ptr<SMViewController> SMViewController::currentViewController() { return currentSlot().lock(); }

void SMViewController::loadView() {
    ui::Application* app = ui::Application::shared();
    // Takes the application's sprite view only while no other controller owns it; a second
    // controller gets the base class's default view instead.
    if (app && app->spriteView() && !app->spriteView()->viewController()) setView(app->spriteView());
    else ui::ViewController::loadView();
}

void SMViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // shared_from_this needs the controller to be owned by a shared_ptr by the time its view
    // loads.
    auto self = std::static_pointer_cast<SMViewController>(shared_from_this());
    currentSlot() = self;
    std::weak_ptr<SMViewController> weak = self;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The observers go with the controller.
    center.addObserver(ui::kApplicationDidEnterBackgroundNotification, nullptr, weak, [weak](const fnd::Notification&) {
        if (auto c = weak.lock()) c->showLoadingView();
    });
    center.addObserver(kNotificationInterstitialDidFailToPresent, nullptr, weak, [weak](const fnd::Notification&) {
        if (auto c = weak.lock()) c->hideLoadingView();
    });
}

void SMViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    setAllSoundMuted(false);
}

void SMViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    setAllSoundMuted(true);
}

void SMViewController::showLoadingView() {
    ui::ViewPtr root = view();
    if (ui::View* super = root->superview()) {
        std::string kind = super->className();
        if (kind == "UIView" || kind == "SKView") return;  // an embedded controller shows none
    }
    // Removing an earlier label first keeps repeated background notifications from stacking
    // overlays, so hideLoadingView clears it with one removal.
    if (ui::ViewPtr old = root->viewWithTag(loadingViewTag)) old->removeFromSuperview();
    auto label = ui::Label::create(root->bounds());
    label->backgroundColor = sk::Color::black().withAlpha(0.8f);
    label->tag = loadingViewTag;
    label->textColor = sk::Color::white();
    label->textAlignment = ui::TextAlignment::Center;
    label->text = "Please wait...";
    root->addSubview(label);
}

void SMViewController::hideLoadingView() {
    if (ui::ViewPtr overlay = view()->viewWithTag(loadingViewTag)) overlay->removeFromSuperview();
}

void SMViewController::presentSizedScene(const sk::ScenePtr& scene, sk::View& view, std::optional<double> fadeDuration) {
    if (!scene) return;
    scene->scaleMode = sk::SceneScaleMode::AspectFill;
    const DisplayType type = Display::displayType();
    // Example: a 1334 x 750 scene on an iphoneX type becomes 1248 x 768; a square scene counts as
    // portrait and becomes 768 x 1024, or 768 x 1248 on the two tall types.
    const double longSide = type == DisplayType::iphoneX || type == DisplayType::iphoneXSMax ? 1248 : 1024;
    const double shortSide = 768;
    if (scene->size.width > scene->size.height) scene->size = {longSide, shortSide};
    else scene->size = {shortSide, longSide};
    if (fadeDuration) view.presentScene(scene, *fadeDuration);
    else view.presentScene(scene);
}

std::optional<fnd::Image> SMViewController::screenshotWithoutAds() {
    auto current = currentViewController();
    if (!current) return std::nullopt;
    // When the current controller's view is not a sprite view, the application's sprite view is
    // captured instead.
    auto* spriteView = dynamic_cast<ui::SpriteView*>(current->view().get());
    if (!spriteView) {
        ui::Application* app = ui::Application::shared();
        spriteView = app ? app->spriteView().get() : nullptr;
    }
    if (!spriteView) return std::nullopt;
    fnd::Image image = spriteView->skView().screenshot(svc::Device::current().scale);
    // An empty capture counts as no screenshot.
    if (image.empty()) return std::nullopt;
    return image;
}
