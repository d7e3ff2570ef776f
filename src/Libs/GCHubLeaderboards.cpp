// Leaderboards: score reports, the leaderboard screen and the loads of boards and of the local
// player's score. Every request checks its guards before it touches the game services, and a
// load answers its completion exactly once, with nothing when a guard fails or the services
// report an error.
#include "Libs/GCHub.h"

void GCHub::reportScore(const std::string& leaderboardIdentifier, int64_t value) {
    if (!isConnectedToNetwork()) return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    if (!isSignedIn()) return signedOutReport();
    auto score = gk::Score::make(leaderboardIdentifier);
    score->value = value;
    // The reported leaderboard also becomes the player's default one.
    score->shouldSetDefaultLeaderboard = true;
    // Sent without a completion, so a failed report is neither printed nor retried.
    gk::Score::reportScores({score});
}

void GCHub::showLeaderboard(std::optional<std::string> leaderboardIdentifier, BoolCompletion completion) {
    // Captures completion by reference; it is only called on the paths that return before
    // completion is moved into present.
    auto fail = [&completion] {
        if (completion) completion(false);
    };
    // No identifier opens the leaderboards screen at large; an empty one is refused before network
    // and sign-in are checked.
    if (leaderboardIdentifier && leaderboardIdentifier->empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return fail();
    }
    if (!isConnectedToNetwork()) {
        debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        return fail();
    }
    if (!isSignedIn()) {
        signedOutReport();
        return fail();
    }
    present(gk::GameCenterViewControllerState::Leaderboards, leaderboardIdentifier, std::move(completion));
}

void GCHub::loadLeaderboards(std::function<void(std::optional<std::vector<gk::LeaderboardPtr>>)> completion) {
    if (!isConnectedToNetwork()) {
        completion(std::nullopt);
        return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    }
    if (!isSignedIn()) {
        completion(std::nullopt);
        return signedOutReport();
    }
    gk::Leaderboard::loadLeaderboards([completion](std::vector<gk::LeaderboardPtr> boards, gk::OptionalError error) {
        // Sign-in is checked again in the answer, since the player may sign out while the load
        // runs; each branch answers the completion once.
        if (!isSignedIn()) {
            completion(std::nullopt);
            signedOutReport();
        } else if (!error) {
            completion(std::move(boards));
        } else {
            completion(std::nullopt);
            debugPrint(GCHubError::error(error->localizedDescription).message());
        }
    });
}

namespace {

// The guards of the score loads: empty, network, signed in; each failure printed, then
// answered. True when the load may go on.
template <typename Fail>
bool scoreLoadGuards(const std::string& identifier, Fail fail) {
    if (identifier.empty()) {
        GCHub::debugPrint(GCHubError(GCHubError::Case::empty).message());
        fail();
        return false;
    }
    if (!GCHub::isConnectedToNetwork()) {
        GCHub::debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        fail();
        return false;
    }
    return true;
}

} // namespace

void GCHub::loadLocalPlayerScore(const std::string& leaderboardIdentifier, std::function<void(gk::ScorePtr)> completion) {
    // The fail callback captures completion by reference, which stays valid until the guards
    // return.
    if (!scoreLoadGuards(leaderboardIdentifier, [&] { completion(nullptr); })) return;
    if (!isSignedIn()) {
        signedOutReport();
        return completion(nullptr);
    }
    auto board = gk::Leaderboard::make();
    board->identifier = leaderboardIdentifier;
    // The lambda holds the board so it stays alive until scores arrive. The local player's score
    // is read from the board, not from the list, and is null when they have none.
    board->loadScores([board, completion](std::vector<gk::ScorePtr>, gk::OptionalError error) {
        completion(error ? nullptr : board->localPlayerScore);
    });
}

void GCHub::loadBestScore(const std::string& leaderboardIdentifier, std::function<void(std::optional<BestScore>)> completion) {
    if (!scoreLoadGuards(leaderboardIdentifier, [&] { completion(std::nullopt); })) return;
    if (!isSignedIn()) {
        signedOutReport();
        return completion(std::nullopt);
    }
    auto board = gk::Leaderboard::make();
    board->identifier = leaderboardIdentifier;
    board->loadScores([board, completion](std::vector<gk::ScorePtr>, gk::OptionalError error) {
        // A player with no score on this board gets nothing, as does a load error. displayName is
        // the local player's alias, not read from the score.
        if (error || !board->localPlayerScore) return completion(std::nullopt);
        completion(BestScore{gk::LocalPlayer::localPlayer()->alias(), board->localPlayerScore->value,
                             board->localPlayerScore->rank});
    });
}
