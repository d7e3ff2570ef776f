#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"

namespace gk {

class Achievement;
using AchievementPtr = std::shared_ptr<Achievement>;

// The local player's progress on one achievement.
class Achievement {
public:
    explicit Achievement(std::string identifier) : identifier(std::move(identifier)) {}
    // None for an empty identifier.
    static AchievementPtr make(std::string identifier);

    std::string identifier;
    double percentComplete = 0;
    // Reporting the achievement completed shows a banner with its title and achieved text.
    bool showsCompletionBanner = false;
    double lastReportedDate = 0;  // seconds since 1970; 0 never reported

    bool isCompleted() const { return percentComplete >= 100; }

    using LoadHandler = std::function<void(std::vector<AchievementPtr> achievements, OptionalError error)>;
    // The local player's reported achievements; answers on the main queue.
    static void loadAchievements(LoadHandler handler);

    using CompletionHandler = std::function<void(OptionalError error)>;
    // Stores each achievement's progress (limited to 0 to 100, never lowered). Each report is
    // recorded as an event "achievement" (identifier, percent). The handler, if any, runs on the
    // main queue with the first failure (not signed in, unknown achievement, file not written).
    static void reportAchievements(const std::vector<AchievementPtr>& achievements, CompletionHandler handler = {});
    // Forgets the local player's progress on every achievement.
    static void resetAchievements(CompletionHandler handler = {});
};

} // namespace gk
