/*
 * Resolves identifiers against the local player and the shared matchmaker's scripted peers, and
 * answers on the main queue with all the players or none.
 */
#include "Platform/GameKit/Player.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/Matchmaker.h"

namespace gk {

void Player::loadPlayersForIdentifiers(std::vector<std::string> identifiers, LoadPlayersHandler handler) {
    std::vector<PlayerPtr> players;
    OptionalError error;
    auto& matchmaker = Matchmaker::sharedMatchmaker();
    auto local = LocalPlayer::localPlayer();
    // While failPlayerLoads is on, the request fails before any identifier is looked at.
    if (matchmaker.failPlayerLoads) error = Error{ErrorCode::CommunicationsFailure, "The players could not be loaded."};
    for (const auto& id : identifiers) {
        // Stops at the first failure; later identifiers are not checked.
        if (error) break;
        if (id == local->playerID()) {
            players.push_back(local);
        } else if (auto peer = matchmaker.peer(id)) {
            players.push_back(peer->player);
        } else {
            error = Error{ErrorCode::InvalidPlayer, "No player with identifier " + id + "."};
        }
    }
    // A failure never yields a partial list: {local, unknown} gives InvalidPlayer and no players.
    if (error) players.clear();
    // Without a handler nothing is queued, though the lookups still ran.
    if (!handler) return;
    fnd::DispatchQueue::main().async([handler = std::move(handler), players = std::move(players), error] {
        handler(players, error);
    });
}

} // namespace gk
