#pragma once
#include <functional>
#include <memory>

#include "Scene/ZMChallengeResultNode.h"

class ZMKnifeShopNode;
class ZMSettingNode;

// The challenge-failed popup ("FailedChallengeNode"), which ends a lost challenge run: the
// stamp "failed", the package's title, the challenge lost, and restarting it from its first
// stage, a video gift, back to the challenge menu, home, the knife shop and the settings.
// Parked (x 768, hidden) until shown; it goes with its scene or with a restart.
class ZMFailedChallengeNode : public ZMChallengeResultNode {
public:
    static constexpr const char* stampName = "failed";
    static constexpr const char* appearSound = "OutOfLine.mp3";
    static constexpr const char* restartEvent = "Gameover_Restart";

    sk::NodePtr challengeLabel;                 // "challengeLb"
    std::shared_ptr<ZMKnifeShopNode> knifeShopNode;  // the game scene's "KnifeShop", prepared at set-up
    std::shared_ptr<ZMSettingNode> settingNode;      // the game scene's "Setting"
    // A show is under way (until its flash brings the popup in); a show meanwhile does nothing.
    bool showUnderWay = false;

    ~ZMFailedChallengeNode() override;

    // In through the flash, with "OutOfLine.mp3" at once; `completion` runs once it is in.
    void show(std::function<void()> completion = {});
    // The restart button: through the rating gate after more than four plays.
    void restart();
    // Parks the popup at once and starts the challenge again at the first stage of the first
    // challenge not yet passed.
    void performRestart();
    // The back button: home, with the challenge menu open there.
    void back();
    std::string className() const override { return "ZMFailedChallengeNode"; }

protected:
    void setup() override;
    void updateContent() override;
};
