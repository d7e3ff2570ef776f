// The wrapper's matches: finding one through the matchmaker screen, its players, data both
// ways, its end, and the callbacks of the matchmaker and of invitations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libs/GCHubFixture.h"

namespace {

using zmtest::GCHubTest;
using zmtest::Lines;

// Copies the text byte for byte into match data, so the test texts can be compared with what the
// peers receive.
gk::Data bytes(const std::string& text) { return gk::Data(text.begin(), text.end()); }

// Each test gets two scripted peers added to the shared matchmaker before it runs.
class GCHubMatchTest : public GCHubTest {
protected:
    void SetUp() override {
        GCHubTest::SetUp();
        ann = matchmaker.addPeer("P:ann", "ann");
        bob = matchmaker.addPeer("P:bob", "bob");
    }

    // Finds a match and waits until matchmaking is over.
    void find(int minPlayers, int maxPlayers) {
        // The two zeros are the remaining findMatch arguments as the tests pass them. The
        // matchmaker screen must be shown before the search runs.
        GCHub::findMatch(minPlayers, maxPlayers, 0, 0);
        ASSERT_TRUE(presented<gk::MatchmakerViewController>());
        // The search time at 60 steps per second, plus two steps so the result is delivered.
        ui.step(int(matchmaker.searchSeconds * 60) + 2);
    }

