#include "GameItem/ZMGameConstant.h"

#include <numeric>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"

std::vector<int>& ZMGameConstant::levelOrder() { return ZMRunState::shared().levelOrder; }

std::vector<int> ZMGameConstant::defaultLevelOrder() {
    std::vector<int> order(levelCount);
    std::iota(order.begin(), order.end(), 1);
    return order;
}

void ZMGameConstant::resetLevelOrder() {
    auto& order = levelOrder();
    if (!order.empty()) return;
    order = defaultLevelOrder();
    ZMUserData::shared().setLevelArray(order);
}

void ZMGameConstant::saveLevelOrder() { ZMUserData::shared().setLevelArray(levelOrder()); }

std::optional<std::string> ZMGameConstant::challengeBackground() {
    if (!ZMRunState::shared().isChallengeMode) return std::nullopt;
    const auto& packages = ZMChallengeMode::packages();
    if (packages.size() > 1 && ZMChallengeMode::currentPackage() == packages[1])
        return std::string("ZM_Challenge_Background_Ancient");
    return std::nullopt;
}
