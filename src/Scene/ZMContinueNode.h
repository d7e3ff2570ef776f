#pragma once

#include "GameItem/ZMRunScene.h"  // ZMContinueItemUse
#include "Scene/ZMPopupNode.h"

// The continue offer after a game over: one item (chestnuts or a video), the level and score.
// It waits for the player: accept or decline.
class ZMContinueNode : public ZMPopupNode {
public:
    ZMContinueItemUse item = ZMContinueItemUse::egg;

    void show(ZMContinueItemUse item);
    // Chestnuts: pays continueEggCost, continues and raises the price by 50. Video: plays a
    // rewarded video and continues when it is rewarded (the end popup when it is not).
    void accept();
    // The game-over popup in the classic mode, the challenge-failed popup in a challenge.
    void decline();
    std::string className() const override { return "ZMContinueNode"; }

protected:
    void setup() override;
    void updateContent() override;

private:
    ZMButtonPtr acceptButton_;
};
