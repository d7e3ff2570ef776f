#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/Invite.h"
#include "Platform/GameKit/Match.h"

namespace gk {

class MatchmakerViewController;

// Another player of a local match, acted by a script: tests and the driver make peers, say what
// each does with data it receives, and make it send, connect late, leave or fail the match.
// Everything a peer does reaches the local player through the main queue.
class ScriptedPeer : public std::enable_shared_from_this<ScriptedPeer> {
public:
    ScriptedPeer(std::string playerID, std::string alias) : player(Player::make(std::move(playerID), std::move(alias))) {}

    PlayerPtr player;
    // Found for a match but connected only when connect() is called.
    bool joinsLater = false;
    // Called with each message the local player sends it; may send() replies.
    std::function<void(ScriptedPeer& peer, const Data& data)> onData;
    // Every message received, in order.
    std::vector<Data> received;

    std::shared_ptr<Match> match() const { return match_.lock(); }
    bool isConnected() const { return connected_; }

    // Sends bytes to the local player in the peer's match.
    void send(Data data);
    // A late peer joins its match.
    void connect();
    // Leaves its match.
    void disconnect();
    // Its match fails with the error.
    void failMatch(Error error);
    // Invites the local player, who accepts: every local-player listener hears of it.
    InvitePtr inviteLocalPlayer(int playerGroup = 0, uint32_t playerAttributes = 0);

private:
    friend class Match;
    friend class Matchmaker;
    std::weak_ptr<Match> match_;
    bool connected_ = false;
};

using ScriptedPeerPtr = std::shared_ptr<ScriptedPeer>;

// Matchmaking in this process: a matchmaker screen that appears looks, every searchSeconds,
// for free peers (the inviter first for an invitation), and makes a match once at least
// minPlayers - 1 are free, taking up to maxPlayers - 1 of them. Main thread only.
class Matchmaker {
public:
    static Matchmaker& sharedMatchmaker();

    // Matchmaking for the match is over; its players are known.
    void finishMatchmakingForMatch(const MatchPtr& match);
    bool isFinished(const MatchPtr& match) const;

    // The scripted side.
    ScriptedPeerPtr addPeer(std::string playerID, std::string alias);
    const std::vector<ScriptedPeerPtr>& peers() const { return peers_; }
    ScriptedPeerPtr peer(const std::string& playerID) const;
    double searchSeconds = 0.5;
    // The next matchmaking fails with this error.
    std::optional<Error> failNextMatchmaking;
    // Loading players fails while on.
    bool failPlayerLoads = false;
    // Sending data fails while on.
    bool failSends = false;
    // No peers, no failures, no matches.
    void resetForTesting();

    // Used by the matchmaker screen.
    void startMatchmaking(const std::shared_ptr<MatchmakerViewController>& controller);

private:
    Matchmaker() = default;
    void search(std::weak_ptr<MatchmakerViewController> controller, int generation);
    std::vector<ScriptedPeerPtr> peers_;
    std::vector<std::weak_ptr<Match>> finished_;
    int generation_ = 0;
};

} // namespace gk
