#pragma once

#include "Scene/ZMPopupNode.h"

// The game-over panel of a classic run: score, best score, level and best level.
class ZMGameoverNode : public ZMPopupNode {
public:
    void show(std::function<void()> completion = {});
    // Hides the panel and starts a new run at level 1 (the first stage of the challenge in a
    // challenge).
    void performRestart();
    std::string className() const override { return "ZMGameoverNode"; }

protected:
    void setup() override;
    // The panel's texts from the run and the player state.
    void updateContent() override;
};
