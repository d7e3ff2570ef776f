/*
 * Runs the home menu's life. didMoveToView records the scene as current and registers it as
 * chestnut listener and rewarded-video delegate. It then wires the scene file's nodes once through
 * setupScene and starts the menu music. Button closures and popup callbacks hold the scene weakly.
 * playClassic may pass through the resume prompt and startGame through the rating gate;
 * startGameAfterGate then asks the controller for the game scene only once. prepareToLeave pays an
 * unclaimed gift, releases the shared services and the current slot, and tears down the shop and
 * settings. willMoveFromView releases only while this scene is still current.
 */
#include "Scene/ZMHomeScene.h"

#include <functional>

#include "Extension/ParticleSystem.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/View.h"
#include "SMSDK/SKNodeLayout.h"
#include "Scene/GameViewController.h"
#include "Platform/Services/Analytics.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMPopupFocus.h"
#include "Scene/ZMPopupNode.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMGiftTimeNode.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMYesNoTable.h"
#include "Scene/ZMScene.h"
#include "Scene/ZMUserDataLayout.h"

namespace {
// A function-local static weak pointer: created on first use, it never keeps the scene alive, so
// current() gives null once the scene is destroyed.
std::weak_ptr<ZMHomeScene>& currentSlot() {
    static std::weak_ptr<ZMHomeScene> scene;
    return scene;
}
} // namespace

ZMHomeScene::~ZMHomeScene() { fnd::consoleLog("Deinit Home scene"); }

