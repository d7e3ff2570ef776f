/*
 * Chooses the levels for challenge stages. The package list is built once, and the current package
 * and level plan live in ZMRunState. stageLevel draws a fresh random plan at the first stage of
 * each challenge, and the later stages of that challenge read the same plan. levelPoolSuffix picks
 * the easy or hard pool from the package and challenge number.
 */
#include "GameItem/ZMChallengeMode.h"

#include <algorithm>

#include "GameItem/ZMRunState.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/Foundation/EventLog.h"

namespace {

// Formats a plan such as [12, 57, 103] as "[12, 57, 103]" for the console; an empty plan gives
// "[]".
std::string planText(const std::vector<int>& plan) {
    std::string text = "[";
    for (size_t i = 0; i < plan.size(); ++i) text += (i ? ", " : "") + std::to_string(plan[i]);
    return text + "]";
}

} // namespace

const std::vector<std::shared_ptr<ZMChallengePackage>>& ZMChallengeMode::packages() {
    // Function-local static built on first call; every call returns the same pointers, so an entry
    // can be compared with currentPackage by pointer.
    static const std::vector<std::shared_ptr<ZMChallengePackage>> list = {
        std::make_shared<ZMChallengePackage>("Jungle", 50, "Jungle.mp3", 1.0f),
        std::make_shared<ZMChallengePackage>("Ancient", 50, "Ancient.mp3", 1.0f),
    };
    return list;
}

std::shared_ptr<ZMChallengePackage> ZMChallengeMode::currentPackage() { return ZMRunState::shared().currentPackage; }

void ZMChallengeMode::setCurrentPackage(std::shared_ptr<ZMChallengePackage> package) {
    // A null package is ignored and the current one stays.
    if (package) ZMRunState::shared().currentPackage = std::move(package);
}

std::vector<int>& ZMChallengeMode::levelPlan() { return ZMRunState::shared().levelPlan; }

int ZMChallengeMode::stageLevel(int stage) {
    auto package = currentPackage();
    auto& plan = levelPlan();
    const int index = package->indexInGroup(stage);
    // Index 0 is a challenge's first stage; only then is the plan replaced, so later stages read
    // the plan drawn there.
    if (index == 0) {
        plan.clear();
        // k is the challenge's stage count clamped to 0…16, so the distinct-band loop below can
        // always finish; the default packageInfo gives 3, 4 or 5.
        const int k = std::clamp(package->stagesInGroup(stage), 0, poolBandCount);
        std::vector<int> bands;
        // A band already drawn is rejected and drawn again, giving k distinct bands in draw order.
        while (int(bands.size()) < k) {
            int band = int(sk::Random::shared().uniform(poolBandCount));
            if (std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
        }
        // Band b covers levels 10b+1…10b+10; for example, band 3 with a draw of 4 gives level 35.
        for (int band : bands) plan.push_back(10 * band + 1 + int(sk::Random::shared().uniform(10)));
    }
    fnd::consoleLog("------------------------- " + planText(plan));
    // An index outside the plan falls back to a level drawn from the whole pool of 160.
    if (index >= 0 && index < int(plan.size())) return plan[size_t(index)];
    return 1 + int(sk::Random::shared().uniform(poolLevelCount));
}

std::string ZMChallengeMode::levelPoolSuffix(int challenge) {
    const auto& list = packages();
    const std::string& name = currentPackage()->name;
    // Names are compared with the two listed packages: "Jungle" challenge 10 gives "_Easy" and 11
    // gives "_Hard"; "Ancient" switches after 5.
    if ((name == list[0]->name && challenge <= 10) || (name == list[1]->name && challenge <= 5)) return "_Easy";
    return "_Hard";
}
