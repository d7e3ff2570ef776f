#pragma once
#include <functional>

#include "Scene/ZMPopupNode.h"

// The free second-chance banner, the scene's child "FreeContinueNode": "SECOND" and "CHANCE!"
// ("text_1", "text_2") slide in, hold and fade out; then the completion runs.
class ZMFreeContinueNode : public ZMPopupNode {
public:
    static constexpr double fadeInDuration = 0.15;
    static constexpr double slideDuration = 0.25;
    static constexpr double holdDuration = 1.2;
    static constexpr double fadeDuration = 0.3;

    void show(std::function<void()> completion);
    std::string className() const override { return "ZMFreeContinueNode"; }

protected:
    void setup() override;
};
