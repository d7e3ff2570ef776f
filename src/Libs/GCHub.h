#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/UIKit/ViewController.h"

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

    // Makes the view controller (kept weakly) the one screens are presented from.
    static void sharedInstance(const ui::ViewControllerPtr& viewController);
    // The network can be reached (and the switch above allows it).
    static bool isConnectedToNetwork();
    // The leaderboard screen (the default board without an identifier), reported as event
    // "leaderboard-screen"; the completion gets whether it was shown.
    static void showLeaderboard(std::optional<std::string> leaderboardIdentifier = std::nullopt,
                                std::function<void(bool)> completion = {});
};