    // The shared matchmaker singleton, so the settings made here are the ones findMatch uses.
    gk::Matchmaker& matchmaker = gk::Matchmaker::sharedMatchmaker();
    gk::ScriptedPeerPtr ann, bob;
};

// ann answers every message with "got " and the text. With two peers and a range of two to three,
// the match starts with two players and the hub as its delegate.
TEST_F(GCHubMatchTest, TwoScriptedPeersExchangeDataAndOneDisconnecting) {
    auto h = hub();
    ann->onData = [](gk::ScriptedPeer& peer, const gk::Data& data) {
        peer.send(bytes("got " + std::string(data.begin(), data.end())));
    };
    find(2, 3);
    EXPECT_FALSE(root->presentedViewController());  // the matchmaker screen is dismissed
    auto match = GCHub::currentMatch();
    ASSERT_TRUE(match);
    EXPECT_EQ(match->delegate.lock(), h);
    EXPECT_EQ(root->log, Lines{"match started"});
    auto players = GCHub::playersInCurrentMatch();
    ASSERT_TRUE(players);
    EXPECT_EQ(players->size(), 2u);
    EXPECT_TRUE(matchmaker.isFinished(match));

    // The send reaches ann at once. bob's message and ann's echo reach the delegate after two
    // steps, bob's first.
    GCHub::sendDataToAllPlayers(bytes("hello"), gk::MatchSendDataMode::Reliable);
    bob->send(bytes("hi there"));
    ui.step(2);
    EXPECT_EQ(ann->received, std::vector<gk::Data>{bytes("hello")});
    EXPECT_EQ(root->log, (Lines{"match started", "P:bob: hi there", "P:ann: got hello"}));

    root->log.clear();
    console();
    // A disconnecting peer ends the match: the delegate is told, the hub drops its match, and
    // later queries write "No Match".
    bob->disconnect();
    ui.step();
    EXPECT_EQ(root->log, Lines{"match ended"});
    EXPECT_FALSE(h->match);
    EXPECT_TRUE(match->isDisconnected());
    EXPECT_EQ(console(), Lines{"Disconnect from match"});
    EXPECT_FALSE(GCHub::currentMatch());
    EXPECT_EQ(console(), Lines{"No Match"});
    // Data from a remaining peer no longer reaches the delegate, because the hub has no match.
    ann->send(bytes("anyone?"));  // the match is over: nothing arrives
    ui.step();
    EXPECT_EQ(root->log, Lines{"match ended"});
}

// With three players expected and bob joining late, the match stays unstarted and has no players
// until bob connects. Two steps then load the players and start it.
TEST_F(GCHubMatchTest, PlayersLoadOnlyOnceTheLastExpectedPlayerConnects) {
    hub();
    bob->joinsLater = true;
    find(3, 3);
    EXPECT_TRUE(root->log.empty());
    EXPECT_FALSE(GCHub::playersInCurrentMatch());
    EXPECT_EQ(console(), Lines{"No Match"});
    bob->connect();
    ui.step(2);
    EXPECT_EQ(root->log, Lines{"match started"});
    EXPECT_EQ(GCHub::playersInCurrentMatch()->size(), 2u);
}

// One failed send makes the delegate hear "match ended" twice and writes two texts. The match is
// gone afterwards, so the next send only writes "No Match".
TEST_F(GCHubMatchTest, AFailedSendEndsTheMatchAndTellsTheDelegateTwice) {
    hub();
    find(2, 2);
    root->log.clear();
    console();
    matchmaker.failSends = true;
    GCHub::sendDataToAllPlayers(bytes("x"), gk::MatchSendDataMode::Unreliable);
    EXPECT_EQ(root->log, (Lines{"match ended", "match ended"}));
    EXPECT_EQ(console(), (Lines{"Disconnect from match", "Fail sending data all Player"}));
    GCHub::sendDataToAllPlayers(bytes("x"), gk::MatchSendDataMode::Unreliable);
    EXPECT_EQ(console(), Lines{"No Match"});
}

// A player-load failure ends the match before it starts. A match error from a peer writes the
// error, then disconnects and ends the match.
TEST_F(GCHubMatchTest, APlayerLoadErrorOrAMatchErrorEndsTheMatch) {
    hub();
    matchmaker.failPlayerLoads = true;
    find(2, 2);
    EXPECT_FALSE(GCHub::sharedInstance(root)->match);
    EXPECT_EQ(root->log, Lines{"match ended"});
    EXPECT_EQ(console().front(), "Error retrieving player info: The players could not be loaded.");

    matchmaker.failPlayerLoads = false;
    find(2, 2);
    root->log.clear();
    console();
    ann->failMatch({gk::ErrorCode::CommunicationsFailure, "lost"});
    ui.step();
    EXPECT_EQ(console(), (Lines{"Match failed with error: Optional(\"lost\")", "Disconnect from match"}));
    EXPECT_EQ(root->log, Lines{"match ended"});
}

// The hub compares each event's match with its own. Data, state changes and errors from another
// match object change nothing.
TEST_F(GCHubMatchTest, EventsOfAnotherMatchAreIgnored) {
    auto h = hub();
    find(2, 2);
    root->log.clear();
    gk::Match stranger;
    h->matchDidReceiveData(stranger, bytes("x"), ann->player);
    h->matchPlayerDidChangeState(stranger, ann->player, gk::PlayerConnectionState::Disconnected);
    h->matchDidFailWithError(stranger, gk::Error{});
    EXPECT_TRUE(root->log.empty());
    EXPECT_TRUE(h->match);
}

// The second sharedInstance makes other the delegate. Once other is released, findMatch has no
// controller and presents nothing.
TEST_F(GCHubMatchTest, FindingAMatchWithoutADelegateControllerPresentsNothing) {
    hub();
    auto other = std::make_shared<zmtest::HubDelegateController>();
    GCHub::sharedInstance(other);
    other.reset();
    GCHub::findMatch(2, 2, 0, 0);
    EXPECT_EQ(console(), Lines{"\nDelegate UIViewController not added"});
    EXPECT_FALSE(root->presentedViewController());
    // A maximum of 9 players is refused by the matchmaker, so nothing is presented.
    GCHub::findMatch(2, 9, 0, 0);  // a request the matchmaker refuses: nothing either
    EXPECT_FALSE(root->presentedViewController());
}

// Cancelling dismisses the screen and the delegate hears "match cancel". A matchmaking error takes
// the same path, with the error written.
TEST_F(GCHubMatchTest, CancelledOrFailedMatchmakingTellsTheDelegate) {
    hub();
    GCHub::findMatch(2, 2, 0, 0);
    auto screen = presented<gk::MatchmakerViewController>();
    ASSERT_TRUE(screen);
    screen->cancel();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(root->log, Lines{"match cancel"});
    EXPECT_EQ(console(), Lines{"Player cancels the matchmaking request"});

    matchmaker.failNextMatchmaking = gk::Error{gk::ErrorCode::CommunicationsFailure, "nobody home"};
    find(2, 2);
    EXPECT_EQ(root->log, (Lines{"match cancel", "match cancel"}));
    EXPECT_EQ(console(), Lines{"Error finding match: nobody home\n"});
}

// When the delegate handles accepted invites, the invitation goes to it and nothing is presented.
// Once that handler is cleared, the wrapper presents a matchmaker screen for the invite instead.
TEST_F(GCHubMatchTest, AnAcceptedInvitationGoesToTheDelegateOrIsPresented) {
    auto h = hub();
    gk::LocalPlayer::localPlayer()->registerListener(h);  // the game itself never registers it
    ann->inviteLocalPlayer();
    ui.step();
    EXPECT_EQ(root->log, Lines{"accepted invite"});
    EXPECT_FALSE(root->presentedViewController());

    root->GCHubDidAcceptInviteWithGmkVC = nullptr;
    ann->inviteLocalPlayer();
    ui.step();
    auto screen = presented<gk::MatchmakerViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->invite()->sender, ann->player);
    // A null screen and invite only write a text.
    h->playerDidAcceptInvite(nullptr, nullptr);
    EXPECT_EQ(console(), Lines{"GKMatchmakerViewController invite to accept nil"});
}

// Debug mode is never turned on here, yet all three requests are still written.
TEST_F(GCHubMatchTest, MatchRequestsFromOtherPlayersArePrintedEvenWithoutDebugOutput) {
    auto h = GCHub::sharedInstance(root);
    h->playerDidRequestMatchWithRecipients(nullptr, {});
    h->playerDidRequestMatchWithOtherPlayers(nullptr, {});
    h->playerDidRequestMatchWithPlayers(nullptr, {});
    EXPECT_EQ(console(), (Lines{"didRequestMatchWithRecipients", "didRequestMatchWithOtherPlayers", "didRequestMatchWithPlayers"}));
}

} // namespace
