#pragma once
#include <functional>
#include <memory>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"

// The free second-chance banner ("FreeContinueNode" in the game scene file): "SECOND" and
// "CHANCE!" ("text_1", "text_2") rush in from opposite sides, drift past each other for 1.2 s
// and rush out, over a flare and a light burst; the completion runs 1.5 s after the show. Idle
// it stays unhidden at alpha 0, which takes no touch.
class ZMFreeContinueNode : public sk::Node {
public:
    static constexpr double startX = 580;   // the texts' start and end, left and right
    static constexpr double driftX = 50;    // where they drift between
    static constexpr double rushDuration = 0.1;
    static constexpr double driftDuration = 1.2;
    static constexpr double fadeDuration = 0.1;
    static constexpr const char* flareParticle = "ZM_Particle_KnifeShopFlare";
    static constexpr const char* lightParticle = "ZM_Particle_KnifeShopLight";

    bool hasInit = false;
    sk::SpriteNodePtr text1, text2;
    sk::NodePtr effectNode;

    // Plays the banner; `completion` runs once it has faded out. A show while one runs starts
    // over, and only the completion of the show that finishes runs.
    void show(std::function<void()> completion);
    // Fades out over 0.1 s, runs `completion`, then removes the emitters.
    void hide(std::function<void()> completion);
    void setup();
    void addParticles();
    void removeEffects();

    std::string className() const override { return "ZMFreeContinueNode"; }
};
