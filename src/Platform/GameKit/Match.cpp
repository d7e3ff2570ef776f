/*
 * Delivers sent bytes to the match's scripted peers by queueing one delivery per connected peer on
 * the main queue, and detaches those peers when the local player leaves. Each delivery checks,
 * when it runs, that the peer still exists and is still attached to this match, so data sent
 * before a disconnect is dropped rather than delivered.
 */
#include "Platform/GameKit/Match.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/Matchmaker.h"

namespace gk {

void MatchDelegate::matchDidReceiveData(Match&, const Data&, const PlayerPtr&) {}
void MatchDelegate::matchPlayerDidChangeState(Match&, const PlayerPtr&, PlayerConnectionState) {}
void MatchDelegate::matchDidFailWithError(Match&, const OptionalError&) {}

bool Match::sendDataToAllPlayers(const Data& data, MatchSendDataMode, OptionalError* error) {
    auto fail = [error](ErrorCode code, std::string text) {
        if (error) *error = Error{code, std::move(text)};
        return false;
    };
    // Checked in this order: left the match, then no connected players, then the matchmaker's
    // failSends switch.
    if (disconnected_) return fail(ErrorCode::InvalidParameter, "The local player is no longer in the match.");
    if (players_.empty()) return fail(ErrorCode::InvalidPlayer, "No other player is connected to the match.");
    if (Matchmaker::sharedMatchmaker().failSends) return fail(ErrorCode::CommunicationsFailure, "The data could not be sent.");
    // Peers still expected are skipped; each delivery carries its own copy of data.
    for (const auto& peer : peers_) {
        if (!peer->isConnected()) continue;
        std::weak_ptr<ScriptedPeer> weak = peer;
        std::weak_ptr<Match> self = weak_from_this();
        fnd::DispatchQueue::main().async([weak, self, data] {
            auto peer = weak.lock();
            // A peer that is gone or was detached by disconnect while this match lives gets
            // nothing.
            if (!peer || peer->match() != self.lock()) return;
            peer->received.push_back(data);
            if (peer->onData) peer->onData(*peer, data);
        });
    }
    // Success clears any error left by an earlier failed send.
    if (error) error->reset();
    return true;
}

// Runs once; players_ is kept, so players() still lists them, but later sends fail on
// disconnected_.
void Match::disconnect() {
    if (disconnected_) return;
    disconnected_ = true;
    for (const auto& peer : peers_) {
        peer->match_.reset();
        peer->connected_ = false;
    }
}

} // namespace gk