bool ZMHomeScene::handleMenuCommand(input::Command command) {
    switch (command) {
        case input::Command::Press:
        case input::Command::Next:
        case input::Command::Previous:
        case input::Command::Down:
        case input::Command::Up:
        case input::Command::Right:
        case input::Command::Left:
            // Without a focus, the movement and press commands go unhandled.
            if (!menuFocus_) return false;
            menuFocus_->handle(command);
            return true;
        case input::Command::Throw:  // Space only throws
        case input::Command::Back:
        case input::Command::Pause:
        case input::Command::PageNext:
        case input::Command::PagePrevious:
        case input::Command::PageDown:
        case input::Command::PageUp: return false;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

std::shared_ptr<ZMHomeScene> ZMHomeScene::current() { return currentSlot().lock(); }

void ZMHomeScene::didMoveToView(sk::View& view) {
    SMScene::didMoveToView(view);
    // shared_from_this requires that the scene is already owned by a shared_ptr.
    auto self = std::static_pointer_cast<ZMHomeScene>(shared_from_this());
    currentSlot() = self;
    // The aliasing shared_ptr constructor shares the scene's ownership while pointing at its
    // ZMPEgg base; the same pattern is used for the video delegate.
    ZMUserData::shared().eggDelegate.addEggListener(std::shared_ptr<ZMPEgg>(self, this));
    if (auto* client = QPAppClient::shared()) client->rewardVideoAdDelegate = std::shared_ptr<RewardVideoAdDelegate>(self, this);
    view.multipleTouchEnabled = false;
    ZMScene::isGameSceneShowing = false;
    ZMScene::installMusicFades();
    // The label nodes are wired before the listeners are told the chestnut count, so
    // updateEggLabel has an eggLb to fill.
    setupScene();
    tellEggListeners();
    if (auto* client = QPAppClient::shared()) {
        client->loadRewardVideo();
        client->resetDailyCountersIfNeeded();
        // The knife shop exists only after setupScene, and is told the current video state here.
        if (knifeShopNode) knifeShopNode->setRewardVideoAvailable(client->isRewardVideoAvailable());
    }
    // Music starts only when none is playing, so coming back from a run does not restart it; its
    // mute follows the music setting.
    if (auto* player = audio::SoundPlayer::shared(); player && !player->isBackgroundMusicPlaying()) {
        player->setBackgroundMusicMuted(!ZMUserSetting::shared().musicOn());
        player->playBackgroundMusic(ZMGameSound::menuMusicName, ZMGameSound::menuMusicVolume, 0.0f, true);
    }
    if (ZMUserSetting::shared().playFirstTime())
        if (auto tile = newGameNode.lock()) tile->hidden = true;
    ZMGameSound::playMenuMusic();
}

void ZMHomeScene::willMoveFromView(sk::View& view) {
    // A scene replaced without the switch (tools, tests) lets go of the services.
    if (current().get() == this) releaseSceneReferences();
    SMScene::willMoveFromView(view);
}

void ZMHomeScene::setupScene() {
    // A second entry into a view does not wire the nodes again or add a second logo emitter.
    if (hasInit) return;
    hasInit = true;
    // A missing "bg" or "Logo", a non-string "particle" value, or a failed emitter each skips the
    // logo effect.
    if (auto bg = childNodeWithName("bg"))
        if (auto logo = bg->childNodeWithName("Logo"))
            if (const std::string* particle = logo->userValue("particle").asString())
                if (auto emitter = ParticleSystem::makeEmitter(*particle, logo->position.x, logo->position.y, 4, 0))
                    bg->addChild(emitter);
    if (auto label = sk::nodeCast<sk::LabelNode>(childNodeWithName("eggLb"))) {
        label->text = "";
        // The plain label is replaced by a drop-shadow label with a black shadow offset by (1,
        // -1).
        eggLb = SKDropShadowLabelNode::initWithLabel(label, sk::Color::black(), {1, -1});
        alignToScreen(*eggLb, HorizontalAnchorType::right, VerticalAnchorType::center);
    }
    eggIcon = childNodeWithName("eggIcon");
    if (eggIcon) alignToScreen(*eggIcon, HorizontalAnchorType::right, VerticalAnchorType::center);
    if (auto board = childNodeWithName("eggBoard"))
        alignToScreen(*board, HorizontalAnchorType::right, VerticalAnchorType::center);
    setupButtons();
    // This runs after setupButtons, so menuFocus_ exists and the gift button is added after the
    // menu buttons.
    if ((giftTimeNode = sk::nodeCast<ZMGiftTimeNode>(childNodeWithName("GiftTimeNode")))) {
        // Aligned to the left edge only when the node's horizontal anchor is set.
        if (ZMUserDataLayout::anchorHori(*giftTimeNode))
            alignToScreen(*giftTimeNode, HorizontalAnchorType::left, VerticalAnchorType::center);
        giftTimeNode->setup();
        if (menuFocus_) menuFocus_->addButton(giftTimeNode->giftBtn);
    }
    if ((giftReceiveNode = sk::nodeCast<ZMGiftReceiveNode>(childNodeWithName("ReceiveGiftNode"))))
        giftReceiveNode->prepare();
    if ((knifeShopNode = sk::nodeCast<ZMKnifeShopNode>(childNodeWithName("KnifeShop")))) knifeShopNode->prepare();
    if ((settingNode = sk::nodeCast<ZMSettingNode>(childNodeWithName("Setting")))) settingNode->refresh();
    if ((yesNoPopup = sk::nodeCast<ZMYesNoTable>(childNodeWithName("YesNoNode")))) yesNoPopup->refresh();
    if ((challengeNode = sk::nodeCast<ZMChallengeNode>(childNodeWithName("ChallengeNode")))) {
        auto& run = ZMRunState::shared();
        // The flag is used once: cleared after the immediate show, so the next entry only
        // refreshes the challenge menu.
        if (run.reopenChallengeMenu) {
            challengeNode->showImmediately();
            run.reopenChallengeMenu = false;
        } else {
            challengeNode->refresh();
        }
    }
}

void ZMHomeScene::setupButtons() {
    // Created before the "HomeButtons" check, so handleMenuCommand has a focus even when the
    // buttons are missing.
    menuFocus_ = std::make_unique<ZMPopupFocus>(*this);
    // The menu takes the focus only while no popup covers it.
    menuFocus_->filter = [this](const SMButton&) { return !ZMPopupNode::topmostShowing(*this); };
    auto buttons = childNodeWithName("HomeButtons");
    if (!buttons) return;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // Captures buttons and menuFocus_ by reference; it is used only inside this method.
    auto wire = [&](const char* name, std::function<void()> action) {
        if (auto button = sk::nodeCast<ZMButton>(buttons->childNodeWithName(name))) {
            button->setupButton(std::nullopt, std::move(action));
            menuFocus_->addButton(button);
        }
    };
    // Turns a member function into a closure that holds the scene weakly, so a tap after the scene
    // is gone does nothing.
    auto calling = [weak](void (ZMHomeScene::*method)()) {
        return [weak, method] {
            if (auto self = std::dynamic_pointer_cast<ZMHomeScene>(weak.lock())) (self.get()->*method)();
        };
    };
    wire("playBtn", calling(&ZMHomeScene::playClassic));
    // The knife shop opens once it has its class.
    wire("playChallengeBtn", calling(&ZMHomeScene::openChallengeMenu));
    // The rating and leaderboard buttons call the controller's static functions directly, with no
    // scene captured.
    wire("rateBtn", &GameViewController::openRatingFromMenu);
    wire("leaderboardBtn", &GameViewController::openLeaderboardFromMenu);
    wire("selectKnifeBtn", calling(&ZMHomeScene::openKnifeShop));
    wire("settingBtn", calling(&ZMHomeScene::openSettings));
}

void ZMHomeScene::openChallengeMenu() {
    if (challengeNode) challengeNode->show();
}

void ZMHomeScene::openKnifeShop() {
    if (knifeShopNode) knifeShopNode->show();
}

void ZMHomeScene::rewardVideoStatusDidChangedWithVideoAvailableNow(bool available) {
    if (knifeShopNode) knifeShopNode->setRewardVideoAvailable(available);
}


void ZMHomeScene::openSettings() {
    if (settingNode) settingNode->show();
}

void ZMHomeScene::playClassic() {
    // Cleared before either path, so the resume prompt and the direct start both begin classic
    // mode.
    ZMRunState::shared().isChallengeMode = false;
    const auto& data = ZMUserData::shared();
    // The prompt appears only when a saved score exists (not -1) and the saved level is above 1; a
    // save at level 1 starts at once.
    if (yesNoPopup && data.curScore() != -1 && data.curLevel() > 1) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        // The first callback resumes the saved game; the second clears it and then starts.
        yesNoPopup->show(
            data.curLevel(),
            [weak] {
                if (auto self = std::dynamic_pointer_cast<ZMHomeScene>(weak.lock())) self->startGame();
            },
            [weak] {
                auto self = std::dynamic_pointer_cast<ZMHomeScene>(weak.lock());
                if (!self) return;
                ZMUserData::shared().clearCurrentGame();
                self->startGame();
            });
        return;
    }
    startGame();
}

void ZMHomeScene::startGame() {
    // The rating gate applies from the fifth game played (count above 4); the game starts from
    // checkRatePrompt's callback.
    if (ZMUserSetting::shared().playedCount() > 4) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        QPAppClient::checkRatePrompt([weak] {
            if (auto self = std::dynamic_pointer_cast<ZMHomeScene>(weak.lock())) self->startGameAfterGate();
        });
        return;
    }
    startGameAfterGate();
}

