#pragma once
#include <cstdint>
#include <memory>

namespace gk {

// What a match needs: how many players (the local player included), and which group and
// roles (attribute bits) they play.
class MatchRequest {
public:
    static constexpr int kMaxPlayersAllowed = 4;
    static std::shared_ptr<MatchRequest> make() { return std::make_shared<MatchRequest>(); }

    int minPlayers = 2;
    int maxPlayers = 2;
    int playerGroup = 0;
    uint32_t playerAttributes = 0;

    // 2 <= minPlayers <= maxPlayers <= 4.
    bool isValid() const { return minPlayers >= 2 && minPlayers <= maxPlayers && maxPlayers <= kMaxPlayersAllowed; }
};

using MatchRequestPtr = std::shared_ptr<MatchRequest>;

} // namespace gk
