#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"

namespace gk {

class Player;
using PlayerPtr = std::shared_ptr<Player>;

// A player of the game services: the local player or one met in a match.
class Player : public std::enable_shared_from_this<Player> {
public:
    Player() = default;
    Player(std::string playerID, std::string alias) : playerID_(std::move(playerID)), alias_(std::move(alias)) {}
    virtual ~Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static PlayerPtr make(std::string playerID, std::string alias) {
        return std::make_shared<Player>(std::move(playerID), std::move(alias));
    }

    virtual std::string playerID() const { return playerID_; }
    virtual std::string alias() const { return alias_; }
    std::string displayName() const { return alias(); }

    using LoadPlayersHandler = std::function<void(std::vector<PlayerPtr> players, OptionalError error)>;
    // The players with those identifiers (the local player and the matchmaker's peers), in the
    // order asked; answered on the main queue. An identifier that names no known player fails
    // the whole request with InvalidPlayer.
    static void loadPlayersForIdentifiers(std::vector<std::string> identifiers, LoadPlayersHandler handler);

private:
    std::string playerID_;
    std::string alias_;
};

} // namespace gk
