#pragma once

#include "Scene/ZMPopupNode.h"

// The challenge-failed popup.
class ZMFailedChallengeNode : public ZMPopupNode {
public:
    void show();
    // Hides the popup and starts the challenge again from its first stage.
    void performRestart();
    std::string className() const override { return "ZMFailedChallengeNode"; }

protected:
    void setup() override;
};
