// The wrapper's instance, sign-in, network check, guards, screens and leaderboards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Libs/GCHubFixture.h"
#include "Platform/GameKit/NotificationBanner.h"

namespace {

using zmtest::GCHubTest;
using zmtest::HubDelegateController;
using zmtest::Lines;
using Screen = gk::GameCenterViewController;

// Texts the guards write, with the wrapper prefix already removed by console().
const std::string kNoConnection = "No internet connection";
const std::string kNotIdentified = "User is not identified to game center";
const std::string kEmpty = "\nThe parameter is empty";

// ---------------------------------------------------------------------------------------------
// Instance, sign-in and the retry check.

TEST_F(GCHubTest, ASecondSharedInstanceChangesOnlyTheDelegate) {
    // With the signed-in switch off, sharedInstance installs an authenticate handler, which the
    // test can observe.
    gk::LocalPlayer::setSignedInSwitch(false);  // so that sign-in has something to do
    auto player = gk::LocalPlayer::localPlayer();
    auto first = GCHub::sharedInstance(root);
    EXPECT_TRUE(player->authenticateHandler());
    // Clears the handler so that any second sign-in attempt would show up as a new handler.
    player->setAuthenticateHandler(nullptr);

    // A second call returns the same instance and only swaps the delegate controller, which is
    // held weakly.
    auto other = std::make_shared<HubDelegateController>();
    auto second = GCHub::sharedInstance(other);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GCHub::delegateViewController(), other);
    EXPECT_FALSE(player->authenticateHandler());  // no second sign-in
    other.reset();
    EXPECT_FALSE(GCHub::delegateViewController());  // held weakly
    EXPECT_EQ(console(), (Lines{"Dont worknoDelegate"}));
}

// Offline at creation, sign-in fails and no retry runs later, even after 300 steps back online.
// With debug output off, nothing is written.
TEST_F(GCHubTest, SignInOfflineAtTheStartIsNotTriedAgainByItself) {
    gk::LocalPlayer::setSignedInSwitch(false);
    offline();
    GCHub::sharedInstance(root);
    online();
    ui.step(300);
    EXPECT_FALSE(gk::LocalPlayer::localPlayer()->authenticateHandler());
    EXPECT_FALSE(gk::LocalPlayer::localPlayer()->isAuthenticated());
    EXPECT_TRUE(console().empty());  // debug output was off when it failed

    // With debug output on, an explicit sign-in while offline writes the connection text.
    GCHub::setDebugMode(true);
    offline();
    GCHub::loginToGameCenter();
    EXPECT_EQ(console(), Lines{kNoConnection});
}

// A sign-in error is written as a cancellation, and the player stays signed out.
TEST_F(GCHubTest, ASignInErrorIsReportedAsACancellation) {
    gk::LocalPlayer::setSignedInSwitch(false);
    hub();
    EXPECT_EQ(console(), Lines{"User has canceled authentication"});
    EXPECT_FALSE(gk::LocalPlayer::localPlayer()->isAuthenticated());
}

TEST_F(GCHubTest, TheRetryTimerSignsInOnceTheNetworkIsBack) {
    gk::LocalPlayer::setSignedInSwitch(false);
    offline();
    auto h = hub();
    auto player = gk::LocalPlayer::localPlayer();
    // This error starts the retry timer, which checks the network and the player.
    GCHub::handleError(GCHubError::Case::cantCachingGKAchievementDescription);
    ui.step();
    ASSERT_TRUE(h->timerNetAndPlayer);
    // Three ticks of 60 steps each while offline: the timer keeps running and no sign-in handler
    // is installed.
    ui.step(60 * 3);  // three ticks offline: the timer goes on, no sign-in
    EXPECT_TRUE(h->timerNetAndPlayer);
    EXPECT_FALSE(player->authenticateHandler());

    online();
    // The next tick online stops the timer and installs the sign-in handler.
    ui.step(61);
    EXPECT_FALSE(h->timerNetAndPlayer);
    EXPECT_TRUE(player->authenticateHandler());
    // The player turns sign-in on: the notification reaches the delegate.
    root->log.clear();
    gk::LocalPlayer::setSignedInSwitch(true);
    ui.step();
    EXPECT_EQ(root->log, (Lines{"authenticated", "in cache"}));  // and the achievements loaded
    ui.step(120);
    EXPECT_FALSE(h->timerNetAndPlayer);  // it stays stopped
}

