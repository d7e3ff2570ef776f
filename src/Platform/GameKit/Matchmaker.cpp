/*
 * Simulates matchmaking and match traffic inside the process. Each ScriptedPeer action is queued
 * on the main queue through inMatch, which checks again when it runs that the peer is still in the
 * same live match; a step for a peer that has left, or for a match the local player has
 * disconnected from, is dropped. The shared Matchmaker holds the peers, weak references to
 * finished matches, and a generation counter. A matchmaker screen starts search, which runs again
 * every searchSeconds until enough free peers exist, then builds the Match and passes it to the
 * screen's found. resetForTesting bumps the generation so that searches queued before it do
 * nothing.
 */
#include "Platform/GameKit/Matchmaker.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/MatchmakerViewController.h"

namespace gk {
namespace {

// Runs the step on the main queue with the peer and its match, while the peer is still in
// that match and the local player has not left it.
template <typename Step>
void inMatch(ScriptedPeer& peer, Step step) {
    // shared_from_this needs the peer to be owned by a shared_ptr already. The weak references let
    // the queued step find out whether the peer or the match has gone away.
    std::weak_ptr<ScriptedPeer> weak = peer.shared_from_this();
    std::weak_ptr<Match> match = peer.match();
    // A peer with no match queues nothing.
    if (!match.lock()) return;
    fnd::DispatchQueue::main().async([weak, match, step] {
        auto p = weak.lock();
        auto m = match.lock();
        // The peer's current match is compared when the step runs: a peer that disconnected
        // (match_ reset) or joined another match in between skips the step.
        if (!p || !m || p->match() != m || m->isDisconnected()) return;
        step(*p, m);
    });
}

} // namespace

void ScriptedPeer::send(Data data) {
    inMatch(*this, [data](ScriptedPeer& peer, const MatchPtr& match) {
        // Data sent by a late peer before its connect() is dropped silently.
        if (!peer.isConnected()) return;
        if (auto delegate = match->delegate.lock()) delegate->matchDidReceiveData(*match, data, peer.player);
    });
}

void ScriptedPeer::connect() {
    inMatch(*this, [](ScriptedPeer& peer, const MatchPtr& match) {
        // A repeated connect is ignored, so the player is not added twice and the expected count
        // is not lowered twice.
        if (peer.connected_) return;
        peer.connected_ = true;
        match->players_.push_back(peer.player);
        // The clamp keeps the count from going below zero.
        match->expectedPlayerCount_ = std::max(0, match->expectedPlayerCount_ - 1);
        if (auto delegate = match->delegate.lock())
            delegate->matchPlayerDidChangeState(*match, peer.player, PlayerConnectionState::Connected);
    });
}

void ScriptedPeer::disconnect() {
    inMatch(*this, [](ScriptedPeer& peer, const MatchPtr& match) {
        auto& players = match->players_;
        // Removes every entry for the player; this does nothing for a late peer that never
        // connected.
        players.erase(std::remove(players.begin(), players.end(), peer.player), players.end());
        // A late peer that leaves before connecting is no longer expected. A connected peer was
        // already taken off the count when it connected.
        if (!peer.connected_) match->expectedPlayerCount_ = std::max(0, match->expectedPlayerCount_ - 1);
        peer.connected_ = false;
        // With match_ reset, steps still queued for this peer fail inMatch's check, and the next
        // search can take the peer again.
        peer.match_.reset();
        if (auto delegate = match->delegate.lock())
            delegate->matchPlayerDidChangeState(*match, peer.player, PlayerConnectionState::Disconnected);
    });
}

void ScriptedPeer::failMatch(Error error) {
    // Only the delegate hears of it; the match's players and counts stay as they are.
    inMatch(*this, [error](ScriptedPeer&, const MatchPtr& match) {
        if (auto delegate = match->delegate.lock()) delegate->matchDidFailWithError(*match, error);
    });
}

InvitePtr ScriptedPeer::inviteLocalPlayer(int playerGroup, uint32_t playerAttributes) {
    auto invite = std::make_shared<Invite>();
    invite->sender = player;
    invite->playerGroup = playerGroup;
    invite->playerAttributes = playerAttributes;
    // A weak reference, so the invite does not keep the peer alive; search uses it to seat the
    // inviter first.
    invite->peer = weak_from_this();
    // Listeners run later on the main queue, so the caller already holds the invite when they hear
    // of it.
    fnd::DispatchQueue::main().async([invite] {
        auto local = LocalPlayer::localPlayer();
        for (const auto& listener : local->listeners()) listener->playerDidAcceptInvite(local, invite);
    });
    return invite;
}

Matchmaker& Matchmaker::sharedMatchmaker() {
    static Matchmaker* matchmaker = new Matchmaker;  // used until the process ends
    return *matchmaker;
}

void Matchmaker::finishMatchmakingForMatch(const MatchPtr& match) {
    // Null matches and duplicates are ignored.
    if (match && !isFinished(match)) finished_.push_back(match);
}

bool Matchmaker::isFinished(const MatchPtr& match) const {
    // Expired entries lock to null and so never equal a live match.
    return std::any_of(finished_.begin(), finished_.end(), [&](const auto& m) { return m.lock() == match; });
}

ScriptedPeerPtr Matchmaker::addPeer(std::string playerID, std::string alias) {
    auto peer = std::make_shared<ScriptedPeer>(std::move(playerID), std::move(alias));
    peers_.push_back(peer);
    return peer;
}

ScriptedPeerPtr Matchmaker::peer(const std::string& playerID) const {
    // addPeer does not reject duplicate IDs; the first peer added with the ID wins.
    for (const auto& p : peers_)
        if (p->player->playerID() == playerID) return p;
    return nullptr;
}

void Matchmaker::resetForTesting() {
    // Peers are freed from their matches before being dropped, so a test still holding one sees it
    // idle, and its queued steps are skipped.
    for (const auto& p : peers_) {
        p->match_.reset();
        p->connected_ = false;
    }
    peers_.clear();
    finished_.clear();
    failNextMatchmaking.reset();
    failPlayerLoads = false;
    failSends = false;
    searchSeconds = 0.5;
    // Every search captured the generation when it started; after this bump, each search queued
    // earlier returns at its check.
    ++generation_;
}

void Matchmaker::startMatchmaking(const std::shared_ptr<MatchmakerViewController>& controller) {
    search(controller, generation_);
}

void Matchmaker::search(std::weak_ptr<MatchmakerViewController> weak, int generation) {
    // this is captured raw; the shared matchmaker is never deleted.
    fnd::DispatchQueue::main().asyncAfter(searchSeconds, [this, weak, generation] {
        auto controller = weak.lock();
        // Stops for good once the screen is gone, a reset has happened, or the screen has left
        // Searching (cancelled, failed or found).
        if (!controller || generation != generation_ || controller->status() != MatchmakerViewController::Status::Searching)
            return;
        // The failure is used up, so only one matchmaking fails per setting.
        if (failNextMatchmaking) {
            Error error = *failNextMatchmaking;
            failNextMatchmaking.reset();
            controller->failed(error);
            return;
        }
        const MatchRequest& request = controller->request();
        std::vector<ScriptedPeerPtr> chosen;
        // Only free, not-yet-chosen peers are taken, and the local player holds one seat. For
        // example, maxPlayers 4 takes at most 3 peers.
        auto take = [&](const ScriptedPeerPtr& p) {
            if (p && !p->match() && int(chosen.size()) < request.maxPlayers - 1 &&
                std::find(chosen.begin(), chosen.end(), p) == chosen.end())
                chosen.push_back(p);
        };
        // The inviter is offered first so that peers_ cannot fill its seat; an inviter already in
        // a match is skipped like any other peer.
        if (controller->invite()) take(controller->invite()->peer.lock());
        for (const auto& p : peers_) take(p);
        // For example, minPlayers 3 needs 2 free peers. With only 1 free, the search runs again
        // after searchSeconds and rebuilds chosen from scratch.
        if (int(chosen.size()) < request.minPlayers - 1) {
            search(weak, generation);
            return;
        }
        auto match = std::make_shared<Match>();
        for (const auto& p : chosen) {
            p->match_ = match;
            match->peers_.push_back(p);
            // A late joiner is counted as expected, not as a player, until its connect().
            if (p->joinsLater) {
                ++match->expectedPlayerCount_;
            } else {
                p->connected_ = true;
                match->players_.push_back(p->player);
            }
        }
        // found sets the status to Found, so no later round for this screen goes on.
        controller->found(match);
    });
}

} // namespace gk
