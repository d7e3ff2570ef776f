/*
 * Formats score values with thousands separators and reports the local player's scores through
 * LocalGameServices. Each non-null score is logged and submitted; submission goes on after a
 * failure, but only the first error is kept. The handler always runs later on the main queue.
 */
#include "Platform/GameKit/Score.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/LocalPlayer.h"

namespace gk {

std::string groupedDigits(int64_t value) {
    const std::string digits = std::to_string(value);
    // The sign is copied first and left out of the grouping.
    const size_t first = digits[0] == '-' ? 1 : 0;
    std::string grouped = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits from it to the end number a multiple of
        // three. For example, "-1234567" gives "-1,234,567".
        if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string Score::formattedValue() const { return groupedDigits(value); }

void Score::reportScores(const std::vector<ScorePtr>& scores, ReportHandler handler) {
    OptionalError failure;
    auto player = LocalPlayer::localPlayer();
    // When not signed in, nothing is logged or submitted.
    if (!player->isAuthenticated()) {
        failure = notAuthenticatedError();
    } else {
        for (const auto& score : scores) {
            if (!score) continue;
            fnd::EventLog::emit("leaderboard", {{"identifier", score->leaderboardIdentifier}, {"value", score->value}});
            auto error = LocalGameServices::shared().submitScore(score->leaderboardIdentifier, *player, score->value,
                                                                 score->shouldSetDefaultLeaderboard);
            // Later scores are still submitted after a failure.
            if (error && !failure) failure = error;
        }
    }
    // Even an immediate failure reaches the handler only on a later main-queue turn.
    if (handler) fnd::DispatchQueue::main().async([handler = std::move(handler), failure] { handler(failure); });
}

} // namespace gk
