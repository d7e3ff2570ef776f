// Matches: the matchmaker screen, the current match and its players, data sent to all of them,
// and the callbacks of the match and the matchmaker. At most one match is current (a new
// request disconnects the old one); callbacks about any other match are ignored, and the
// delegate hears each start, data, end and cancel.
#include "Libs/GCHub.h"

#include "Libs/GCHubShared.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/GameKit/Matchmaker.h"
#include "Platform/Services/Device.h"

using gchub::shared;
using gchub::tell;

// Only fills a request from the arguments; every check happens in findMatchWithRequest.
void GCHub::findMatch(int minPlayers, int maxPlayers, int playerGroup, uint32_t playerAttributes) {
    gk::MatchRequest request;
    request.minPlayers = minPlayers;
    request.maxPlayers = maxPlayers;
    request.playerGroup = playerGroup;
    request.playerAttributes = playerAttributes;
    findMatchWithRequest(request);
}

void GCHub::findMatchWithRequest(const gk::MatchRequest& request) {
    if (!isSignedIn()) return signedOutReport();
    // Checks run in order: signed in, then a delegate view controller to present from, whose
    // absence is reported as noDelegate.
    auto controller = shared().delegateViewController.lock();
    if (!controller) return handleError(GCHubError::Case::noDelegate);
    // The old match is ended before the new screen appears, so the delegate may hear
    // GCHubMatchEnded first.
    disconnectMatch();
    auto matchmaker = gk::MatchmakerViewController::make(request);
    if (!matchmaker) return;
    // The matchmaker reports to the shared instance through the callbacks below.
    if (const auto& hub = shared().instance) matchmaker->matchmakerDelegate = hub;
    controller->presentViewController(matchmaker, true);
}

void GCHub::matchmakerViewControllerDidFindMatch(gk::MatchmakerViewController& controller, const gk::MatchPtr& found) {
    controller.dismissViewController(true);
    // The stored match is replaced even by a null one, which leaves no current match.
    match = found;
    if (!found) return;
    found->delegate = weak_from_this();
    // Players are loaded at once only when no more are expected and the system is 8.0 or later.
    // Otherwise matchPlayerDidChangeState starts the load when a player connects and none are
    // still expected.
    if (found->expectedPlayerCount() == 0 && svc::Device::current().systemVersionAtLeast("8.0")) loadMatchPlayers();
}

void GCHub::loadMatchPlayers() {
    if (!match) return debugPrint("No Match");
    std::vector<std::string> identifiers;
    for (const auto& player : match->players()) identifiers.push_back(player->playerID());
    std::weak_ptr<GCHub> weak = weak_from_this();
    // The match is captured so that matchmaking is finished and announced for the match that began
    // the load, even if the current one changes meanwhile. The weak pointer makes the answer do
    // nothing once the instance is gone.
    gk::MatchPtr loading = match;
    gk::Player::loadPlayersForIdentifiers(identifiers, [weak, loading](std::vector<gk::PlayerPtr> players,
                                                                       gk::OptionalError error) {
        auto hub = weak.lock();
        if (!hub) return;
        if (error) {
            debugPrint(GCHubError::error("Error retrieving player info: " + error->localizedDescription).message());
            // A lookup error ends the current match rather than starting one with unknown players.
            return disconnectMatch();
        }
        if (hub->debugModeGetSet)
            for (const auto& player : players) debugPrint("Found player: " + player->alias());
        hub->playersInMatch = std::move(players);
        gk::Matchmaker::sharedMatchmaker().finishMatchmakingForMatch(loading);
        tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchStartedWithMatch, loading);
    });
}

void GCHub::sendDataToAllPlayers(const gk::Data& data, gk::MatchSendDataMode mode) {
    if (!isSignedIn()) return signedOutReport();
    GCHub* hub = requiredInstance();
    if (!hub) return;
    if (!hub->match) return debugPrint("No Match");
    gk::OptionalError error;
    // A true return means the data was sent; the error it fills is not read.
    if (hub->match->sendDataToAllPlayers(data, mode, &error)) return debugPrint("Succes sending data all Player");
    // disconnectMatch already tells GCHubMatchEnded if a match was current, and the delegate hears
    // it once more below.
    disconnectMatch();
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchEnded);
    debugPrint("Fail sending data all Player");
}

