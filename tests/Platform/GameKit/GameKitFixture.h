#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/Matchmaker.h"
#include "Platform/GameKit/NotificationBanner.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"

namespace zmtest {

// Local game services in a fresh data folder: the player signed in, two boards (a score board
// where higher is better, a time board where lower is better) and three achievements, no
// peers, no banners, the main queue at time 0 and every event captured.
class GameKitTest : public ::testing::Test {
protected:
    static constexpr const char* kScoreBoard = "test.BestScore";
    static constexpr const char* kTimeBoard = "test.FastestTime";

    void SetUp() override {
        fnd::DispatchQueue::main().reset();
        gk::LocalPlayer::resetForTesting();
        gk::LocalPlayer::setSignedInSwitch(true);
        gk::Matchmaker::sharedMatchmaker().resetForTesting();
        gk::NotificationBanner::resetForTesting();
        gk::LocalGameServices::shared().configure(
            {{kScoreBoard, "Best Score", gk::LeaderboardOrder::HigherIsBetter},
             {kTimeBoard, "Fastest Time", gk::LeaderboardOrder::LowerIsBetter}},
            {{"test.first", "First Blood", "You threw your first knife.", "Throw a knife.", 10, false},
             {"test.hundred", "Centurion", "A hundred knives stuck.", "Stick a hundred knives.", 20, false},
             {"test.secret", "Secret", "Found it.", "Hidden.", 5, true}});
        gk::LocalGameServices::shared().reloadForTesting();
    }

    void TearDown() override {
        gk::LocalGameServices::shared().resetConfiguration();
        gk::LocalGameServices::shared().reloadForTesting();
        gk::Matchmaker::sharedMatchmaker().resetForTesting();
        gk::NotificationBanner::resetForTesting();
        gk::LocalPlayer::resetForTesting();
        fnd::DispatchQueue::main().reset();
    }

    // Runs the main queue for that many seconds in frames of 1/60 s (at least one drain).
    static void run(double seconds = 0) {
        auto& main = fnd::DispatchQueue::main();
        const double end = main.now() + seconds;
        do {
            main.drain(std::min(end, main.now() + 1.0 / 60));
        } while (main.now() < end);
        main.drain(end);
    }

    ScopedDataDir dir;
    EventCapture events;
};

} // namespace zmtest
