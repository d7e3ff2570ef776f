#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Libs/GCHubDelegate.h"
#include "Platform/GameKit/Achievement.h"
#include "Platform/GameKit/AchievementDescription.h"
#include "Platform/GameKit/GameCenterViewController.h"
#include "Platform/GameKit/Leaderboard.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/Match.h"
#include "Platform/GameKit/MatchRequest.h"
#include "Platform/GameKit/MatchmakerViewController.h"
#include "Platform/GameKit/Score.h"
#include "Platform/UIKit/ViewController.h"

// Why a Game Center request failed, with the text the wrapper prints for it.
class GCHubError {
public:
    enum class Case { error, cantCachingGKAchievementDescription, cantCachingGKAchievement, noAchievement, empty,
                      noConnection, notLogin, noDelegate };

    GCHubError(Case c) : case_(c) {}
    static GCHubError error(std::optional<std::string> payload) {
        GCHubError e(Case::error);
        e.payload_ = std::move(payload);
        return e;
    }

    Case kind() const { return case_; }
    // The text; for `error`, the payload ("nil" without one).
    std::string message() const;
    // The case's name ("noDelegate").
    std::string caseName() const;

private:
    Case case_;
    std::optional<std::string> payload_;
};

class GCHubTimer;

// The game's one gateway to Game Center: one process-wide instance, made by the first
// sharedInstance call (which also starts sign-in), that remembers weakly the view controller
// its screens are presented from. Every request runs behind guards, in the order each
// operation gives: the identifier is not empty, the network is reachable, the local player is
// signed in. A failing guard ends the request, answers its completion (if any) with the
// failure value, and prints the reason when debug output is on.
//
// Debug output and the sign-in screen's presentation go through the main queue; the local
// game services answer on the main queue too, so every completion runs on the main thread.
// Where the wrapper cannot go on (no instance yet, no view controller to present from) it
// prints the reason and skips that step.
class GCHub : public gk::GameCenterControllerDelegate,
              public gk::MatchmakerViewControllerDelegate,
              public gk::MatchDelegate,
              public gk::LocalPlayerListener,
              public std::enable_shared_from_this<GCHub> {
public:
    // Made by sharedInstance only.
    GCHub();
    ~GCHub() override;

    std::map<std::string, gk::AchievementPtr> achievementsCache;
    std::map<std::string, gk::AchievementDescriptionPtr> achievementsDescriptionCache;
    // Completed achievements whose banner waits: identifier -> identifier.
    std::map<std::string, std::string> achievementsCacheShowAfter;
    std::shared_ptr<GCHubTimer> timerNetAndPlayer;  // the retry timer, while it runs
    bool debugModeGetSet = false;
    gk::MatchPtr match;
    std::vector<gk::PlayerPtr> playersInMatch;
    gk::PlayerPtr invitedPlayer;  // kept for callers; no operation uses it
    gk::InvitePtr invite;         // kept for callers; no operation uses it

    using BoolCompletion = std::function<void(bool)>;

    // The shared instance: the first call makes it and starts sign-in; every call makes the
    // view controller the one screens are presented from.
    static std::shared_ptr<GCHub> sharedInstance(const ui::ViewControllerPtr& viewController);
    static bool debugMode();
    static void setDebugMode(bool on);
    // Reachability of the network: reachable and no connection required.
    static bool isConnectedToNetwork();

    // Screens and banners.
    static void showGameCenter(BoolCompletion completion = {});
    static void showChallenges(BoolCompletion completion = {});
    static void showBanner(const std::string& title, const std::string& message, std::function<void()> completion = {});
    static void openGameCenterApp(BoolCompletion completion = {});

    // Leaderboards.
    static void reportScore(const std::string& leaderboardIdentifier, int64_t value);
    static void showLeaderboard(std::optional<std::string> leaderboardIdentifier = std::nullopt,
                                BoolCompletion completion = {});
    static void loadLeaderboards(std::function<void(std::optional<std::vector<gk::LeaderboardPtr>>)> completion);
    static void loadLocalPlayerScore(const std::string& leaderboardIdentifier, std::function<void(gk::ScorePtr)> completion);
    struct BestScore {
        std::string displayName;
        int64_t value = 0;
        int rank = 0;
    };
    static void loadBestScore(const std::string& leaderboardIdentifier,
                              std::function<void(std::optional<BestScore>)> completion);

    // Achievements.
    using AchievementPair = std::pair<gk::AchievementPtr, gk::AchievementDescriptionPtr>;
    static void showAchievements(BoolCompletion completion = {});
    static void loadAchievementWithDescription(const std::string& identifier,
                                               std::function<void(std::optional<AchievementPair>)> completion);
    static gk::AchievementPtr cachedAchievement(const std::string& identifier);
    static void reportAchievement(const std::string& identifier, double percent, bool showBannerNow, bool addToCurrent);
    static void cachedAchievementDescriptions(std::function<void(std::vector<gk::AchievementDescriptionPtr>)> completion);
    static bool isAchievementCompleted(const std::string& identifier);
    static std::optional<std::vector<gk::AchievementPtr>> achievementsWithPendingBanner();
    static void showPendingAchievementBanners(std::function<void(gk::AchievementPtr)> completion = {});
    static std::optional<double> achievementPercent(const std::string& identifier);
    static void resetAllAchievements(std::function<void(gk::AchievementPtr)> completion = {});

    // Matches.
    static void findMatch(int minPlayers, int maxPlayers, int playerGroup, uint32_t playerAttributes);
    static void findMatchWithRequest(const gk::MatchRequest& request);
    static std::optional<std::vector<gk::PlayerPtr>> playersInCurrentMatch();
    static void disconnectMatch();
    static gk::MatchPtr currentMatch();
    void loadMatchPlayers();
    static void sendDataToAllPlayers(const gk::Data& data, gk::MatchSendDataMode mode);

    // The retry check: once a second while the network is unreachable, then sign-in.
    void checkupNetAndPlayer();

    // Callbacks of the game services.
    void gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) override;
    void matchDidReceiveData(gk::Match& match, const gk::Data& data, const gk::PlayerPtr& player) override;
    void matchPlayerDidChangeState(gk::Match& match, const gk::PlayerPtr& player, gk::PlayerConnectionState state) override;
    void matchDidFailWithError(gk::Match& match, const gk::OptionalError& error) override;
    void matchmakerViewControllerDidFindMatch(gk::MatchmakerViewController& controller, const gk::MatchPtr& match) override;
    void matchmakerViewControllerWasCancelled(gk::MatchmakerViewController& controller) override;
    void matchmakerViewControllerDidFailWithError(gk::MatchmakerViewController& controller, const gk::Error& error) override;
    void playerDidAcceptInvite(const gk::PlayerPtr& player, const gk::InvitePtr& invite) override;
    void playerDidRequestMatchWithRecipients(const gk::PlayerPtr& player, const std::vector<gk::PlayerPtr>& recipients) override;
    void playerDidRequestMatchWithOtherPlayers(const gk::PlayerPtr& player, const std::vector<gk::PlayerPtr>& others) override;
    void playerDidRequestMatchWithPlayers(const gk::PlayerPtr& player, const std::vector<std::string>& playerIDs) override;

    // Internal operations.
    // The view controller to present from; none (the reason printed) when it is gone.
    static ui::ViewControllerPtr delegateViewController();
    static void loginToGameCenter();
    static void handleError(const GCHubError& error);
    static void debugPrint(const std::string& text);
    void authenticationChanged();
    static void loadAchievementDescriptions();
    using CacheList = std::variant<std::vector<gk::AchievementPtr>, std::vector<gk::AchievementDescriptionPtr>>;
    static void cacheAchievements(const std::optional<CacheList>& list);
    static void notifyCachesReady();
    static void showCompletionBanner(const std::string& identifier, std::function<void(gk::AchievementPtr)> completion,
                                     const gk::AchievementPtr& achievement);

    // The sign-in screen is presented while this is on (always).
    static constexpr bool kPresentSignInScreen = true;

    // Forgets the shared instance and the delegate view controller (tests).
    static void resetForTesting();

private:
    static GCHub* requiredInstance();
    static void signedOutReport();
    // The guards of the general screens: network, then signed in; a failure answers the
    // completion with false first, then reports.
    static bool screenGuards(const BoolCompletion& completion);
    static bool isSignedIn();
    static void present(gk::GameCenterViewControllerState state, const std::optional<std::string>& identifier,
                        BoolCompletion completion);
    static bool completed(const gk::Achievement& achievement);
    void checkupBody();
};