void GCHub::disconnectMatch() {
    if (!isSignedIn()) return signedOutReport();
    GCHub* hub = requiredInstance();
    if (!hub || !hub->match) return;
    debugPrint("Disconnect from match");
    hub->match->disconnect();
    hub->match.reset();
    // delegateViewController prints the reason when the view controller is gone. The match is
    // cleared before the delegate hears the end.
    tell(delegateViewController(), &GCHubDelegate::GCHubMatchEnded);
}

gk::MatchPtr GCHub::currentMatch() {
    if (!isSignedIn()) {
        signedOutReport();
        return nullptr;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return nullptr;
    if (!hub->match) debugPrint("No Match");
    return hub->match;
}

std::optional<std::vector<gk::PlayerPtr>> GCHub::playersInCurrentMatch() {
    if (!isSignedIn()) {
        signedOutReport();
        return std::nullopt;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return std::nullopt;
    // Players are returned only after loadMatchPlayers has filled them for a current match.
    if (hub->match && !hub->playersInMatch.empty()) return hub->playersInMatch;
    debugPrint("No Match");
    return std::nullopt;
}

void GCHub::matchDidReceiveData(gk::Match& from, const gk::Data& data, const gk::PlayerPtr& player) {
    GCHub* hub = requiredInstance();
    // Data from any match but the current one is dropped; a null sender is passed on as an empty
    // player ID.
    if (!hub || hub->match.get() != &from) return;
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchRecept, hub->match, data,
         player ? player->playerID() : std::string());
}

void GCHub::matchPlayerDidChangeState(gk::Match& from, const gk::PlayerPtr&, gk::PlayerConnectionState state) {
    if (match.get() != &from) return;
    // Any one player disconnecting ends the whole match.
    if (state == gk::PlayerConnectionState::Disconnected) {
        disconnectMatch();
    } else if (state == gk::PlayerConnectionState::Connected && match.get() == &from && from.expectedPlayerCount() == 0 &&
               svc::Device::current().systemVersionAtLeast("8.0")) {
        loadMatchPlayers();
    }
}

void GCHub::matchDidFailWithError(gk::Match& from, const gk::OptionalError& error) {
    // Callbacks about another match, or without an error, are ignored.
    if (match.get() != &from || !error) return;
    debugPrint(GCHubError::error("Match failed with error: Optional(\"" + error->localizedDescription + "\")").message());
    disconnectMatch();
}

void GCHub::matchmakerViewControllerWasCancelled(gk::MatchmakerViewController& controller) {
    // Cancel and failure are handled alike: the screen is dismissed and the delegate hears
    // GCHubMatchCancel.
    controller.dismissViewController(true);
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchCancel);
    debugPrint("Player cancels the matchmaking request");
}

void GCHub::matchmakerViewControllerDidFailWithError(gk::MatchmakerViewController& controller, const gk::Error& error) {
    controller.dismissViewController(true);
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchCancel);
    debugPrint(GCHubError::error("Error finding match: " + error.localizedDescription + "\n").message());
}

void GCHub::playerDidAcceptInvite(const gk::PlayerPtr&, const gk::InvitePtr& accepted) {
    auto matchmaker = gk::MatchmakerViewController::make(accepted);
    if (!matchmaker) return debugPrint(GCHubError::error("GKMatchmakerViewController invite to accept nil").message());
    matchmaker->matchmakerDelegate = weak_from_this();
    auto presenter = delegateViewController();
    if (!presenter) return;
    // If the view controller does not derive from GCHubDelegate, the invitation screen is never
    // presented. With the callback set, the delegate presents it; otherwise the wrapper does.
    auto* delegate = dynamic_cast<GCHubDelegate*>(presenter.get());
    if (!delegate) return;
    if (delegate->GCHubDidAcceptInviteWithGmkVC)
        delegate->GCHubDidAcceptInviteWithGmkVC(matchmaker, accepted);
    else
        presenter->presentViewController(matchmaker, true);
}

void GCHub::playerDidRequestMatchWithRecipients(const gk::PlayerPtr&, const std::vector<gk::PlayerPtr>&) {
    // These three request callbacks only log their name.
    fnd::consoleLog("didRequestMatchWithRecipients");
}

void GCHub::playerDidRequestMatchWithOtherPlayers(const gk::PlayerPtr&, const std::vector<gk::PlayerPtr>&) {
    fnd::consoleLog("didRequestMatchWithOtherPlayers");
}

void GCHub::playerDidRequestMatchWithPlayers(const gk::PlayerPtr&, const std::vector<std::string>&) {
    fnd::consoleLog("didRequestMatchWithPlayers");
}
