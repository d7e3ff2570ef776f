#include "Libs/GCHub.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Reachability.h"

namespace {
std::weak_ptr<ui::ViewController>& presenter() {
    static std::weak_ptr<ui::ViewController> controller;
    return controller;
}
} // namespace

void GCHub::reportScore(const std::string& leaderboardIdentifier, int64_t value) {
    if (!networkReachable) {
        fnd::consoleLog("GCHub: network is not reachable, score not reported");
        return;
    }
    if (!playerAuthenticated) {
        fnd::consoleLog("GCHub: player is not signed in to Game Center, score not reported");
        return;
    }
    fnd::EventLog::emit("leaderboard", {{"identifier", leaderboardIdentifier}, {"value", value}});
}

void GCHub::sharedInstance(const ui::ViewControllerPtr& viewController) { presenter() = viewController; }

bool GCHub::isConnectedToNetwork() { return networkReachable && svc::Reachability::isConnectedToNetwork(); }

void GCHub::showLeaderboard(std::optional<std::string> leaderboardIdentifier, std::function<void(bool)> completion) {
    const bool shown = !presenter().expired();
    if (!shown) fnd::consoleLog("GCHub: no view controller to present from");
    else fnd::EventLog::emit("leaderboard-screen", {{"identifier", leaderboardIdentifier ? fnd::Value(*leaderboardIdentifier) : fnd::Value()}});
    if (completion) completion(shown);
}
