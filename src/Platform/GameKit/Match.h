#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/Player.h"

namespace gk {

class Match;
class ScriptedPeer;
using MatchPtr = std::shared_ptr<Match>;
using Data = std::vector<uint8_t>;

enum class MatchSendDataMode { Reliable = 0, Unreliable = 1 };
enum class PlayerConnectionState { Unknown = 0, Connected = 1, Disconnected = 2 };

// Told what happens in a match; every call comes from the main queue.
class MatchDelegate {
public:
    virtual ~MatchDelegate() = default;
    virtual void matchDidReceiveData(Match& match, const Data& data, const PlayerPtr& player);
    virtual void matchPlayerDidChangeState(Match& match, const PlayerPtr& player, PlayerConnectionState state);
    virtual void matchDidFailWithError(Match& match, const OptionalError& error);
};

// A match of the local player with other players: here, the matchmaker's scripted peers, each
// acting in this process (see Matchmaker.h). Players still expected have not connected yet.
class Match : public std::enable_shared_from_this<Match> {
public:
    // The other players who are connected, in the order they joined.
    const std::vector<PlayerPtr>& players() const { return players_; }
    int expectedPlayerCount() const { return expectedPlayerCount_; }
    std::weak_ptr<MatchDelegate> delegate;

    // Sends the bytes to every connected player. False, with the reason in *error, when the
    // local player has left the match, nobody is connected or the backend fails the send.
    bool sendDataToAllPlayers(const Data& data, MatchSendDataMode mode, OptionalError* error = nullptr);
    // The local player leaves; the match sends and receives nothing more.
    void disconnect();
    bool isDisconnected() const { return disconnected_; }

    // The peers of the match, connected or expected.
    const std::vector<std::shared_ptr<ScriptedPeer>>& peers() const { return peers_; }

private:
    friend class Matchmaker;
    friend class ScriptedPeer;
    std::vector<PlayerPtr> players_;
    std::vector<std::shared_ptr<ScriptedPeer>> peers_;
    int expectedPlayerCount_ = 0;
    bool disconnected_ = false;
};

} // namespace gk
