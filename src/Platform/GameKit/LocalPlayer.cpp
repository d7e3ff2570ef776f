/*
 * Signs the local player in or out from a process-wide switch that starts from ZM_GC_SIGNED_IN and
 * can be flipped with setSignedInSwitch. localPlayer() hands out one shared instance, whose
 * authenticate handler is answered once on the main queue after being set and again,
 * synchronously, each time the switch changes its state, just before the change notification.
 * Identity comes from the effective user's login name.
 */
#include "Platform/GameKit/LocalPlayer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/ViewController.h"

namespace gk {
namespace {

// Unset means on; only exactly "0", "off", "no" or "false" mean off, so "OFF" or "1" leave it on.
bool switchFromEnvironment() {
    const char* value = std::getenv("ZM_GC_SIGNED_IN");
    if (!value) return true;
    std::string_view v(value);
    return !(v == "0" || v == "off" || v == "no" || v == "false");
}

// The environment is read once, at first use; setSignedInSwitch and resetForTesting overwrite the
// value.
bool& signedInSwitchValue() {
    static bool on = switchFromEnvironment();
    return on;
}

// Filled lazily by localPlayer(); resetForTesting replaces it, and holders of the old pointer keep
// the old object.
std::shared_ptr<LocalPlayer>& localPlayerSlot() {
    static std::shared_ptr<LocalPlayer> player;
    return player;
}

Error signedOutError() {
    return {ErrorCode::Cancelled, "Sign-in to game services is switched off."};
}

} // namespace

void LocalPlayerListener::playerDidAcceptInvite(const PlayerPtr&, const InvitePtr&) {}
void LocalPlayerListener::playerDidRequestMatchWithRecipients(const PlayerPtr&, const std::vector<PlayerPtr>&) {}
void LocalPlayerListener::playerDidRequestMatchWithOtherPlayers(const PlayerPtr&, const std::vector<PlayerPtr>&) {}
void LocalPlayerListener::playerDidRequestMatchWithPlayers(const PlayerPtr&, const std::vector<std::string>&) {}

LocalPlayer::LocalPlayer() : authenticated_(signedInSwitchValue()) {}

std::shared_ptr<LocalPlayer> LocalPlayer::localPlayer() {
    auto& player = localPlayerSlot();
    if (!player) player = std::make_shared<LocalPlayer>();
    return player;
}

// Signed out gives an empty alias, but playerID always uses the login name, so stored scores keep
// their key across sign-ins.
std::string LocalPlayer::alias() const { return authenticated_ ? loginName() : std::string(); }

std::string LocalPlayer::playerID() const { return "L:" + loginName(); }

void LocalPlayer::setAuthenticateHandler(AuthenticateHandler handler) {
    handler_ = std::move(handler);
    if (!handler_) return;
    // Needs the player owned by a shared_ptr, as localPlayer() ensures; held weakly so a replaced
    // player is not kept alive by the queued answer.
    std::weak_ptr<LocalPlayer> weak = std::static_pointer_cast<LocalPlayer>(shared_from_this());
    fnd::DispatchQueue::main().async([weak] {
        if (auto player = weak.lock()) player->answerHandler();
    });
}

void LocalPlayer::answerHandler() {
    if (!handler_) return;
    // A copy, so the handler can replace handler_ during the call without destroying the function
    // that is running.
    auto handler = handler_;  // the handler may replace itself
    if (authenticated_)
        handler(nullptr, std::nullopt);
    else
        handler(nullptr, signedOutError());
}

void LocalPlayer::registerListener(std::weak_ptr<LocalPlayerListener> listener) { listeners_.push_back(std::move(listener)); }

void LocalPlayer::unregisterAllListeners() { listeners_.clear(); }

std::vector<std::shared_ptr<LocalPlayerListener>> LocalPlayer::listeners() const {
    std::vector<std::shared_ptr<LocalPlayerListener>> alive;
    for (const auto& weak : listeners_)
        if (auto l = weak.lock()) alive.push_back(std::move(l));
    return alive;
}

// The switch is stored even when nothing changes; the player is created if needed and is then
// updated, answered and announced, in that order.
void LocalPlayer::setSignedInSwitch(bool on) {
    signedInSwitchValue() = on;
    auto player = localPlayer();
    if (player->authenticated_ == on) return;
    player->authenticated_ = on;
    player->answerHandler();
    fnd::NotificationCenter::defaultCenter().post(kPlayerAuthenticationDidChangeNotificationName, player.get());
}

bool LocalPlayer::signedInSwitch() { return signedInSwitchValue(); }

std::string LocalPlayer::loginName() {
    // Effective user's entry first, then USER, then "Player"; empty names are passed over.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

void LocalPlayer::resetForTesting() {
    signedInSwitchValue() = switchFromEnvironment();
    localPlayerSlot() = std::make_shared<LocalPlayer>();
}

} // namespace gk