// The root controller adopts the delegate protocol, so it hears both changes and the cache fill
// that follows.
TEST_F(GCHubTest, AuthenticationChangesReachOnlyAnAdoptingDelegate) {
    hub();
    gk::LocalPlayer::setSignedInSwitch(false);
    gk::LocalPlayer::setSignedInSwitch(true);
    EXPECT_EQ(root->log, (Lines{"not authenticated", "authenticated"}));
    ui.step();
    EXPECT_EQ(root->log.back(), "in cache");

    // A controller that does not adopt the protocol hears nothing. The description cache is
    // emptied beforehand, so its staying empty shows no load was started.
    class Plain : public ui::ViewController {};
    auto plain = std::make_shared<Plain>();
    auto h = GCHub::sharedInstance(plain);
    h->achievementsDescriptionCache.clear();
    gk::LocalPlayer::setSignedInSwitch(false);
    gk::LocalPlayer::setSignedInSwitch(true);
    ui.step();
    EXPECT_EQ(root->log.size(), 3u);
    EXPECT_TRUE(h->achievementsDescriptionCache.empty());  // nothing loaded
}

// ---------------------------------------------------------------------------------------------
// Network, output and stops.

TEST_F(GCHubTest, TheNetworkIsReachableOnlyWithoutAConnectionRequired) {
    // Each row pairs raw reachability flags with the expected answer. Having no flags at all
    // counts as not connected.
    struct Case {
        std::optional<uint32_t> flags;
        bool connected;
    };
    for (const Case& c : {Case{2, true}, Case{3, true}, Case{6, false}, Case{4, false}, Case{0, false},
                          Case{std::nullopt, false}}) {
        if (c.flags)
            svc::Reachability::setFlagsOverride(*c.flags);
        else
            svc::Reachability::setFlagsOverride(std::nullopt);
        // The streamed value names the failing row, with -1 for the row without flags.
        EXPECT_EQ(GCHub::isConnectedToNetwork(), c.connected) << (c.flags ? int(*c.flags) : -1);
    }
}

// With debug output off, none of these failing calls writes a line. Turning it on makes the
// empty-identifier guard write.
TEST_F(GCHubTest, WithDebugOutputOffNothingIsWrittenWhateverFails) {
    GCHub::sharedInstance(root);
    offline();
    GCHub::reportScore(kScoreBoard, 3);
    GCHub::showLeaderboard("");
    GCHub::loadBestScore(kScoreBoard, [](auto) {});
    gk::LocalPlayer::setSignedInSwitch(false);
    GCHub::showGameCenter();
    GCHub::achievementPercent("x");
    EXPECT_TRUE(console().empty());
    GCHub::setDebugMode(true);
    GCHub::showLeaderboard("");
    EXPECT_EQ(console(), Lines{kEmpty});
}

// Before any instance exists, each of the two queries writes the no-instance text.
TEST_F(GCHubTest, UsedBeforeTheInstanceItSaysSoAndSkipsTheStep) {
    EXPECT_FALSE(GCHub::debugMode());
    EXPECT_FALSE(GCHub::cachedAchievement("test.first"));
    EXPECT_EQ(console(), (Lines{"No Instance, please sharedInstance of GCHub", "No Instance, please sharedInstance of GCHub"}));
    // A report needs no instance when nothing fails.
    GCHub::reportScore(kScoreBoard, 8);
    EXPECT_EQ(gk::LocalGameServices::shared().score(kScoreBoard, gk::LocalPlayer::localPlayer()->playerID())->value, 8);
}

