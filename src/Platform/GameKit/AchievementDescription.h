#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"

namespace gk {

class AchievementDescription;
using AchievementDescriptionPtr = std::shared_ptr<AchievementDescription>;

// What the game says of one of its achievements.
class AchievementDescription {
public:
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    int maximumPoints = 0;
    bool hidden = false;

    using LoadHandler = std::function<void(std::vector<AchievementDescriptionPtr> descriptions, OptionalError error)>;
    // The game's achievements, in the configuration's order; answers on the main queue. Fails
    // when the local player is not signed in.
    static void loadAchievementDescriptions(LoadHandler handler);
};

} // namespace gk
