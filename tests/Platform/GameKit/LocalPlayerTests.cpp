// Local sign-in: signed in from the start, the switch signing in and out, the handler called
// again and the notification posted at each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/GameKit/GameKitFixture.h"

namespace {

using zmtest::GameKitTest;
using LocalPlayerTest = GameKitTest;

// resetForTesting is called first so the player is rebuilt from the switch the environment
// supplies; the ID is the login name with "L:" in front, so a login name of "x" gives the ID
// "L:x".
TEST_F(LocalPlayerTest, SignedInFromTheStartWithTheLoginNameAsAlias) {
    gk::LocalPlayer::resetForTesting();
    auto player = gk::LocalPlayer::localPlayer();
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(player->alias(), gk::LocalPlayer::loginName());
    EXPECT_FALSE(player->alias().empty());
    EXPECT_EQ(player->playerID(), "L:" + gk::LocalPlayer::loginName());
}

// Setting the handler queues one "signed in" answer that only arrives on run() and posts no
// notification; switching off then gives "error" and one notification, the repeated off gives
// nothing, and switching on gives "signed in" and a second notification, so three calls and two
// notifications in all.
TEST_F(LocalPlayerTest, TheSwitchSignsOutAndInCallingTheHandlerAndNotifying) {
    auto player = gk::LocalPlayer::localPlayer();
    std::vector<std::string> calls;
    int notifications = 0;
    // The observer checks that each notification carries the very player object the test holds,
    // and counts it.
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        gk::kPlayerAuthenticationDidChangeNotificationName, nullptr, [&](const fnd::Notification& n) {
            EXPECT_EQ(n.object, player.get());
            ++notifications;
        });
    // A null view controller in every call shows the local player is never offered a sign-in
    // screen.
    player->setAuthenticateHandler([&](std::shared_ptr<ui::ViewController> signIn, gk::OptionalError error) {
        EXPECT_FALSE(signIn);
        calls.push_back(error ? "error" : "signed in");
    });
    EXPECT_TRUE(calls.empty());  // answered from the main queue
    run();
    EXPECT_EQ(calls, std::vector<std::string>{"signed in"});
    EXPECT_EQ(notifications, 0);

    gk::LocalPlayer::setSignedInSwitch(false);
    EXPECT_FALSE(player->isAuthenticated());
    EXPECT_EQ(player->alias(), "");
    gk::LocalPlayer::setSignedInSwitch(false);  // no change, no call
    gk::LocalPlayer::setSignedInSwitch(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"signed in", "error", "signed in"}));
    EXPECT_EQ(notifications, 2);
}

// Resetting reads the switch from the environment again, which turns it back on, so it is turned
// off once more afterwards; the handler's single answer is then an error with the Cancelled code.
TEST_F(LocalPlayerTest, ASignedOutStartAnswersTheHandlerWithAnError) {
    gk::LocalPlayer::setSignedInSwitch(false);
    gk::LocalPlayer::resetForTesting();  // the switch comes from the environment again: on
    EXPECT_TRUE(gk::LocalPlayer::signedInSwitch());
    gk::LocalPlayer::setSignedInSwitch(false);
    gk::OptionalError seen;
    gk::LocalPlayer::localPlayer()->setAuthenticateHandler(
        [&](std::shared_ptr<ui::ViewController>, gk::OptionalError error) { seen = error; });
    run();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->code, gk::ErrorCode::Cancelled);
}

} // namespace
