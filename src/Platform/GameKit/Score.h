#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/Player.h"

namespace gk {

class Score;
using ScorePtr = std::shared_ptr<Score>;

// A score on a leaderboard: made by the game to report one, or loaded with a board.
class Score {
public:
    explicit Score(std::string leaderboardIdentifier) : leaderboardIdentifier(std::move(leaderboardIdentifier)) {}
    static ScorePtr make(std::string leaderboardIdentifier) { return std::make_shared<Score>(std::move(leaderboardIdentifier)); }

    std::string leaderboardIdentifier;
    int64_t value = 0;
    // Reporting makes the score's board the local player's default board.
    bool shouldSetDefaultLeaderboard = false;
    // Set on loaded scores: who holds it, its place on the board (1 first; 0 unranked), when.
    PlayerPtr player;
    int rank = 0;
    double date = 0;  // seconds since 1970

    // The value as the screens show it ("12,345").
    std::string formattedValue() const;

    using ReportHandler = std::function<void(OptionalError error)>;
    // Reports the local player's scores: each board keeps the player's best. Every report is
    // recorded as an event "leaderboard" (identifier, value). The handler, if any, runs on the
    // main queue with the first failure (not signed in, unknown board, file not written).
    static void reportScores(const std::vector<ScorePtr>& scores, ReportHandler handler = {});
};

// "12345" -> "12,345"; negative values keep their sign.
std::string groupedDigits(int64_t value);

} // namespace gk
