/*
 * Runs the achievement requests against the local game-services store for the signed-in local
 * player. Each request checks sign-in first, then reads or writes the store directly. It passes
 * its result to answer, which queues the handler on the main queue instead of calling it inside
 * the request. Reporting reads each achievement's stored record before submitting, so the
 * completion banner shows only on the report that first completes it.
 */
#include "Platform/GameKit/Achievement.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/GameKit/AchievementDescription.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/NotificationBanner.h"

namespace gk {
namespace {

// Queues the handler on the main queue with the captured results; an empty handler is dropped
// along with the result.
template <typename Handler, typename... Args>
void answer(Handler handler, Args... args) {
    if (handler) fnd::DispatchQueue::main().async([handler = std::move(handler), args...] { handler(args...); });
}

// The first stored record with this identifier decides; with no record the achievement counts as
// not completed.
bool completedInStore(const std::string& playerID, const std::string& identifier) {
    for (const auto& record : LocalGameServices::shared().achievementsOf(playerID))
        if (record.identifier == identifier) return record.percentComplete >= 100;
    return false;
}

} // namespace

AchievementPtr Achievement::make(std::string identifier) {
    if (identifier.empty()) return nullptr;
    return std::make_shared<Achievement>(std::move(identifier));
}

void AchievementDescription::loadAchievementDescriptions(LoadHandler handler) {
    if (!LocalPlayer::localPlayer()->isAuthenticated()) return answer(std::move(handler), std::vector<AchievementDescriptionPtr>{}, OptionalError(notAuthenticatedError()));
    std::vector<AchievementDescriptionPtr> list;
    for (const auto& config : LocalGameServices::shared().achievements())
        list.push_back(std::make_shared<AchievementDescription>(config));
    answer(std::move(handler), std::move(list), OptionalError());
}

void Achievement::loadAchievements(LoadHandler handler) {
    auto player = LocalPlayer::localPlayer();
    if (!player->isAuthenticated()) return answer(std::move(handler), std::vector<AchievementPtr>{}, OptionalError(notAuthenticatedError()));
    std::vector<AchievementPtr> list;
    for (const auto& record : LocalGameServices::shared().achievementsOf(player->playerID())) {
        // Percent and date come from the stored record, so the list shows the store as it was when
        // loaded.
        auto a = make(record.identifier);
        a->percentComplete = record.percentComplete;
        a->lastReportedDate = record.date;
        list.push_back(std::move(a));
    }
    answer(std::move(handler), std::move(list), OptionalError());
}

void Achievement::reportAchievements(const std::vector<AchievementPtr>& achievements, CompletionHandler handler) {
    auto player = LocalPlayer::localPlayer();
    if (!player->isAuthenticated()) return answer(std::move(handler), OptionalError(notAuthenticatedError()));
    auto& services = LocalGameServices::shared();
    OptionalError failure;
    for (const auto& achievement : achievements) {
        // Null entries are skipped with no event and no error.
        if (!achievement) continue;
        fnd::EventLog::emit("achievement",
                            {{"identifier", achievement->identifier}, {"percent", achievement->percentComplete}});
        // Read before submitting, because a successful submit would already show the stored record
        // complete. The banner below must appear only when this report newly completes the
        // achievement, e.g. stored 40, then reported 100.
        bool wasCompleted = completedInStore(player->playerID(), achievement->identifier);
        auto error = services.submitAchievement(player->playerID(), achievement->identifier, achievement->percentComplete);
        if (error) {
            // Only the first failure reaches the handler; the remaining achievements are still
            // submitted.
            if (!failure) failure = error;
            continue;
        }
        if (achievement->showsCompletionBanner && achievement->isCompleted() && !wasCompleted) {
            // No banner when the identifier has no configuration.
            if (const auto* config = services.achievement(achievement->identifier))
                NotificationBanner::showBannerWithTitle(config->title, config->achievedDescription);
        }
    }
    answer(std::move(handler), failure);
}

void Achievement::resetAchievements(CompletionHandler handler) {
    auto player = LocalPlayer::localPlayer();
    if (!player->isAuthenticated()) return answer(std::move(handler), OptionalError(notAuthenticatedError()));
    answer(std::move(handler), LocalGameServices::shared().resetAchievements(player->playerID()));
}

} // namespace gk
