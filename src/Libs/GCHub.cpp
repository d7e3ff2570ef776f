#include "Libs/GCHub.h"

#include "Platform/Foundation/EventLog.h"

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
