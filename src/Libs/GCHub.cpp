#include "Libs/GCHub.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/GameKit/Matchmaker.h"
#include "Platform/GameKit/NotificationBanner.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/URLOpener.h"

// A repeating timer on the main queue: its action runs every interval until it is invalidated.
class GCHubTimer : public std::enable_shared_from_this<GCHubTimer> {
public:
    static std::shared_ptr<GCHubTimer> scheduled(double interval, std::function<void()> action) {
        auto timer = std::make_shared<GCHubTimer>();
        timer->interval_ = interval;
        timer->action_ = std::move(action);
        timer->arm();
        return timer;
    }
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }

private:
    void arm() {
        std::weak_ptr<GCHubTimer> weak = weak_from_this();
        fnd::DispatchQueue::main().asyncAfter(interval_, [weak] {
            auto timer = weak.lock();
            if (!timer || !timer->valid_) return;
            timer->arm();  // before the action, which may invalidate it
            timer->action_();
        });
    }
    double interval_ = 1;
    std::function<void()> action_;
    bool valid_ = true;
};

namespace {

constexpr const char* kNoInstance = "No Instance, please sharedInstance of GCHub";
constexpr const char* kNotIdentified = "User is not identified to game center";

struct Shared {
    std::shared_ptr<GCHub> instance;
    std::weak_ptr<ui::ViewController> delegateViewController;
};

Shared& shared() {
    static Shared s;
    return s;
}

// Calls a member of the delegate protocol when the controller adopts it and answers it.
template <typename Member, typename... Args>
void tell(const ui::ViewControllerPtr& controller, Member GCHubDelegate::*member, Args&&... args) {
    auto* delegate = dynamic_cast<GCHubDelegate*>(controller.get());
    if (delegate && delegate->*member) (delegate->*member)(std::forward<Args>(args)...);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors and output.

std::string GCHubError::message() const {
    switch (case_) {
        case Case::error: return payload_.value_or("nil");
        case Case::cantCachingGKAchievementDescription:
            return "Can't caching GKAchievementDescription\n( Have you create achievements in ItuneConnect ? )";
        case Case::cantCachingGKAchievement:
            return "Can' t caching GKAchievement\n( Have you create achievements in ItuneConnect ? )";
        case Case::noAchievement:
            return "No GKAchievement and GKAchievementDescription\n\n( Have you create achievements in ItuneConnect ? )";
        case Case::empty: return "\nThe parameter is empty";
        case Case::noConnection: return "No internet connection";
        case Case::notLogin: return kNotIdentified;
        case Case::noDelegate: return "\nDelegate UIViewController not added";
    }
    return "";
}

std::string GCHubError::caseName() const {
    switch (case_) {
        case Case::error: return "error";
        case Case::cantCachingGKAchievementDescription: return "cantCachingGKAchievementDescription";
        case Case::cantCachingGKAchievement: return "cantCachingGKAchievement";
        case Case::noAchievement: return "noAchievement";
        case Case::empty: return "empty";
        case Case::noConnection: return "noConnection";
        case Case::notLogin: return "notLogin";
        case Case::noDelegate: return "noDelegate";
    }
    return "";
}

GCHub* GCHub::requiredInstance() {
    GCHub* hub = shared().instance.get();
    if (!hub) fnd::consoleLog(kNoInstance);
    return hub;
}

void GCHub::debugPrint(const std::string& text) {
    GCHub* hub = requiredInstance();
    if (!hub || !hub->debugModeGetSet) return;
    fnd::DispatchQueue::main().async([line = "\n[Game Center Hub] " + text + "\n"] { fnd::consoleLog(line); });
}

bool GCHub::debugMode() {
    GCHub* hub = requiredInstance();
    return hub && hub->debugModeGetSet;
}

void GCHub::setDebugMode(bool on) {
    if (GCHub* hub = requiredInstance()) hub->debugModeGetSet = on;
}

void GCHub::handleError(const GCHubError& error) {
    if (error.kind() == GCHubError::Case::cantCachingGKAchievementDescription) {
        if (GCHub* hub = requiredInstance()) {
            std::weak_ptr<GCHub> weak = hub->weak_from_this();
            fnd::DispatchQueue::main().async([weak] {
                if (auto h = weak.lock()) h->checkupBody();
            });
        }
    } else if (error.kind() == GCHubError::Case::notLogin) {
        tell(delegateViewController(), &GCHubDelegate::GCHubAuthenticated, false);
    }
    debugPrint(error.message());
}

// ---------------------------------------------------------------------------------------------
// Instance, delegate and sign-in.

GCHub::GCHub() = default;

GCHub::~GCHub() = default;

std::shared_ptr<GCHub> GCHub::sharedInstance(const ui::ViewControllerPtr& viewController) {
    Shared& s = shared();
    if (s.instance) {
        s.delegateViewController = viewController;
        return s.instance;
    }
    auto hub = std::make_shared<GCHub>();
    // Observed while the instance lives: for the process in the game.
    std::weak_ptr<GCHub> weak = hub;
    fnd::NotificationCenter::defaultCenter().addObserver(gk::kPlayerAuthenticationDidChangeNotificationName, nullptr,
                                                         weak, [weak](const fnd::Notification&) {
                                                             if (auto h = weak.lock()) h->authenticationChanged();
                                                         });
    s.instance = hub;
    s.delegateViewController = viewController;
    loginToGameCenter();
    return hub;
}

void GCHub::resetForTesting() {
    Shared& s = shared();
    if (s.instance && s.instance->timerNetAndPlayer) s.instance->timerNetAndPlayer->invalidate();
    s.instance.reset();
    s.delegateViewController.reset();
}

ui::ViewControllerPtr GCHub::delegateViewController() {
    if (!requiredInstance()) return nullptr;
    auto controller = shared().delegateViewController.lock();
    if (!controller) {
        debugPrint(GCHubError(GCHubError::Case::noDelegate).message());
        fnd::consoleLog("Dont work" + GCHubError(GCHubError::Case::noDelegate).caseName());
    }
    return controller;
}

bool GCHub::isSignedIn() { return gk::LocalPlayer::localPlayer()->isAuthenticated(); }

void GCHub::signedOutReport() {
    tell(delegateViewController(), &GCHubDelegate::GCHubAuthenticated, false);
    debugPrint(kNotIdentified);
}

void GCHub::loginToGameCenter() {
    auto player = gk::LocalPlayer::localPlayer();
    if (player->isAuthenticated()) return;
    auto controller = shared().delegateViewController.lock();
    if (!controller) {
        debugPrint(GCHubError(GCHubError::Case::noDelegate).message());
        return;
    }
    if (!isConnectedToNetwork()) {
        debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        return;
    }
    player->setAuthenticateHandler([controller](ui::ViewControllerPtr signIn, gk::OptionalError error) {
        if (error) {
            debugPrint(GCHubError::error("User has canceled authentication").message());
        } else if (signIn && kPresentSignInScreen) {
            fnd::DispatchQueue::main().async([controller, signIn] { controller->presentViewController(signIn, true); });
        }
    });
}

void GCHub::authenticationChanged() {
    auto controller = shared().delegateViewController.lock();
    if (!controller || !dynamic_cast<GCHubDelegate*>(controller.get())) return;
    if (isSignedIn()) {
        tell(controller, &GCHubDelegate::GCHubAuthenticated, true);
        if (requiredInstance()) loadAchievementDescriptions();
    } else {
        tell(controller, &GCHubDelegate::GCHubAuthenticated, false);
    }
}

void GCHub::checkupNetAndPlayer() {
    std::weak_ptr<GCHub> weak = weak_from_this();
    fnd::DispatchQueue::main().async([weak] {
        if (auto hub = weak.lock()) hub->checkupBody();
    });
}

void GCHub::checkupBody() {
    if (!timerNetAndPlayer) {
        std::weak_ptr<GCHub> weak = weak_from_this();
        timerNetAndPlayer = GCHubTimer::scheduled(1.0, [weak] {
            if (auto hub = weak.lock()) hub->checkupNetAndPlayer();
        });
    }
    if (!isConnectedToNetwork()) return;
    timerNetAndPlayer->invalidate();
    timerNetAndPlayer.reset();
    if (requiredInstance()) loginToGameCenter();
}

// ---------------------------------------------------------------------------------------------
// Network.

bool GCHub::isConnectedToNetwork() {
    auto flags = svc::Reachability::flagsForZeroAddress();
    if (!flags) return false;
    return (*flags & (svc::kReachabilityReachable | svc::kReachabilityConnectionRequired)) == svc::kReachabilityReachable;
}

// ---------------------------------------------------------------------------------------------
// Screens and banners.

void GCHub::present(gk::GameCenterViewControllerState state, const std::optional<std::string>& identifier,
                    BoolCompletion completion) {
    auto screen = gk::GameCenterViewController::make();
    if (const auto& hub = shared().instance) screen->gameCenterDelegate = hub;
    screen->viewState = state;
    if (identifier) screen->leaderboardIdentifier = *identifier;
    auto presenter = delegateViewController();
    if (!presenter) {
        if (completion) completion(false);
        return;
    }
    bool shown = false;
    presenter->presentViewController(screen, true, [&shown] { shown = true; });
    if (completion) completion(shown);
}

bool GCHub::screenGuards(const BoolCompletion& completion) {
    if (!isConnectedToNetwork()) {
        if (completion) completion(false);
        debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        return false;
    }
    if (!isSignedIn()) {
        if (completion) completion(false);
        signedOutReport();
        return false;
    }
    return true;
}

void GCHub::showGameCenter(BoolCompletion completion) {
    if (!screenGuards(completion)) return;
    debugPrint("Show Game Center");
    present(gk::GameCenterViewControllerState::Default, std::nullopt, std::move(completion));
}

void GCHub::showChallenges(BoolCompletion completion) {
    if (!screenGuards(completion)) return;
    present(gk::GameCenterViewControllerState::Challenges, std::nullopt, std::move(completion));
}

void GCHub::showBanner(const std::string& title, const std::string& message, std::function<void()> completion) {
    if (!isSignedIn()) return signedOutReport();
    gk::NotificationBanner::showBannerWithTitle(title, message, std::move(completion));
}

void GCHub::openGameCenterApp(BoolCompletion completion) {
    if (!completion) return;
    svc::URLOpener::openURL("gamecenter:", std::move(completion));
}

void GCHub::gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) {
    controller.dismissViewController(true);
}

// ---------------------------------------------------------------------------------------------
// Leaderboards.

void GCHub::reportScore(const std::string& leaderboardIdentifier, int64_t value) {
    if (!isConnectedToNetwork()) return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    if (!isSignedIn()) return signedOutReport();
    auto score = gk::Score::make(leaderboardIdentifier);
    score->value = value;
    score->shouldSetDefaultLeaderboard = true;
    gk::Score::reportScores({score});
}

void GCHub::showLeaderboard(std::optional<std::string> leaderboardIdentifier, BoolCompletion completion) {
    auto fail = [&completion] {
        if (completion) completion(false);
    };
    if (leaderboardIdentifier && leaderboardIdentifier->empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return fail();
    }
    if (!isConnectedToNetwork()) {
        debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        return fail();
    }
    if (!isSignedIn()) {
        signedOutReport();
        return fail();
    }
    present(gk::GameCenterViewControllerState::Leaderboards, leaderboardIdentifier, std::move(completion));
}

void GCHub::loadLeaderboards(std::function<void(std::optional<std::vector<gk::LeaderboardPtr>>)> completion) {
    if (!isConnectedToNetwork()) {
        completion(std::nullopt);
        return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    }
    if (!isSignedIn()) {
        completion(std::nullopt);
        return signedOutReport();
    }
    gk::Leaderboard::loadLeaderboards([completion](std::vector<gk::LeaderboardPtr> boards, gk::OptionalError error) {
        if (!isSignedIn()) {
            completion(std::nullopt);
            signedOutReport();
        } else if (!error) {
            completion(std::move(boards));
        } else {
            completion(std::nullopt);
            debugPrint(GCHubError::error(error->localizedDescription).message());
        }
    });
}

namespace {

// The guards of the score loads: empty, network, signed in; each failure printed, then
// answered. True when the load may go on.
template <typename Fail>
bool scoreLoadGuards(const std::string& identifier, Fail fail) {
    if (identifier.empty()) {
        GCHub::debugPrint(GCHubError(GCHubError::Case::empty).message());
        fail();
        return false;
    }
    if (!GCHub::isConnectedToNetwork()) {
        GCHub::debugPrint(GCHubError(GCHubError::Case::noConnection).message());
        fail();
        return false;
    }
    return true;
}

} // namespace

void GCHub::loadLocalPlayerScore(const std::string& leaderboardIdentifier, std::function<void(gk::ScorePtr)> completion) {
    if (!scoreLoadGuards(leaderboardIdentifier, [&] { completion(nullptr); })) return;
    if (!isSignedIn()) {
        signedOutReport();
        return completion(nullptr);
    }
    auto board = gk::Leaderboard::make();
    board->identifier = leaderboardIdentifier;
    board->loadScores([board, completion](std::vector<gk::ScorePtr>, gk::OptionalError error) {
        completion(error ? nullptr : board->localPlayerScore);
    });
}

void GCHub::loadBestScore(const std::string& leaderboardIdentifier, std::function<void(std::optional<BestScore>)> completion) {
    if (!scoreLoadGuards(leaderboardIdentifier, [&] { completion(std::nullopt); })) return;
    if (!isSignedIn()) {
        signedOutReport();
        return completion(std::nullopt);
    }
    auto board = gk::Leaderboard::make();
    board->identifier = leaderboardIdentifier;
    board->loadScores([board, completion](std::vector<gk::ScorePtr>, gk::OptionalError error) {
        if (error || !board->localPlayerScore) return completion(std::nullopt);
        completion(BestScore{gk::LocalPlayer::localPlayer()->alias(), board->localPlayerScore->value,
                             board->localPlayerScore->rank});
    });
}

// ---------------------------------------------------------------------------------------------
// Achievements.

bool GCHub::completed(const gk::Achievement& achievement) {
    return achievement.isCompleted() || achievement.percentComplete == 100;
}

void GCHub::showAchievements(BoolCompletion completion) {
    if (!screenGuards(completion)) return;
    present(gk::GameCenterViewControllerState::Achievements, std::nullopt, std::move(completion));
}

void GCHub::loadAchievementDescriptions() {
    if (!isConnectedToNetwork()) return debugPrint(GCHubError(GCHubError::Case::noConnection).message());
    if (!isSignedIn()) return signedOutReport();
    gk::AchievementDescription::loadAchievementDescriptions(
        [](std::vector<gk::AchievementDescriptionPtr> descriptions, gk::OptionalError error) {
            if (error) return debugPrint(GCHubError::error(error->localizedDescription).message());
            cacheAchievements(CacheList(std::move(descriptions)));
        });
}

void GCHub::cacheAchievements(const std::optional<CacheList>& list) {
    if (!list) return;
    GCHub* hub = requiredInstance();
    if (!hub) return;
    const auto* achievements = std::get_if<std::vector<gk::AchievementPtr>>(&*list);
    const auto* descriptions = std::get_if<std::vector<gk::AchievementDescriptionPtr>>(&*list);
    if (achievements || descriptions->empty()) {  // an empty list of either kind counts as achievements
        if (!achievements || achievements->empty())
            return debugPrint(GCHubError(GCHubError::Case::cantCachingGKAchievement).message());
        for (const auto& a : *achievements)
            if (a) hub->achievementsCache[a->identifier] = a;
        return notifyCachesReady();
    }
    for (const auto& d : *descriptions) {
        if (!d) continue;
        if (!hub->achievementsCache.count(d->identifier)) {
            if (auto a = gk::Achievement::make(d->identifier)) hub->achievementsCache[d->identifier] = a;
        }
        hub->achievementsDescriptionCache[d->identifier] = d;
    }
    gk::Achievement::loadAchievements([](std::vector<gk::AchievementPtr> mine, gk::OptionalError error) {
        if (error || mine.empty()) return notifyCachesReady();
        cacheAchievements(CacheList(std::move(mine)));
    });
}

void GCHub::notifyCachesReady() {
    GCHub* hub = shared().instance.get();
    if (!hub || hub->achievementsCache.empty() || hub->achievementsDescriptionCache.empty()) return;
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubInCache);
}