// The root is released and the window's root replaced, so the weakly held delegate expires. The
// completion then hears false and both texts are written.
TEST_F(GCHubTest, WithoutADelegateControllerNothingIsPresentedAndTheCompletionHearsFalse) {
    auto h = hub();
    root.reset();
    ui.app->window()->setRootViewController(std::make_shared<ui::ViewController>());
    std::optional<bool> shown;
    GCHub::showLeaderboard(std::nullopt, [&](bool ok) { shown = ok; });
    EXPECT_EQ(shown, false);
    EXPECT_EQ(console(), (Lines{"Dont worknoDelegate", "\nDelegate UIViewController not added"}));
}

// ---------------------------------------------------------------------------------------------
// Screens and banners.

TEST_F(GCHubTest, ShowGameCenterPresentsTheDefaultStateAndClosesThroughTheWrapper) {
    // The completion hears true synchronously. The screen opens in its default state with the hub
    // as its delegate, and done() dismisses it through the hub.
    auto h = hub();
    std::optional<bool> shown;
    GCHub::showGameCenter([&](bool ok) { shown = ok; });
    EXPECT_EQ(shown, true);
    auto screen = presented<Screen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewState, gk::GameCenterViewControllerState::Default);
    EXPECT_EQ(screen->gameCenterDelegate.lock(), h);
    EXPECT_EQ(console(), Lines{"Show Game Center"});
    screen->done();
    EXPECT_FALSE(root->presentedViewController());

    // The challenges screen opens in its own state and writes no debug text.
    GCHub::showChallenges();
    ASSERT_TRUE(presented<Screen>());
    EXPECT_EQ(presented<Screen>()->viewState, gk::GameCenterViewControllerState::Challenges);
    EXPECT_TRUE(console().empty());
}

// Signed out, the completion hears false before the delegate hears "not authenticated".
TEST_F(GCHubTest, SignedOutTheGeneralScreensAnswerFalseBeforeTheReport) {
    hub();
    gk::LocalPlayer::setSignedInSwitch(false);
    root->log.clear();
    GCHub::showGameCenter([&](bool ok) { root->log.push_back(ok ? "true" : "false"); });
    EXPECT_EQ(root->log, (Lines{"false", "not authenticated"}));
    EXPECT_EQ(console(), Lines{kNotIdentified});
    EXPECT_FALSE(root->presentedViewController());

    // Offline, the network guard comes first, so the delegate is not told at all.
    offline();
    root->log.clear();
    GCHub::showChallenges([&](bool ok) { root->log.push_back(ok ? "true" : "false"); });
    EXPECT_EQ(root->log, Lines{"false"});  // the network guard comes first
    EXPECT_EQ(console(), Lines{kNoConnection});
}

