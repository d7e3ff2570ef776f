#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/SpriteKit/Node.h"

class CircularProgressBar;

// The continue offer's clock ("clock" in the popup): a ring that fills clockwise from the top
// over 4 s to 98.7 % of a turn, with "Ticking.wav"; 0.7 s after the ring has filled the
// timeout runs.
class ZMContinueClock : public sk::Node {
public:
    static constexpr const char* tickingSound = "Ticking.wav";
    static constexpr const char* strokeTextureName = "ZM_Continue_timeLine";
    static constexpr double ringRadius = 148;
    static constexpr double ringWidth = 15;
    static constexpr double fullProgress = 0.987;  // the ring's share of a turn at the end
    static constexpr double graceTime = 0.7;       // seconds from a full ring to the timeout

    std::string actionTimeKey = "actionTimeKey";
    double timeToContinue = 4.0;  // seconds the ring takes to fill
    std::shared_ptr<CircularProgressBar> progressTime;

    // Starts the countdown afresh; `timeout` runs 4.7 s later unless the clock is stopped.
    void start(std::function<void()> timeout);
    // Stops a running countdown, silencing every playing sound effect (the ticking with them);
    // nothing when none runs.
    void stop();
    // Makes the ring once.
    void buildRing();
    bool isRunning() const { return actionForKey(actionTimeKey) != nullptr; }

    std::string className() const override { return "ZMContinueClock"; }
};