void GCHub::loadAchievementWithDescription(const std::string& identifier,
                                           std::function<void(std::optional<AchievementPair>)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        return completion(std::nullopt);
    }
    GCHub* hub = requiredInstance();
    if (!hub) return;
    auto a = hub->achievementsCache.find(identifier);
    auto d = hub->achievementsDescriptionCache.find(identifier);
    if (a == hub->achievementsCache.end() || d == hub->achievementsDescriptionCache.end() || !a->second || !d->second)
        return completion(std::nullopt);
    completion(AchievementPair{a->second, d->second});
}

gk::AchievementPtr GCHub::cachedAchievement(const std::string& identifier) {
    if (identifier.empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return nullptr;
    }
    if (!isSignedIn()) {
        signedOutReport();
        return nullptr;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return nullptr;
    auto it = hub->achievementsCache.find(identifier);
    return it == hub->achievementsCache.end() ? nullptr : it->second;
}

bool GCHub::isAchievementCompleted(const std::string& identifier) {
    if (!isSignedIn()) {
        signedOutReport();
        return false;
    }
    auto achievement = cachedAchievement(identifier);
    return achievement && completed(*achievement);
}

void GCHub::reportAchievement(const std::string& identifier, double percent, bool showBannerNow, bool addToCurrent) {
    if (identifier.empty()) return debugPrint(GCHubError(GCHubError::Case::empty).message());
    if (!isSignedIn()) return signedOutReport();
    if (isAchievementCompleted(identifier)) return debugPrint("Achievement is already completed");
    auto achievement = cachedAchievement(identifier);
    if (!achievement) return debugPrint("No Achievement for identifier");
    achievement->percentComplete = addToCurrent ? achievement->percentComplete + percent : percent;
    if (completed(*achievement)) {
        if (showBannerNow) {
            debugPrint("Achievement " + identifier + " completed");
            if (isConnectedToNetwork()) {
                achievement->showsCompletionBanner = true;
            } else {
                loadAchievementWithDescription(identifier, [](std::optional<AchievementPair> pair) {
                    if (pair) showBanner(pair->second->title, pair->second->achievedDescription);
                });
            }
        } else if (GCHub* hub = requiredInstance()) {
            hub->achievementsCacheShowAfter[identifier] = identifier;
        }
    }
    gk::Achievement::reportAchievements({achievement}, [](gk::OptionalError) {});
}

void GCHub::cachedAchievementDescriptions(std::function<void(std::vector<gk::AchievementDescriptionPtr>)> completion) {
    if (!isSignedIn()) return signedOutReport();
    GCHub* hub = requiredInstance();
    if (!hub) return;
    if (hub->achievementsDescriptionCache.empty())
        return debugPrint(GCHubError(GCHubError::Case::noAchievement).message());
    std::vector<gk::AchievementDescriptionPtr> all;
    for (const auto& [id, d] : hub->achievementsDescriptionCache) all.push_back(d);
    completion(std::move(all));
}

std::optional<double> GCHub::achievementPercent(const std::string& identifier) {
    if (identifier.empty()) {
        debugPrint(GCHubError(GCHubError::Case::empty).message());
        return std::nullopt;
    }
    if (!isSignedIn()) {
        signedOutReport();
        return std::nullopt;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return std::nullopt;
    auto it = hub->achievementsCache.find(identifier);
    if (it != hub->achievementsCache.end() && it->second) return it->second->percentComplete;
    debugPrint(GCHubError::error("No Achievement for achievementIdentifier : " + identifier).message());
    debugPrint(GCHubError(GCHubError::Case::noAchievement).message());
    return std::nullopt;
}

std::optional<std::vector<gk::AchievementPtr>> GCHub::achievementsWithPendingBanner() {
    if (!isSignedIn()) {
        signedOutReport();
        return std::nullopt;
    }
    GCHub* hub = requiredInstance();
    if (!hub || hub->achievementsCacheShowAfter.empty()) return std::nullopt;
    std::vector<gk::AchievementPtr> pending;
    for (const auto& [key, identifier] : hub->achievementsCacheShowAfter) {
        auto it = hub->achievementsCache.find(identifier);
        if (it != hub->achievementsCache.end() && it->second && completed(*it->second) && !it->second->showsCompletionBanner)
            pending.push_back(it->second);
    }
    return pending;
}

void GCHub::showPendingAchievementBanners(std::function<void(gk::AchievementPtr)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    auto pending = achievementsWithPendingBanner();
    if (!pending) {
        if (completion) completion(nullptr);
        return;
    }
    for (const auto& achievement : *pending) showCompletionBanner(achievement->identifier, completion, achievement);
    if (GCHub* hub = requiredInstance()) hub->achievementsCacheShowAfter.clear();
}

void GCHub::showCompletionBanner(const std::string& identifier, std::function<void(gk::AchievementPtr)> completion,
                                 const gk::AchievementPtr& achievement) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    GCHub* hub = requiredInstance();
    if (!hub) return;
    auto d = hub->achievementsDescriptionCache.find(identifier);
    if (!hub->achievementsCache.count(identifier) || d == hub->achievementsDescriptionCache.end() || !d->second) {
        if (completion) completion(nullptr);
        return;
    }
    showBanner(d->second->title, d->second->achievedDescription, [completion, achievement] {
        if (completion) completion(achievement);
    });
}

void GCHub::resetAllAchievements(std::function<void(gk::AchievementPtr)> completion) {
    if (!isSignedIn()) {
        signedOutReport();
        if (completion) completion(nullptr);
        return;
    }
    gk::Achievement::resetAchievements([completion](gk::OptionalError error) {
        if (error) return debugPrint("Couldn't Reset achievement (Send data error)");
        GCHub* hub = requiredInstance();
        if (!hub) return;
        for (const auto& [identifier, achievement] : hub->achievementsCache) {
            if (!achievement) continue;
            achievement->percentComplete = 0;
            achievement->showsCompletionBanner = false;
            if (completion) completion(achievement);
            debugPrint("Reset achievement (" + identifier + ")");
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Matches.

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
    auto controller = shared().delegateViewController.lock();
    if (!controller) return handleError(GCHubError::Case::noDelegate);
    disconnectMatch();
    auto matchmaker = gk::MatchmakerViewController::make(request);
    if (!matchmaker) return;
    if (const auto& hub = shared().instance) matchmaker->matchmakerDelegate = hub;
    controller->presentViewController(matchmaker, true);
}

void GCHub::matchmakerViewControllerDidFindMatch(gk::MatchmakerViewController& controller, const gk::MatchPtr& found) {
    controller.dismissViewController(true);
    match = found;
    if (!found) return;
    found->delegate = weak_from_this();
    if (found->expectedPlayerCount() == 0 && svc::Device::current().systemVersionAtLeast("8.0")) loadMatchPlayers();
}

void GCHub::loadMatchPlayers() {
    if (!match) return debugPrint("No Match");
    std::vector<std::string> identifiers;
    for (const auto& player : match->players()) identifiers.push_back(player->playerID());
    std::weak_ptr<GCHub> weak = weak_from_this();
    gk::MatchPtr loading = match;
    gk::Player::loadPlayersForIdentifiers(identifiers, [weak, loading](std::vector<gk::PlayerPtr> players,
                                                                       gk::OptionalError error) {
        auto hub = weak.lock();
        if (!hub) return;
        if (error) {
            debugPrint(GCHubError::error("Error retrieving player info: " + error->localizedDescription).message());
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
    if (hub->match->sendDataToAllPlayers(data, mode, &error)) return debugPrint("Succes sending data all Player");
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
    if (hub->match && !hub->playersInMatch.empty()) return hub->playersInMatch;
    debugPrint("No Match");
    return std::nullopt;
}

void GCHub::matchDidReceiveData(gk::Match& from, const gk::Data& data, const gk::PlayerPtr& player) {
    GCHub* hub = requiredInstance();
    if (!hub || hub->match.get() != &from) return;
    tell(shared().delegateViewController.lock(), &GCHubDelegate::GCHubMatchRecept, hub->match, data,
         player ? player->playerID() : std::string());
}

void GCHub::matchPlayerDidChangeState(gk::Match& from, const gk::PlayerPtr&, gk::PlayerConnectionState state) {
    if (match.get() != &from) return;
    if (state == gk::PlayerConnectionState::Disconnected) {
        disconnectMatch();
    } else if (state == gk::PlayerConnectionState::Connected && match.get() == &from && from.expectedPlayerCount() == 0 &&
               svc::Device::current().systemVersionAtLeast("8.0")) {
        loadMatchPlayers();
    }
}

void GCHub::matchDidFailWithError(gk::Match& from, const gk::OptionalError& error) {
    if (match.get() != &from || !error) return;
    debugPrint(GCHubError::error("Match failed with error: Optional(\"" + error->localizedDescription + "\")").message());
    disconnectMatch();
}

void GCHub::matchmakerViewControllerWasCancelled(gk::MatchmakerViewController& controller) {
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
    auto* delegate = dynamic_cast<GCHubDelegate*>(presenter.get());
    if (!delegate) return;
    if (delegate->GCHubDidAcceptInviteWithGmkVC)
        delegate->GCHubDidAcceptInviteWithGmkVC(matchmaker, accepted);
    else
        presenter->presentViewController(matchmaker, true);
}

void GCHub::playerDidRequestMatchWithRecipients(const gk::PlayerPtr&, const std::vector<gk::PlayerPtr>&) {
    fnd::consoleLog("didRequestMatchWithRecipients");
}

void GCHub::playerDidRequestMatchWithOtherPlayers(const gk::PlayerPtr&, const std::vector<gk::PlayerPtr>&) {
    fnd::consoleLog("didRequestMatchWithOtherPlayers");
}

void GCHub::playerDidRequestMatchWithPlayers(const gk::PlayerPtr&, const std::vector<std::string>&) {
    fnd::consoleLog("didRequestMatchWithPlayers");
}