// A banner completes once it has been on screen for its full time. Signed out, no banner appears
// and its completion never runs.
TEST_F(GCHubTest, ABannerNeedsSignInAndElseNeverCompletes) {
    hub();
    int completed = 0;
    GCHub::showBanner("Hello", "World", [&] { ++completed; });
    ASSERT_TRUE(gk::NotificationBanner::current());
    EXPECT_EQ(gk::NotificationBanner::current()->message, "World");
    ui.step(int(gk::NotificationBanner::kTotalSeconds * 60) + 2);
    EXPECT_EQ(completed, 1);

    gk::LocalPlayer::setSignedInSwitch(false);
    GCHub::showBanner("Hello", "Again", [&] { ++completed; });
    ui.step(int(gk::NotificationBanner::kTotalSeconds * 60) + 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(gk::NotificationBanner::current());
}

// Without a completion nothing is opened. With one, the URL is opened and the completion hears
// false.
TEST_F(GCHubTest, TheGameCenterAppOpensOnlyForACompletionAndCannotOpenHere) {
    hub();
    GCHub::openGameCenterApp();
    EXPECT_TRUE(svc::URLOpener::openedURLs().empty());
    std::optional<bool> result;
    GCHub::openGameCenterApp([&](bool ok) { result = ok; });
    ui.step();
    ASSERT_EQ(svc::URLOpener::openedURLs().size(), 1u);
    EXPECT_EQ(svc::URLOpener::openedURLs()[0].url, "gamecenter:");
    EXPECT_EQ(result, false);
}

// ---------------------------------------------------------------------------------------------
// Leaderboards.

TEST_F(GCHubTest, ScoresAreReportedOnlyOnlineAndSignedInAndTheBestIsKept) {
    hub();
    const auto me = gk::LocalPlayer::localPlayer()->playerID();
    auto& services = gk::LocalGameServices::shared();
    offline();
    GCHub::reportScore(kScoreBoard, 50);  // lost
    EXPECT_EQ(console(), Lines{kNoConnection});
    online();
    gk::LocalPlayer::setSignedInSwitch(false);
    root->log.clear();
    GCHub::reportScore(kScoreBoard, 50);  // lost
    EXPECT_EQ(root->log, Lines{"not authenticated"});
    EXPECT_EQ(console(), Lines{kNotIdentified});
    EXPECT_FALSE(services.score(kScoreBoard, me));
    EXPECT_TRUE(events.texts("leaderboard").empty());

    gk::LocalPlayer::setSignedInSwitch(true);
    GCHub::reportScore(kScoreBoard, 50);  // the next game over sends the same best again
    GCHub::reportScore(kTimeBoard, 70);
    GCHub::reportScore(kScoreBoard, 20);
    // Reloading the services shows that the best score and the default leaderboard were stored,
    // not just held in memory.
    services.reloadForTesting();
    EXPECT_EQ(services.score(kScoreBoard, me)->value, 50);
    EXPECT_EQ(services.defaultLeaderboard(me), kScoreBoard);  // each report sets the default
    EXPECT_TRUE(console().empty());
}

// The rows show the guard order: an empty identifier is rejected even offline, a missing
// identifier offline fails on the network, and an online signed-out call fails on sign-in.
TEST_F(GCHubTest, ShowLeaderboardChecksEmptyThenNetworkThenSignIn) {
    hub();
    struct Case {
        std::optional<std::string> identifier;
        bool reachable;
        bool signedIn;
        std::string text;
    };
    for (const Case& c : {Case{"", false, false, kEmpty}, Case{std::nullopt, false, false, kNoConnection},
                          Case{kScoreBoard, true, false, kNotIdentified}}) {
        svc::Reachability::setReachableOverride(c.reachable);
        gk::LocalPlayer::setSignedInSwitch(c.signedIn);
        std::optional<bool> shown;
        GCHub::showLeaderboard(c.identifier, [&](bool ok) { shown = ok; });
        EXPECT_EQ(shown, false);
        EXPECT_EQ(console(), Lines{c.text});
        EXPECT_FALSE(root->presentedViewController());
    }
}

// With no arguments the list of leaderboards opens, and its rows load after a step. With an
// identifier, that board opens directly.
TEST_F(GCHubTest, ShowLeaderboardOpensTheListOrTheBoardGiven) {
    hub();
    GCHub::reportScore(kScoreBoard, 31);
    GCHub::showLeaderboard();  // what the game's buttons call
    auto screen = presented<Screen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewState, gk::GameCenterViewControllerState::Leaderboards);
    ui.step();
    EXPECT_EQ(screen->boardRows().at(0).value, 31);
    screen->done();

    std::optional<bool> shown;
    GCHub::showLeaderboard(std::string(kScoreBoard), [&](bool ok) { shown = ok; });
    EXPECT_EQ(shown, true);
    ASSERT_TRUE(presented<Screen>());
    EXPECT_EQ(presented<Screen>()->leaderboardIdentifier, kScoreBoard);
    EXPECT_EQ(presented<Screen>()->openBoard(), kScoreBoard);
}

