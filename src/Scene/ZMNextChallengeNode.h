#pragma once
#include <functional>

#include "Scene/ZMPopupNode.h"

// The challenge-completed popup; its next button runs the completion given to show.
class ZMNextChallengeNode : public ZMPopupNode {
public:
    void show(std::function<void()> completion);
    // The next button.
    void next();
    // The chestnut gift offered for a rewarded video, armed by the game scene; 0 until then.
    int videoGift = 0;
    void armVideoGift(int count) { videoGift = count; }
    std::string className() const override { return "ZMNextChallengeNode"; }

protected:
    void setup() override;

private:
    std::function<void()> completion_;
};
