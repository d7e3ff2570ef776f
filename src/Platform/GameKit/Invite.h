#pragma once
#include <cstdint>
#include <memory>

#include "Platform/GameKit/Player.h"

namespace gk {

class ScriptedPeer;

// An invitation to a match that another player sent and the local player accepted.
class Invite {
public:
    PlayerPtr sender;
    int playerGroup = 0;
    uint32_t playerAttributes = 0;
    // The peer that sent it, who joins the match made from it.
    std::weak_ptr<ScriptedPeer> peer;
};

using InvitePtr = std::shared_ptr<Invite>;

} // namespace gk
