/*
 * Loads leaderboards and their scores from the local game-services store for the signed-in player
 * and answers through the main queue. loadScores refreshes the board's title, order, places, total
 * count and the local player's own score together, so callers can read those fields once the
 * handler runs. On failure those fields keep their old values.
 */
#include "Platform/GameKit/Leaderboard.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/LocalPlayer.h"

namespace gk {
namespace {

// The local player's records get the LocalPlayer object itself, so callers can match them by
// pointer; other records get a new Player.
ScorePtr scoreFrom(const ScoreRecord& record, const std::shared_ptr<LocalPlayer>& local) {
    auto score = Score::make(record.leaderboardIdentifier);
    score->value = record.value;
    score->rank = record.rank;
    score->date = record.date;
    if (record.playerID == local->playerID())
        score->player = local;
    else
        score->player = Player::make(record.playerID, record.alias);
    return score;
}

} // namespace

void Leaderboard::loadScores(LoadScoresHandler handler) {
    OptionalError error;
    std::vector<ScorePtr> loaded;
    auto local = LocalPlayer::localPlayer();
    auto& services = LocalGameServices::shared();
    const LeaderboardConfiguration* config = services.leaderboard(identifier);
    if (!local->isAuthenticated()) {
        error = notAuthenticatedError();
    } else if (!config) {
        error = Error{ErrorCode::InvalidParameter, "No leaderboard with identifier " + identifier + "."};
    } else {
        title = config->title;
        order = config->order;
        auto records = services.scores(identifier);
        maxRange = int(records.size());
        localPlayerScore.reset();
        scores.clear();
        for (const auto& record : records) {
            auto score = scoreFrom(record, local);
            // Only places ranked 1 to range are kept, and a negative range keeps none. Every
            // record is still scanned, so localPlayerScore and maxRange cover the whole board.
            if (record.rank <= std::max(range, 0)) scores.push_back(score);
            if (record.playerID == local->playerID()) localPlayerScore = score;
        }
        loaded = scores;
    }
    if (!handler) return;
    fnd::DispatchQueue::main().async([handler = std::move(handler), loaded = std::move(loaded), error] {
        handler(loaded, error);
    });
}

void Leaderboard::loadLeaderboards(LoadLeaderboardsHandler handler) {
    OptionalError error;
    std::vector<LeaderboardPtr> boards;
    if (!LocalPlayer::localPlayer()->isAuthenticated()) {
        error = notAuthenticatedError();
    } else {
        for (const auto& config : LocalGameServices::shared().leaderboards()) {
            auto board = make();
            board->identifier = config.identifier;
            board->title = config.title;
            board->order = config.order;
            boards.push_back(std::move(board));
        }
    }
    if (!handler) return;
    fnd::DispatchQueue::main().async([handler = std::move(handler), boards = std::move(boards), error] {
        handler(boards, error);
    });
}

} // namespace gk
