#pragma once
#include <cstdint>
#include <string>

// The Game Center wrapper: what a run reports of it.
class GCHub {
public:
    GCHub() = delete;

    // Conditions of a report; both hold unless a test or the platform says otherwise.
    static inline bool networkReachable = true;
    static inline bool playerAuthenticated = true;

    // Reports one score of `value` to the leaderboard (event "leaderboard" with the identifier
    // and value) when the network is reachable and the player is signed in; otherwise prints
    // why not. Never fails towards the caller.
    static void reportScore(const std::string& leaderboardIdentifier, int64_t value);
};
