#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/GameKit/Invite.h"
#include "Platform/GameKit/Match.h"
#include "Platform/GameKit/MatchmakerViewController.h"

// What the Game Center wrapper tells its delegate view controller. A view controller adopts it
// by also deriving from this class; every member is optional: the wrapper calls only the ones
// that are set, and nothing when the controller does not adopt the protocol.
class GCHubDelegate {
public:
    virtual ~GCHubDelegate() = default;

    // The local player's signed-in state changed; also false each time an operation finds the
    // player signed out.
    std::function<void(bool authenticated)> GCHubAuthenticated;
    // Both achievement caches hold entries.
    std::function<void()> GCHubInCache;
    // The players of a new match are loaded.
    std::function<void(const gk::MatchPtr& match)> GCHubMatchStartedWithMatch;
    // Data arrived in the current match.
    std::function<void(const gk::MatchPtr& match, const gk::Data& data, const std::string& playerID)> GCHubMatchRecept;
    // The current match was disconnected.
    std::function<void()> GCHubMatchEnded;
    // Matchmaking was cancelled or failed.
    std::function<void()> GCHubMatchCancel;
    // The player accepted an invitation; the delegate presents the matchmaker screen.
    std::function<void(const std::shared_ptr<gk::MatchmakerViewController>& controller, const gk::InvitePtr& invite)>
        GCHubDidAcceptInviteWithGmkVC;
};
