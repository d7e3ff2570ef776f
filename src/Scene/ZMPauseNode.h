#pragma once
#include "Scene/ZMSettingSwitchesNode.h"

// The game scene's in-run menu ("PauseNode"): the four settings switches, back, restart, home,
// rate and leaderboard. Showing it stops nothing in the run; its "bg" and base node swallow
// every touch while it is shown. The title banner ("title_board") swings in.
class ZMPauseNode : public ZMSettingSwitchesNode {
public:
    static constexpr const char* restartEvent = "Pause_Restart";

    ~ZMPauseNode() override;

    // Refresh, then in through the flash; no sound.
    virtual void show();
    // Hides the popup and restarts the run: at level 1, or in a challenge at the first stage of
    // the challenge after the package's passed ones.
    void performRestart();

    // Back: hides, then the game scene lays itself out for the playing hand.
    void back();
    // Restart: counted, then through the rating gate once enough games were played.
    void restart();

    std::string className() const override { return "ZMPauseNode"; }

protected:
    void setup() override;
    void updateContent() override { refreshSwitches(); }
};