// Loading boards calls back after a step with both boards.
TEST_F(GCHubTest, LoadingBoardsAnswersBeforeTheReportAndScoreLoadsAfterIt) {
    hub();
    std::optional<std::vector<gk::LeaderboardPtr>> boards;
    GCHub::loadLeaderboards([&](auto list) { boards = list; });
    ui.step();
    ASSERT_TRUE(boards);
    EXPECT_EQ(boards->size(), 2u);

    // Signed out, the board load answers none without telling the delegate. Each score load tells
    // the delegate first and then answers with none.
    gk::LocalPlayer::setSignedInSwitch(false);
    root->log.clear();
    GCHub::loadLeaderboards([&](auto list) { root->log.push_back(list ? "list" : "none"); });
    GCHub::loadLocalPlayerScore(kScoreBoard, [&](gk::ScorePtr s) { root->log.push_back(s ? "score" : "no score"); });
    GCHub::loadBestScore(kScoreBoard, [&](auto s) { root->log.push_back(s ? "best" : "no best"); });
    EXPECT_EQ(root->log, (Lines{"none", "not authenticated", "not authenticated", "no score", "not authenticated",
                                "no best"}));
    EXPECT_EQ(console(), (Lines{kNotIdentified, kNotIdentified, kNotIdentified}));

    gk::LocalPlayer::setSignedInSwitch(true);
    root->log.clear();
    // An empty identifier fails its own guard and answers with no score.
    GCHub::loadLocalPlayerScore("", [&](gk::ScorePtr s) { root->log.push_back(s ? "score" : "no score"); });
    EXPECT_EQ(root->log, Lines{"no score"});
    EXPECT_EQ(console(), Lines{kEmpty});
}

// With no score stored, the answer is none, not a zero.
TEST_F(GCHubTest, TheBestScoreIsThePlayersAliasValueAndRankOrNone) {
    hub();
    std::optional<std::optional<GCHub::BestScore>> best;
    GCHub::loadBestScore(kScoreBoard, [&](auto s) { best = s; });
    ui.step();
    ASSERT_TRUE(best);
    EXPECT_FALSE(*best);  // no score yet: none, not a zero

    // ann's 90 ranks above the local 40, so the local best comes back as rank 2 under the login
    // name.
    gk::LocalGameServices::shared().submitScore(kScoreBoard, *gk::Player::make("L:ann", "ann"), 90, false);
    GCHub::reportScore(kScoreBoard, 40);
    GCHub::loadBestScore(kScoreBoard, [&](auto s) { best = s; });
    gk::ScorePtr score;
    GCHub::loadLocalPlayerScore(kScoreBoard, [&](gk::ScorePtr s) { score = s; });
    ui.step();
    ASSERT_TRUE(best && *best);
    EXPECT_EQ((*best)->displayName, gk::LocalPlayer::loginName());
    EXPECT_EQ((*best)->value, 40);
    EXPECT_EQ((*best)->rank, 2);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->value, 40);
}

// A missing error text becomes "nil", and each case keeps its fixed text and name.
TEST(GCHubErrorTexts, EachCaseHasItsText) {
    using C = GCHubError::Case;
    EXPECT_EQ(GCHubError::error(std::nullopt).message(), "nil");
    EXPECT_EQ(GCHubError::error("boom").message(), "boom");
    EXPECT_EQ(GCHubError(C::cantCachingGKAchievement).message(),
              "Can' t caching GKAchievement\n( Have you create achievements in ItuneConnect ? )");
    EXPECT_EQ(GCHubError(C::noDelegate).message(), "\nDelegate UIViewController not added");
    EXPECT_EQ(GCHubError(C::noDelegate).caseName(), "noDelegate");
}

} // namespace
