#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/Score.h"

namespace gk {

class Leaderboard;
using LeaderboardPtr = std::shared_ptr<Leaderboard>;

// A board of the game. Loading fills `scores` (the first `range` places, best first) and
// `localPlayerScore` (the local player's, wherever it ranks; absent when the player has none).
class Leaderboard {
public:
    static LeaderboardPtr make() { return std::make_shared<Leaderboard>(); }

    std::string identifier;
    std::string title;  // filled by loadLeaderboards and by loading scores
    LeaderboardOrder order = LeaderboardOrder::HigherIsBetter;
    int range = 25;  // places loaded, from the first

    std::vector<ScorePtr> scores;
    ScorePtr localPlayerScore;
    int maxRange = 0;  // players on the board, after a load

    using LoadScoresHandler = std::function<void(std::vector<ScorePtr> scores, OptionalError error)>;
    // Answers on the main queue. Fails when the local player is not signed in or the board
    // is not one of the game's.
    void loadScores(LoadScoresHandler handler);

    using LoadLeaderboardsHandler = std::function<void(std::vector<LeaderboardPtr> leaderboards, OptionalError error)>;
    // The game's boards, in the configuration's order; answers on the main queue. Fails when
    // the local player is not signed in.
    static void loadLeaderboards(LoadLeaderboardsHandler handler);
};

} // namespace gk