void ZMHomeScene::startGameAfterGate() {
    // Once set, later calls (a second tap, a late prompt callback) do nothing. It is set only
    // after a controller is found, so a missing controller leaves a later try possible.
    if (hasChangedScene) return;
    auto controller = GameViewController::shared();
    if (!controller) return;
    hasChangedScene = true;
    controller->presentScene(true);
}

bool ZMHomeScene::closeTopmostPopup() {
    // Settings close first, then the resume prompt.
    if (settingNode && settingNode->isShowing()) {
        settingNode->hide();
        return true;
    }
    // The resume prompt is left alone once the switch to the game has been asked for.
    if (yesNoPopup && yesNoPopup->isShowing() && !hasChangedScene) {
        yesNoPopup->hide();
        return true;
    }
    return false;
}

void ZMHomeScene::updateEggLabel(int count) {
    // Negative counts and a missing label leave the text as it is.
    if (count < 0 || !eggLb) return;
    eggLb->setText(std::to_string(count));
    ZMUserDataLayout::fitToLimitWidth(*eggLb);
}

void ZMHomeScene::showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                                  std::function<void()> completion, std::function<void()> savedWithPayment) {
    // isEgg picks the egg kind (raw value "chestnut"); otherwise heart.
    ZMGiftReceiveNode::deliver(giftReceiveNode, isEgg ? ZMGiftType::egg : ZMGiftType::heart, count, std::move(targets),
                               showTitle, std::move(completion), std::move(savedWithPayment));
}

void ZMHomeScene::releaseSceneReferences() {
    releaseSharedServices();
    // The slot is cleared only while it still points here, so a newer home scene's entry survives.
    if (currentSlot().lock().get() == this) currentSlot().reset();
}

void ZMHomeScene::prepareToLeave() {
    // A gift announced and not yet claimed is paid before the scene goes.
    if (giftReceiveNode) giftReceiveNode->payUnclaimedGift();
    releaseSceneReferences();
    if (knifeShopNode) knifeShopNode->teardown();
    if (settingNode) settingNode->teardown();
    stripChildrenButBackground();
}
