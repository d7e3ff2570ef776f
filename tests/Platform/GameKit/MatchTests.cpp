// Local matches: the matchmaker screen finds scripted peers, data goes both ways, late peers
// connect, peers leave, and failures reach the delegates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/GameKit/GameKitFixture.h"
#include "Platform/GameKit/MatchmakerViewController.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using zmtest::GameKitTest;

// Records what the matchmaker screen and the match say.
class Recorder : public gk::MatchmakerViewControllerDelegate, public gk::MatchDelegate {
public:
    // The found match is kept so the test can take it over and set the recorder as its delegate.
    void matchmakerViewControllerDidFindMatch(gk::MatchmakerViewController&, const gk::MatchPtr& m) override {
        log.push_back("found");
        match = m;
    }
    void matchmakerViewControllerWasCancelled(gk::MatchmakerViewController&) override { log.push_back("cancelled"); }
    void matchmakerViewControllerDidFailWithError(gk::MatchmakerViewController&, const gk::Error& e) override {
        log.push_back("failed " + e.localizedDescription);
    }
    // Each message becomes "<alias> says <text>", so a whole exchange compares as one ordered
    // vector of strings.
    void matchDidReceiveData(gk::Match&, const gk::Data& data, const gk::PlayerPtr& player) override {
        log.push_back(player->alias() + " says " + std::string(data.begin(), data.end()));
    }
    // Any state other than Connected is logged as "left".
    void matchPlayerDidChangeState(gk::Match&, const gk::PlayerPtr& player, gk::PlayerConnectionState state) override {
        log.push_back(player->alias() + (state == gk::PlayerConnectionState::Connected ? " connected" : " left"));
    }
    // With no error the entry is still logged, as "match failed " with nothing after it.
    void matchDidFailWithError(gk::Match&, const gk::OptionalError& e) override {
        log.push_back("match failed " + (e ? e->localizedDescription : std::string()));
    }
    std::vector<std::string> log;
    gk::MatchPtr match;
};

// Copies the string's characters into the byte container the match sends and receives.
gk::Data bytes(const std::string& text) { return gk::Data(text.begin(), text.end()); }

class MatchTest : public GameKitTest {
protected:
    // Launching the harness yields the root view controller that every matchmaker screen is
    // presented on.
    void SetUp() override {
        GameKitTest::SetUp();
        root = ui.launch();
    }

    // Builds a request for the given player range, makes the screen, points it at the shared
    // recorder and presents it animated; EXPECT_TRUE only records a failure, so the screen is
    // returned either way.
    std::shared_ptr<gk::MatchmakerViewController> findMatch(int minPlayers, int maxPlayers) {
        gk::MatchRequest request;
        request.minPlayers = minPlayers;
        request.maxPlayers = maxPlayers;
        auto screen = gk::MatchmakerViewController::make(request);
        EXPECT_TRUE(screen);
        screen->matchmakerDelegate = recorder;
        root->presentViewController(screen, true);
        return screen;
    }

    // Seconds become frames at 60 per second, rounded to the nearest, plus one; for example 1.5
    // seconds gives int(90.5) + 1 = 91 steps.
    void wait(double seconds) { ui.step(int(seconds * 60 + 0.5) + 1); }  // and one frame more

    zmtest::UiHarness ui;
    ui::ViewControllerPtr root;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    gk::Matchmaker& matchmaker = gk::Matchmaker::sharedMatchmaker();
};

TEST_F(MatchTest, TwoPeersExchangeDataAndOneLeaves) {
    auto ann = matchmaker.addPeer("P:ann", "ann");
    auto bob = matchmaker.addPeer("P:bob", "bob");
    // The first peer replies to every message with "ack " plus its text, which makes the reply's
    // place in the delivery order visible.
    ann->onData = [](gk::ScriptedPeer& peer, const gk::Data& data) { peer.send(bytes("ack " + std::string(data.begin(), data.end()))); };
    auto screen = findMatch(2, 3);
    EXPECT_EQ(screen->statusText(), "Finding players...");
    // Two peers meet the minimum of two, so one search period ends matchmaking; an
    // expectedPlayerCount of 0 means no one is still to join.
    wait(matchmaker.searchSeconds);
    ASSERT_EQ(recorder->log, std::vector<std::string>{"found"});
    auto match = recorder->match;
    ASSERT_TRUE(match);
    EXPECT_EQ(screen->status(), gk::MatchmakerViewController::Status::Found);
    ASSERT_EQ(match->players().size(), 2u);
    EXPECT_EQ(match->expectedPlayerCount(), 0);
    match->delegate = recorder;
    recorder->log.clear();

    gk::OptionalError error;
    EXPECT_TRUE(match->sendDataToAllPlayers(bytes("hi"), gk::MatchSendDataMode::Reliable, &error));
    EXPECT_FALSE(error);
    bob->send(bytes("hello"));
    // Two steps let the sent data arrive at both peers and the first peer's reply travel back.
    ui.step(2);
    EXPECT_EQ(ann->received, std::vector<gk::Data>{bytes("hi")});
    EXPECT_EQ(bob->received, std::vector<gk::Data>{bytes("hi")});
    // The reply leaves when "hi" has arrived, after what bob had already sent.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"bob says hello", "ann says ack hi"}));

    recorder->log.clear();
    // After the second peer disconnects, one step delivers its "left" state, drops it from the
    // match's players and clears its own match.
    bob->disconnect();
    ui.step();
    EXPECT_EQ(recorder->log, std::vector<std::string>{"bob left"});
    ASSERT_EQ(match->players().size(), 1u);
    EXPECT_EQ(match->players()[0]->alias(), "ann");
    EXPECT_FALSE(bob->match());

    // Once the local side disconnects, sending fails and sets the error, and data the remaining
    // peer sends is not delivered, so the log keeps only its single earlier entry.
    match->disconnect();
    EXPECT_FALSE(match->sendDataToAllPlayers(bytes("bye"), gk::MatchSendDataMode::Unreliable, &error));
    EXPECT_TRUE(error);
    ann->send(bytes("late"));  // nothing arrives after leaving
    ui.step();
    EXPECT_EQ(recorder->log.size(), 1u);
}

