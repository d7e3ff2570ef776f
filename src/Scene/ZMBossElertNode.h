#pragma once
#include <functional>
#include <string>

#include "GameItem/ZMRunScene.h"  // ZMBossElertType
#include "Scene/ZMPopupNode.h"

// The boss banner ("BossElert" in the game scene file), in two forms: "fight" before a boss
// level (knives cross behind the skull, a burst at 0.45 s, "BossFight.mp3" at 0.4 s) and
// "defeated" after it (blades slide out of their slots at 0.7 s, the skull cracks from 0.74 s,
// a burst at 0.45 s, "BossDefeated.mp3" at 0.6 s). The title drops in from 0.6 s to 1.0 s.
class ZMBossElertNode : public ZMPopupNode {
public:
    static constexpr double fadeDuration = 0.1;  // seconds, in and out
    static constexpr double holdDuration = 2.0;
    static constexpr double burstTime = 0.45;
    static constexpr double fightSoundTime = 0.4;
    static constexpr double defeatSoundTime = 0.6;
    static constexpr double bladeTime = 0.7;
    static constexpr double bladeSlide = 0.09;
    static constexpr double bladeStartX = -400;
    static constexpr double crackTime = 0.74;
    static constexpr double crackFrame = 0.04;
    static constexpr const char* fightSound = "BossFight.mp3";
    static constexpr const char* defeatSound = "BossDefeated.mp3";

    sk::ActionPtr titleAction;
    sk::Point knifeLeftPos, knifeRightPos;
    ZMBossElertType elertType = ZMBossElertType::fight;

    // Shows the form of `type`: faded in over 0.1 s and held 2 s, then `afterShown`, then the
    // banner fades out over 0.1 s and `afterHidden` runs (2.2 s in). The closures hold the
    // banner weakly: gone by then, nothing is hidden and `afterHidden` never runs.
    void showBossAlert(ZMBossElertType type, std::function<void()> afterShown, std::function<void()> afterHidden);
    // Fades out, parks at x 768 hidden, then `completion` (also when the banner has gone).
    void hideBanner(std::function<void()> completion);
    // Arranges the form of elertType from scratch and starts its animations.
    void prepare();

    std::string className() const override { return "ZMBossElertNode"; }

protected:
    void setup() override;

private:
    void prepareFight();
    void prepareDefeat();
    void animateTitle(const sk::NodePtr& form);
    void playAfter(double seconds, const char* sound);
    static void runAnim(const sk::NodePtr& node);
    // The wood burst (and for the fight the collision sparks) added to `form` at 0.45 s.
    static void burstAt(const sk::NodePtr& form, bool sparks, double sparkZ);
};
