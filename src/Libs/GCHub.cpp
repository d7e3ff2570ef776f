// The wrapper's instance and the local player's sign-in: the shared instance and its delegate
// view controller, sign-in with its retry once a second while the network is unreachable, the
// reaction to sign-in changes, the error texts and debug output, the network check, and the
// general Game Center screens and banners. Leaderboards, achievements and matches are in the
// files beside this one; they rely on what is kept here: every operation checks its guards
// through isConnectedToNetwork, isSignedIn and signedOutReport, finds the instance through
// requiredInstance (which prints why there is none), and presents through present and
// delegateViewController.
#include "Libs/GCHub.h"

#include "Libs/GCHubShared.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/GameKit/NotificationBanner.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/URLOpener.h"

using gchub::shared;
using gchub::tell;

// A repeating timer on the main queue: its action runs every interval until it is invalidated.
class GCHubTimer : public std::enable_shared_from_this<GCHubTimer> {
public:
    // The returned pointer is the only strong owner shown. Pending dispatches hold the timer
    // weakly, so dropping the last shared_ptr ends the repeats just as invalidate does.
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
    // Scheduling the next tick before running the action keeps ticks one interval apart. If the
    // action invalidates the timer, the tick already queued finds valid_ false and returns without
    // running.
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

} // namespace

// The function-local static is built on the first call. Every GCHub function reaches the instance
// and the delegate controller through it.
gchub::Shared& gchub::shared() {
    static Shared s;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Errors and output.

std::string GCHubError::message() const {
    // Case::error carries its own text and falls back to "nil" when it has none. The closing
    // return is reached only for a value outside the listed cases.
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

// Each case is named as written in the enum; delegateViewController uses the name in its console
// line.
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

// The result is null when sharedInstance was never called or resetForTesting cleared it. Every
// such call prints kNoInstance, so a function that reaches it more than once prints more than
// once.
GCHub* GCHub::requiredInstance() {
    GCHub* hub = shared().instance.get();
    if (!hub) fnd::consoleLog(kNoInstance);
    return hub;
}

// Text is printed only when there is an instance and debug mode is on. It is framed with the tag
// and newlines and logged on a later main-queue pass, so it can appear after output written after
// this call.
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

// An achievement-description caching failure starts the network-and-sign-in check on the main
// queue. A notLogin error tells the delegate controller that the player is not authenticated.
// Every error is then printed in debug mode.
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

// A later call keeps the first instance and only replaces the delegate controller. Only the first
// call registers for sign-in changes and starts a sign-in attempt.
std::shared_ptr<GCHub> GCHub::sharedInstance(const ui::ViewControllerPtr& viewController) {
    gchub::Shared& s = shared();
    if (s.instance) {
        s.delegateViewController = viewController;
        return s.instance;
    }
    auto hub = std::make_shared<GCHub>();
    // Observed while the instance lives: for the process in the game.
    std::weak_ptr<GCHub> weak = hub;
    // The callback holds the hub weakly, so once the instance is gone a sign-in change does
    // nothing.
    fnd::NotificationCenter::defaultCenter().addObserver(gk::kPlayerAuthenticationDidChangeNotificationName, nullptr,
                                                         weak, [weak](const fnd::Notification&) {
                                                             if (auto h = weak.lock()) h->authenticationChanged();
                                                         });
    // Both values are stored before loginToGameCenter runs, because it reads the controller from
    // shared() and would otherwise stop at noDelegate.
    s.instance = hub;
    s.delegateViewController = viewController;
    loginToGameCenter();
    return hub;
}

// Any pending retry timer is stopped so it no longer ticks for the dropped instance. The instance
// and the controller are then forgotten, and the next sharedInstance builds a new hub.
void GCHub::resetForTesting() {
    gchub::Shared& s = shared();
    if (s.instance && s.instance->timerNetAndPlayer) s.instance->timerNetAndPlayer->invalidate();
    s.instance.reset();
    s.delegateViewController.reset();
}

// The result is null without an instance or once the controller is gone. A gone controller also
// prints a debug line and, in every mode, a console line.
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

// The function returns early when the player is already signed in, when there is no controller, or
// when offline; retries come only from checkupBody's timer. The installed handler reports any
// error as a cancellation. It presents the sign-in screen on the main queue only when one is
// supplied and kPresentSignInScreen is set.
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

// Nothing happens unless the delegate controller exists and implements GCHubDelegate. On sign-in,
// achievement descriptions are also loaded, but only while an instance exists.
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

// The check hops to the main queue and runs checkupBody only if the hub still exists; the timer
// calls this once a second.
void GCHub::checkupNetAndPlayer() {
    std::weak_ptr<GCHub> weak = weak_from_this();
    fnd::DispatchQueue::main().async([weak] {
        if (auto hub = weak.lock()) hub->checkupBody();
    });
}

// The first run creates the one-second timer, and each run returns while offline, so the checks
// keep repeating. For example, after three offline ticks the first tick that finds the network
// stops and drops the timer and attempts sign-in. A later caching failure then starts a fresh
// timer.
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
    // Missing flags count as offline. The network counts as reachable only when the reachable flag
    // is set and connection-required is clear, so a link that must first be brought up counts as
    // offline.
    auto flags = svc::Reachability::flagsForZeroAddress();
    if (!flags) return false;
    return (*flags & (svc::kReachabilityReachable | svc::kReachabilityConnectionRequired)) == svc::kReachabilityReachable;
}

// ---------------------------------------------------------------------------------------------
// Screens and banners.

void GCHub::present(gk::GameCenterViewControllerState state, const std::optional<std::string>& identifier,
                    BoolCompletion completion) {
    // The hub becomes the screen's delegate, so gameCenterViewControllerDidFinish dismisses the
    // screen.
    auto screen = gk::GameCenterViewController::make();
    if (const auto& hub = shared().instance) screen->gameCenterDelegate = hub;
    screen->viewState = state;
    if (identifier) screen->leaderboardIdentifier = *identifier;
    auto presenter = delegateViewController();
    if (!presenter) {
        if (completion) completion(false);
        return;
    }
    // completion receives whether presentViewController's completion had already run when the call
    // returned.
    bool shown = false;
    presenter->presentViewController(screen, true, [&shown] { shown = true; });
    if (completion) completion(shown);
}

// Each failing guard calls completion with false before reporting, and the caller then returns.
// Connection is checked before sign-in, so an offline, signed-out player gets only the connection
// message.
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

// When signed out, the banner is skipped and completion is never called.
void GCHub::showBanner(const std::string& title, const std::string& message, std::function<void()> completion) {
    if (!isSignedIn()) return signedOutReport();
    gk::NotificationBanner::showBannerWithTitle(title, message, std::move(completion));
}

void GCHub::openGameCenterApp(BoolCompletion completion) {
    // Without a completion, nothing is opened.
    if (!completion) return;
    svc::URLOpener::openURL("gamecenter:", std::move(completion));
}

void GCHub::gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) {
    // The finished screen dismisses itself with animation.
    controller.dismissViewController(true);
}