// With a minimum of three, the local player plus one peer is not enough even after two search
// periods; a second peer marked joinsLater lets the match form with that peer still expected, so
// players holds one entry and expectedPlayerCount is 1 until it connects.
TEST_F(MatchTest, MatchmakingWaitsForEnoughPeersAndALatePeerConnectsLater) {
    auto screen = findMatch(3, 4);
    matchmaker.addPeer("P:ann", "ann");
    wait(matchmaker.searchSeconds * 2);
    EXPECT_TRUE(recorder->log.empty());  // one peer is not enough
    auto cyd = matchmaker.addPeer("P:cyd", "cyd");
    cyd->joinsLater = true;
    wait(matchmaker.searchSeconds);
    ASSERT_EQ(recorder->log, std::vector<std::string>{"found"});
    auto match = recorder->match;
    EXPECT_EQ(match->players().size(), 1u);
    EXPECT_EQ(match->expectedPlayerCount(), 1);
    match->delegate = recorder;
    cyd->connect();
    ui.step();
    EXPECT_EQ(recorder->log.back(), "cyd connected");
    EXPECT_EQ(match->expectedPlayerCount(), 0);
    EXPECT_EQ(match->players().size(), 2u);
}

TEST_F(MatchTest, CancellingFailingAndBadRequests) {
    // A null invite and a request for five players both make no screen.
    EXPECT_FALSE(gk::MatchmakerViewController::make(gk::InvitePtr()));
    gk::MatchRequest tooMany;
    tooMany.maxPlayers = 5;
    EXPECT_FALSE(gk::MatchmakerViewController::make(tooMany));

    auto screen = findMatch(2, 2);
    // With two slots, the first shows the local login name with " (you)" and the second stays
    // empty while no peer has been found.
    EXPECT_EQ(screen->slotNames(), (std::vector<std::string>{gk::LocalPlayer::loginName() + " (you)", ""}));
    auto cancel = screen->layout().cancel;
    // The press state is visible between down and up; with no peers added, the only thing reported
    // after the wait is the cancel.
    ui.down(cancel.center());
    EXPECT_TRUE(screen->isCancelPressed());
    ui.up(cancel.center());
    wait(matchmaker.searchSeconds);
    EXPECT_EQ(recorder->log, std::vector<std::string>{"cancelled"});

    root->dismissViewController(false);
    recorder->log.clear();
    matchmaker.addPeer("P:ann", "ann");
    // failNextMatchmaking makes the next search report this error even though a peer is present,
    // and the delegate logs "failed " plus its description.
    matchmaker.failNextMatchmaking = gk::Error{gk::ErrorCode::CommunicationsFailure, "no route"};
    findMatch(2, 2);
    wait(matchmaker.searchSeconds);
    EXPECT_EQ(recorder->log, std::vector<std::string>{"failed no route"});
}

// An invite for player group 7 reaches the registered listener after one step; a screen made from
// it copies the group into its request, shows it is joining the sender, and the found match lists
// the sender first.
TEST_F(MatchTest, APeersInvitationReachesTheListenersAndItsMatchHasTheInviter) {
    class Listener : public gk::LocalPlayerListener {
    public:
        void playerDidAcceptInvite(const gk::PlayerPtr&, const gk::InvitePtr& i) override { invite = i; }
        gk::InvitePtr invite;
    };
    auto listener = std::make_shared<Listener>();
    gk::LocalPlayer::localPlayer()->registerListener(listener);
    matchmaker.addPeer("P:ann", "ann");
    auto dan = matchmaker.addPeer("P:dan", "dan");
    dan->inviteLocalPlayer(7);
    ui.step();
    ASSERT_TRUE(listener->invite);
    EXPECT_EQ(listener->invite->sender->alias(), "dan");
    auto screen = gk::MatchmakerViewController::make(listener->invite);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->request().playerGroup, 7);
    EXPECT_EQ(screen->statusText(), "Joining dan...");
    screen->matchmakerDelegate = recorder;
    root->presentViewController(screen, true);
    wait(matchmaker.searchSeconds);
    ASSERT_TRUE(recorder->match);
    EXPECT_EQ(recorder->match->players().at(0)->alias(), "dan");
}

TEST_F(MatchTest, PlayersLoadByIdentifier) {
    matchmaker.addPeer("P:ann", "ann");
    std::vector<std::string> aliases;
    // The local player's own ID resolves alongside a peer's, and aliases come back in the order
    // the identifiers were asked for.
    gk::Player::loadPlayersForIdentifiers({"P:ann", gk::LocalPlayer::localPlayer()->playerID()},
                                          [&](std::vector<gk::PlayerPtr> players, gk::OptionalError error) {
                                              EXPECT_FALSE(error);
                                              for (const auto& p : players) aliases.push_back(p->alias());
                                          });
    gk::OptionalError unknown;
    // An identifier with no peer gives an InvalidPlayer error; both loads answer only after the
    // step below.
    gk::Player::loadPlayersForIdentifiers({"P:zed"}, [&](auto, gk::OptionalError error) { unknown = error; });
    ui.step();
    EXPECT_EQ(aliases, (std::vector<std::string>{"ann", gk::LocalPlayer::loginName()}));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code, gk::ErrorCode::InvalidPlayer);
}

} // namespace
