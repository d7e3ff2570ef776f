#pragma once
#include <functional>
#include <memory>

#include "GameItem/ZMRunScene.h"  // ZMContinueItemUse
#include "Scene/ZMPopupNode.h"

class ZMContinueClock;

// The paid continue after a lost run ("ContinueNode" in the game scene file): the run's level and
// score, one continue button (chestnuts, a video or, never offered, a heart), the ring clock
// and, after 1.5 s, the no button. Paying revives the run; declining or the clock running out
// (4.7 s) brings up the end popup of the mode, which parks this one.
class ZMContinueNode : public ZMPopupNode {
public:
    static constexpr double noButtonDelay = 1.5;  // seconds before the no button fades in
    static constexpr double noButtonFade = 0.1;
    static constexpr const char* eggEvent = "Continue_Egg";
    static constexpr const char* rewardEvent = "Continue_Reward";
    static constexpr const char* heartEvent = "Continue_Heart";

    ~ZMContinueNode() override;

    std::shared_ptr<ZMContinueClock> clock;
    sk::NodePtr levelLb;
    sk::NodePtr scoreLb;
    ZMButtonPtr continueHeartBtn;
    ZMButtonPtr continueEggBtn;
    ZMButtonPtr continueVideoBtn;
    ZMButtonPtr noBtn;
    ZMContinueItemUse continueType = ZMContinueItemUse::reward;

    // Offers a continue of that kind, with the clock running.
    void show(ZMContinueItemUse kind);
    // Set-up once; the clock empty and stopped, the labels empty, the price written, the no
    // button transparent.
    void reset();
    // Leaves through the scene's flash: reset, parked, `completion`, effects removed.
    void hideThen(std::function<void()> completion);
    // reset, parked at x 768, effects removed, hidden: at once.
    void park();

    // The offered kind's button, and the no button, as pressed.
    void accept();
    void decline();
    void continueWithEgg();
    void continueWithVideo();
    void continueWithHeart();

    std::string className() const override { return "ZMContinueNode"; }

protected:
    void setup() override;

private:
    // Declined or timed out: the mode's end popup, which parks this one when it comes up.
    void endRun();
    // The clock ran out: the run ends unless a press answered first.
    void clockRanOut();
    // The video continue paid: the end popup away, this one parked, the run goes on.
    void videoContinue();
    // The first answer of a show wins; a second press in the same show does nothing.
    bool takeAnswer();
    bool answered_ = false;
};
