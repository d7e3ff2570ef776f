#pragma once
#include <functional>

#include "Scene/ZMChallengeResultNode.h"

// The challenge-completed popup ("NextChallengeNode"), shown after a challenge's boss stage is
// beaten: the stamp "completed", the package's title, the challenge just won, and the next
// challenge, a video gift, home, rating, the leaderboard and the knife shop. Parked (x 768,
// hidden) until shown; set up on the first show.
class ZMNextChallengeNode : public ZMChallengeResultNode {
public:
    static constexpr const char* stampName = "completed";

    sk::NodePtr challengeLb;  // "challenge"
    ZMButtonPtr nextBtn;      // "nextBtn"
    bool isNext = false;      // the next button was pressed during this showing

    ~ZMNextChallengeNode() override;

    // In through the flash; the next button hides the popup and then runs `completion` (the
    // next challenge), once per showing.
    void show(std::function<void()> completion);
    // The next button.
    void next();
    std::string className() const override { return "ZMNextChallengeNode"; }

protected:
    void setup() override;
    // The challenge label and the reward button brought up to date; the next button re-armed.
    void updateContent() override;

private:
    std::function<void()> completion_;
};
