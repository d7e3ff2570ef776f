#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GameItem/ZMChallengePackage.h"

// The two challenge packages, the package being played and the random level plan of the
// current challenge. Process-wide; made on first use (the last two held in ZMRunState).
class ZMChallengeMode {
public:
    ZMChallengeMode() = delete;

    // "Jungle" then "Ancient", 50 challenges each.
    static const std::vector<std::shared_ptr<ZMChallengePackage>>& packages();
    // The package being played; the first package until the challenge menu chooses one.
    static std::shared_ptr<ZMChallengePackage> currentPackage();
    static void setCurrentPackage(std::shared_ptr<ZMChallengePackage> package);
    // Level numbers drawn for the stages of the current challenge.
    static std::vector<int>& levelPlan();

    // Level-file number (1...160) of a stage that is not a boss stage. The first stage of a
    // challenge draws a new plan: one level from each of k distinct bands of ten.
    static int stageLevel(int stage);
    // "_Easy" for challenges 1...10 of the first package and 1...5 of the second, else "_Hard".
    static std::string levelPoolSuffix(int challenge);

    // Pool levels and bands: 16 bands of ten, numbers 1...160.
    static constexpr int poolLevelCount = 160;
    static constexpr int poolBandCount = 16;
};
