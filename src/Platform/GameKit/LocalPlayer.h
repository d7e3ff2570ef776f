#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/Invite.h"
#include "Platform/GameKit/Player.h"

namespace ui {
class ViewController;
}

namespace gk {

// Posted on the default notification centre (object: the local player) each time the local
// player signs in or out.
inline constexpr const char* kPlayerAuthenticationDidChangeNotificationName =
    "GKPlayerAuthenticationDidChangeNotificationName";

// Told about invitations and match requests that reach the local player.
class LocalPlayerListener {
public:
    virtual ~LocalPlayerListener() = default;
    virtual void playerDidAcceptInvite(const PlayerPtr& player, const InvitePtr& invite);
    virtual void playerDidRequestMatchWithRecipients(const PlayerPtr& player, const std::vector<PlayerPtr>& recipients);
    virtual void playerDidRequestMatchWithOtherPlayers(const PlayerPtr& player, const std::vector<PlayerPtr>& others);
    virtual void playerDidRequestMatchWithPlayers(const PlayerPtr& player, const std::vector<std::string>& playerIDs);
};

// The player at this computer. Sign-in is local: the player is signed in from the start, with
// the login name as alias, unless the sign-in switch is off (environment ZM_GC_SIGNED_IN=off at
// start, or setSignedInSwitch). Flipping the switch signs the player in or out at once, calls
// the authenticate handler again and posts the authentication-change notification.
// Main thread only.
class LocalPlayer : public Player {
public:
    LocalPlayer();
    static std::shared_ptr<LocalPlayer> localPlayer();

    bool isAuthenticated() const { return authenticated_; }
    // Empty while signed out.
    std::string alias() const override;
    std::string playerID() const override;

    // Called with a sign-in screen to present (never, here) or an error, possibly several
    // times: once on the main queue after it is set, and again at each change of the switch.
    // Signed in: no screen, no error. Signed out: a Cancelled error.
    using AuthenticateHandler =
        std::function<void(std::shared_ptr<ui::ViewController> signInViewController, OptionalError error)>;
    void setAuthenticateHandler(AuthenticateHandler handler);
    const AuthenticateHandler& authenticateHandler() const { return handler_; }

    // Listeners are held weakly, in the order registered.
    void registerListener(std::weak_ptr<LocalPlayerListener> listener);
    void unregisterAllListeners();
    std::vector<std::shared_ptr<LocalPlayerListener>> listeners() const;

    // The switch of the local backend.
    static void setSignedInSwitch(bool on);
    static bool signedInSwitch();
    // The user's login name ("Player" when the system gives none).
    static std::string loginName();

    // A fresh local player: switch and sign-in from the environment, no handler, no listeners.
    static void resetForTesting();

private:
    void answerHandler();
    bool authenticated_ = false;
    AuthenticateHandler handler_;
    std::vector<std::weak_ptr<LocalPlayerListener>> listeners_;
};

} // namespace gk
