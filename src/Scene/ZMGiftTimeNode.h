#pragma once
#include <optional>
#include <string>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Node.h"
#include "Scene/ZMButton.h"

// The home scene's free-gift box ("GiftTimeNode"): every two hours of real time it offers a
// chestnut gift. While the period runs the box is disabled and "timeLb" counts down
// "HH:MM:SS"; when it is over the box is enabled, swings and sparkles until the player takes
// the gift. The state is decided once a second from the stored date of the last gift (seconds
// since 2001-01-01 00:00 UTC, read through fnd::Clock, which tests fix).
class ZMGiftTimeNode : public sk::Node {
public:
    static constexpr double giftPeriod = 7200;  // seconds
    static constexpr double updateInterval = 1.0;
    static constexpr const char* starParticle = "ZM_Particle_Giftbox_Star";
    static constexpr double starLifetime = 3.0;

    static constexpr const char* kZMUserDefaultLastFreeGift = "kZMUserDefaultLastFreeGift";

    ZMButtonPtr giftBtn;     // "giftBtn"
    sk::LabelNodePtr timeLb;  // "timeLb"

    // When the last gift was taken, in seconds since the reference date; none before the first.
    const std::optional<double>& lastTimeFreeGift() const { return lastTimeFreeGift_; }
    // Stores the date at once (synchronised); none removes it.
    void setLastTimeFreeGift(std::optional<double> secondsSinceReferenceDate);

    // Reads the stored date (a value that is not a double counts as none), wires the box and
    // starts the one-second update, whose first run is at once.
    virtual void setup();
    // The waiting or the ready look.
    virtual void updateGiftState();
    // The time left as "%02d:%02d:%02d"; none once the gift is ready. A stored date in the
    // future (the clock was set back) restarts the period from now.
    virtual std::optional<std::string> remainingTimeText();
    // A new period starts now; then the home scene's gift popup offers 2 x (30 + 5 r)
    // chestnuts (r from 0 to 10), flying to its chestnut counter. The date is stored with the
    // gift's payment (at once without a home scene, whose gift is lost).
    virtual void claimGift();

    std::string className() const override { return "ZMGiftTimeNode"; }

private:
    void startReadyAnimation();
    // The date under the key, synchronised; none removes it.
    static void storeLastTimeFreeGift(std::optional<double> secondsSinceReferenceDate);
    std::optional<double> lastTimeFreeGift_;
};
