#pragma once
#include <string>

// Asks the player, now and then, to rate the game; uses are counted at each return to the
// foreground under kUseCount.
class RatePrompter {
public:
    static constexpr const char* kUseCount = "kRatePrompterUseCount";

    // The store identifier; "0" until the launch sets it.
    static std::string appId;

    // Counts a use.
    static void appEnteredForeground(bool canPrompt);
};
