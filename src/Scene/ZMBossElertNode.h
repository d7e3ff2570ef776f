#pragma once
#include <functional>
#include <string>

#include "GameItem/ZMRunScene.h"  // ZMBossElertType
#include "Scene/ZMPopupNode.h"

// The boss banner, the scene's child "BossElert": "BOSS FIGHT!" before a boss level is built,
// "DEFEATED!" after it. Its "title" sprite shows the kind.
class ZMBossElertNode : public ZMPopupNode {
public:
    static constexpr double fadeDuration = 0.1;  // seconds, in and out
    static constexpr double holdDuration = 2.0;

    // Fades in over 0.1 s, holds 2 s, runs onShown, fades out over 0.1 s, moves away hidden and
    // runs the completion. A new request replaces a running one (whose completion is dropped).
    void showBossAlert(ZMBossElertType kind, std::function<void()> onShown, std::function<void()> completion);

    static std::string titleTexture(ZMBossElertType kind);
    std::string className() const override { return "ZMBossElertNode"; }

protected:
    void setup() override;
};
