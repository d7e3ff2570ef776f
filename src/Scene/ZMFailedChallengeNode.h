#pragma once

#include "Scene/ZMPopupNode.h"

// The challenge-failed popup.
class ZMFailedChallengeNode : public ZMPopupNode {
public:
    void show();
    // Hides the popup and starts the challenge again from its first stage.
    void performRestart();
    // The chestnut gift offered for a rewarded video, armed by the game scene; 0 until then.
    int videoGift = 0;
    void armVideoGift(int count) { videoGift = count; }
    std::string className() const override { return "ZMFailedChallengeNode"; }

protected:
    void setup() override;
};
