#pragma once
#include <memory>
#include <string>

#include "GameItem/ZMPEgg.h"
#include "Platform/Desktop/InputMap.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMScene.h"
#include "Scene/ZMPScene.h"

class ZMChallengeNode;
class ZMGiftTimeNode;
class ZMKnifeShopNode;
class ZMPopupFocus;
class ZMSettingNode;
class ZMGiftReceiveNode;
class ZMYesNoTable;

// The main menu, loaded from the scene file "ZMHomeScene": the first scene the application shows
// and the one every run returns to. It shows the logo, the chestnut count and the six menu
// buttons, owns the menu's popups, keeps the menu music going and starts the classic game,
// offering first to resume a saved one. Gifts are handed over by its gift popup
// ("ReceiveGiftNode"); the knife shop is "KnifeShop", the challenge menu "ChallengeNode", the
// free-gift box "GiftTimeNode". Entered after the challenge-failed popup's back button
// (ZMRunState::reopenChallengeMenu), it opens the challenge menu at once.
class ZMHomeScene : public SMScene, public ZMPScene, public ZMPEgg, public RewardVideoAdDelegate {
public:
    ~ZMHomeScene() override;

    // The home scene being shown: set when it moves into a view, cleared when it leaves.
    static std::shared_ptr<ZMHomeScene> current();

    bool hasInit = false;
    std::shared_ptr<SKDropShadowLabelNode> eggLb;
    sk::NodePtr eggIcon;
    std::shared_ptr<ZMGiftTimeNode> giftTimeNode;
    std::shared_ptr<ZMGiftReceiveNode> giftReceiveNode;
    std::shared_ptr<ZMKnifeShopNode> knifeShopNode;
    std::shared_ptr<ZMSettingNode> settingNode;
    std::shared_ptr<ZMYesNoTable> yesNoPopup;
    std::shared_ptr<ZMChallengeNode> challengeNode;
    // The switch to the game scene has been asked for; it is asked for once.
    bool hasChangedScene = false;

    // One-time wiring of the scene file's nodes.
    virtual void setupScene();
    // A count >= 0 into eggLb, scaled to its "limitWidth"; also the chestnut listener's call.
    void updateEggLabel(int count) override;
    // Starts the game scene, through the rating gate once enough games were played.
    virtual void startGame();
    // The play button: the classic mode; a saved game beyond level 1 is offered first.
    void playClassic();
    // The switch to the game scene, asked for once.
    void startGameAfterGate();
    // Escape: the topmost popup goes (settings, then the resume prompt, which keeps the saved
    // game); false when none is open.
    bool closeTopmostPopup();
    // Keys and a controller on the menu while no popup is open: Tab, Shift+Tab and the arrows
    // move the focus over the menu buttons and the gift box (Play first), Enter presses the
    // focused one. False for the commands the menu leaves alone (Back, Pause, paging).
    bool handleMenuCommand(input::Command command);

    void didMoveToView(sk::View& view) override;
    void willMoveFromView(sk::View& view) override;
    void prepareToLeave() override;
    // The knife shop in through the flash.
    void openKnifeShop();
    // Whether a rewarded video can be shown, passed on to the knife shop.
    void rewardVideoStatusDidChangedWithVideoAvailableNow(bool available) override;
    void showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                         std::function<void()> completion, std::function<void()> savedWithPayment = {}) override;
    sk::Scene& asScene() override { return *this; }
    std::string className() const override { return "ZMHomeScene"; }

private:
    void setupButtons();
    void openChallengeMenu();
    void openSettings();
    // Leaving steps 1 to 6: the shared services and the current reference.
    void releaseSceneReferences();

    std::unique_ptr<ZMPopupFocus> menuFocus_;
};
