#pragma once
#include <functional>
#include <memory>

#include "GameItem/ZMPEgg.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Scene/ZMGiftType.h"
#include "Scene/ZMPopupNode.h"

class ZMKnifeShopNode;
class ZMSettingNode;

// The end of a lost classic run ("GameoverNode" in the game scene file): the run's level and
// score beside the best ones, the chestnut count, a chestnut gift for a rewarded video, and the
// ways on: home, restart from level 1, replay the level, rate, leaderboard, share a screenshot,
// knife shop and settings.
class ZMGameoverNode : public ZMPopupNode, public ZMPEgg {
public:
    static constexpr const char* showSound = "OutOfLine.mp3";
    static constexpr const char* backEvent = "Gameover_Back";
    static constexpr const char* restartEvent = "Gameover_Restart";
    static constexpr const char* rewardEvent = "Gameover_Reward";

    ~ZMGameoverNode() override;

    sk::NodePtr levelLabel, scoreLabel, bestScoreLabel;  // plain or bitmap-font labels
    sk::LabelNodePtr bestLevelLabel;
    sk::LabelNodePtr eggLb;  // shadowed
    sk::NodePtr eggIcon;
    ZMButtonPtr rewardBtn;
    sk::NodePtr giftNode;  // the reward button's "Gift": one icon per gift kind
    ZMGiftType rewardGift = ZMGiftType::egg;
    sk::NodePtr rewardGiftLabel;  // "+N"
    int rewardGiftCount = 0;      // 30 to 80 in steps of 5, drawn at set-up and when a video comes
    // The game scene's knife shop ("KnifeShop", prepared at set-up) and settings ("Setting").
    std::shared_ptr<ZMKnifeShopNode> knifeShopNode;
    std::shared_ptr<ZMSettingNode> settingNode;
    // A show is between its start and its flash block: a second show then does nothing.
    bool showInProgress = false;

    // Refreshed, then in through the flash with "OutOfLine.mp3"; `completion` runs in the
    // flash block.
    void show(std::function<void()> completion = {});
    // Refreshed and taken out at once: parked, effects removed, hidden.
    void dismiss();
    // A new gift drawn when a video became available, the reward button disabled when none
    // is; the knife shop is told either way.
    void setRewardVideoAvailable(bool available);
    void updateEggLabel(int count) override;
    void updateGiftIcon();
    void updateGiftLabel();

    // The buttons.
    void back();
    void restart();
    void performRestart();
    void replay();
    void watchRewardVideo();
    void share();
    void openKnifeShop();
    void openSettings();

    std::string className() const override { return "ZMGameoverNode"; }

protected:
    void setup() override;
    // The texts, the cup beside the best score and the reward button by video availability.
    void updateContent() override;

private:
    void drawRewardGift();
};
