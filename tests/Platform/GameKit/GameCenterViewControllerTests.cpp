// The game services screen: what each view state opens, the rows it loads, keys and focus, and
// closing through the delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/GameKit/Achievement.h"
#include "Platform/GameKit/GameCenterViewController.h"
#include "Platform/GameKit/GameKitFixture.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace {

using zmtest::GameKitTest;
using Screen = gk::GameCenterViewController;
using State = gk::GameCenterViewControllerState;

// Counts finish calls and dismisses the screen itself, so tests can check both that the delegate
// was asked and that nothing stays presented.
class Finisher : public gk::GameCenterControllerDelegate {
public:
    void gameCenterViewControllerDidFinish(Screen& screen) override {
        ++finished;
        screen.dismissViewController(true);
    }
    int finished = 0;
};

// Seeds Best Score with ann 300, the local player 120 and bob 80, so the local player ranks 2 of
// 3; the local player also has test.hundred at 45 and test.first complete.
class GameCenterScreenTest : public GameKitTest {
protected:
    void SetUp() override {
        GameKitTest::SetUp();
        root = ui.launch();
        auto me = gk::LocalPlayer::localPlayer();
        auto& services = gk::LocalGameServices::shared();
        services.submitScore(kScoreBoard, *gk::Player::make("L:ann", "ann"), 300, false);
        services.submitScore(kScoreBoard, *me, 120, true);
        services.submitScore(kScoreBoard, *gk::Player::make("L:bob", "bob"), 80, false);
        services.submitAchievement(me->playerID(), "test.hundred", 45);
        services.submitAchievement(me->playerID(), "test.first", 100);
    }

    // Makes a screen in the given state, optionally naming a board to open, sets the shared
    // Finisher as delegate, presents it on root and steps the UI once before returning.
    std::shared_ptr<Screen> present(State state, std::string board = "") {
        auto screen = Screen::make();
        screen->viewState = state;
        screen->leaderboardIdentifier = board;
        screen->gameCenterDelegate = finisher;
        root->presentViewController(screen, true);
        ui.step();
        return screen;
    }

    zmtest::UiHarness ui;
    ui::ViewControllerPtr root;
    // One Finisher serves every screen a test presents, so finished counts across all of them.
    std::shared_ptr<Finisher> finisher = std::make_shared<Finisher>();
};

// Two configured boards give two rows; Best Score shows 120 at rank 2 of 3 players, and Fastest
// Time has no value since the local player never scored there.
TEST_F(GameCenterScreenTest, TheLeaderboardsStateListsTheBoardsWithThePlayersPlace) {
    auto screen = present(State::Leaderboards);
    EXPECT_EQ(screen->tab(), Screen::Tab::Leaderboards);
    EXPECT_EQ(screen->openBoard(), "");
    EXPECT_FALSE(screen->isLoading());
    ASSERT_EQ(screen->boardRows().size(), 2u);
    const auto& best = screen->boardRows()[0];
    EXPECT_EQ(best.title, "Best Score");
    EXPECT_EQ(best.value, 120);
    EXPECT_EQ(best.rank, 2);
    EXPECT_EQ(best.players, 3);
    EXPECT_FALSE(screen->boardRows()[1].value);
    EXPECT_EQ(screen->focus(), (Screen::Focus{Screen::FocusKind::Row, 0}));  // the default board
}

// Naming kScoreBoard opens it with its three places best first (ann 300, local 120, bob 80) and
// focus on the local player's row, index 1.
TEST_F(GameCenterScreenTest, AnIdentifierOpensItsBoardWithThePlayerFocused) {
    auto screen = present(State::Leaderboards, kScoreBoard);
    EXPECT_EQ(screen->openBoardTitle(), "Best Score");
    ASSERT_EQ(screen->scoreRows().size(), 3u);
    EXPECT_EQ(screen->scoreRows()[0].alias, "ann");
    EXPECT_EQ(screen->scoreRows()[1].formattedValue, "120");
    EXPECT_TRUE(screen->scoreRows()[1].isLocalPlayer);
    EXPECT_EQ(screen->focus(), (Screen::Focus{Screen::FocusKind::Row, 1}));

    // Escape goes back to the list, on that board's row; Escape again closes the screen.
    EXPECT_TRUE(screen->handleKey("Escape"));
    ui.step();
    EXPECT_EQ(screen->openBoard(), "");
    EXPECT_EQ(screen->focus(), (Screen::Focus{Screen::FocusKind::Row, 0}));
    screen->handleKey("Escape");
    // The second Escape goes through the delegate, which dismisses, so finished is 1 and root
    // presents nothing.
    EXPECT_EQ(finisher->finished, 1);
    EXPECT_FALSE(root->presentedViewController());
}

// One screen per case, each closed with done() before the next; Achievements has two rows because
// the secret achievement is hidden, and Challenges has none and a notice instead.
TEST_F(GameCenterScreenTest, EachViewStateOpensItsTab) {
    struct Case {
        State state;
        Screen::Tab tab;
        size_t rows;
        std::string notice;
    };
    for (const Case& c : {Case{State::Default, Screen::Tab::Leaderboards, 2, ""},
                          Case{State::Achievements, Screen::Tab::Achievements, 2, ""},
                          Case{State::Challenges, Screen::Tab::Challenges, 0, "No challenges"}}) {
        auto screen = present(c.state);
        EXPECT_EQ(screen->tab(), c.tab);
        EXPECT_EQ(screen->rowCount(), c.rows);
        EXPECT_EQ(screen->notice(), c.notice);
        screen->done();
    }
}

// A completed achievement shows its achieved text, an unfinished one its unachieved text and
// percent (45 here); test.secret is secret and never started, so only two rows remain.
TEST_F(GameCenterScreenTest, AchievementsShowProgressAndHideSecretsNotStarted) {
    auto screen = present(State::Achievements);
    const auto& rows = screen->achievementRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "First Blood");
    EXPECT_TRUE(rows[0].completed);
    EXPECT_EQ(rows[0].text, "You threw your first knife.");
    EXPECT_EQ(rows[1].percentComplete, 45);
    EXPECT_EQ(rows[1].text, "Stick a hundred knives.");
}

// Trace: Down moves row 0 to 1, a second Down stays on the last row, Up then Return opens row 0,
// kScoreBoard. Right switches to the Achievements tab with focus on tab 1, and Up from a tab
// reaches Done.
TEST_F(GameCenterScreenTest, KeysMoveTheFocusChangeTabsAndPress) {
    auto screen = present(State::Default);
    screen->handleKey("Down");
    EXPECT_EQ(screen->focus(), (Screen::Focus{Screen::FocusKind::Row, 1}));
    screen->handleKey("Down");  // stays on the last row
    EXPECT_EQ(screen->focus().index, 1);
    screen->handleKey("Up");
    screen->handleKey("Return");  // opens the focused board
    ui.step();
    EXPECT_EQ(screen->openBoard(), kScoreBoard);
    screen->handleKey("Right");
    ui.step();
    EXPECT_EQ(screen->tab(), Screen::Tab::Achievements);
    EXPECT_EQ(screen->focus(), (Screen::Focus{Screen::FocusKind::Tab, 1}));
    screen->handleKey("Up");
    EXPECT_EQ(screen->focus().kind, Screen::FocusKind::Done);
    // Tab walks every control and wraps.
    const size_t controls = screen->focusOrder().size();
    // Pressing Tab once per entry of focusOrder brings focus back round to Done.
    for (size_t i = 0; i < controls; ++i) screen->handleKey("Tab");
    EXPECT_EQ(screen->focus().kind, Screen::FocusKind::Done);
    // An unhandled key returns false; Space then presses the focused Done, which calls the
    // delegate.
    EXPECT_FALSE(screen->handleKey("F5"));
    screen->handleKey("Space");
    EXPECT_EQ(finisher->finished, 1);
}

// Forty more players, p0 to p39 scoring 0 to 39, make the board 43 rows long, more than fit in
// view.
TEST_F(GameCenterScreenTest, TapsPressControlsAndADragScrollsALongBoard) {
    for (int i = 0; i < 40; ++i)
        gk::LocalGameServices::shared().submitScore(kScoreBoard, *gk::Player::make("L:p" + std::to_string(i), "p" + std::to_string(i)), i, false);
    auto screen = present(State::Default);
    auto l = screen->layout();
    // The board list lays out no back button; one appears once a board is open, which is why the
    // layout is fetched again below.
    EXPECT_TRUE(l.back.isEmpty());
    // Pressing marks row 0 as the pressed control; releasing on the same spot opens its board.
    ui.down(l.row(0, 0).center());
    EXPECT_EQ(screen->pressedControl(), (Screen::Focus{Screen::FocusKind::Row, 0}));
    ui.up(l.row(0, 0).center());
    EXPECT_EQ(screen->openBoard(), kScoreBoard);

    // A drag scrolls the places; the tap it began with presses nothing.
    l = screen->layout();
    ASSERT_FALSE(l.back.isEmpty());
    ASSERT_EQ(screen->rowCount(), 43u);
    // From scroll 0, dragging up five row heights from row 3 sets scrollRow to exactly 5, and
    // because it was a drag the release opens nothing and the board stays open.
    screen->scrollRow = 0;
    sk::Point from = l.row(3, 0).center();
    ui.down(from);
    ui.move({from.x, from.y - l.rowHeight * 5});
    ui.up({from.x, from.y - l.rowHeight * 5});
    EXPECT_DOUBLE_EQ(screen->scrollRow, 5);
    EXPECT_EQ(screen->openBoard(), kScoreBoard);
    ui.down(l.back.center());
    ui.up(l.back.center());
    EXPECT_EQ(screen->openBoard(), "");

    // Moving the focus with keys keeps it in view.
    screen->openLeaderboard(kScoreBoard);
    ui.step();
    screen->setFocus({Screen::FocusKind::Row, 0});
    // Thirty Down presses from row 0 take focus past the visible rows, so the scroll must follow
    // to keep the index within [scrollRow, scrollRow + visibleRows).
    for (int i = 0; i < 30; ++i) screen->handleKey("Down");
    EXPECT_GE(screen->focus().index, int(screen->scrollRow));
    EXPECT_LT(screen->focus().index, int(screen->scrollRow + double(l.visibleRows)));

    // Taps on the third tab and on Done use the layout fetched after the board opened.
    ui.down(l.tabs[2].center());
    ui.up(l.tabs[2].center());
    EXPECT_EQ(screen->tab(), Screen::Tab::Challenges);
    ui.down(l.done.center());
    ui.up(l.done.center());
    EXPECT_EQ(finisher->finished, 1);
}

// For each screen size the panel must lie inside the screen, show at least 8 rows, and keep the
// list and Done inside the panel.
TEST_F(GameCenterScreenTest, ThePanelFitsEveryDevice) {
    for (sk::Size screen : {sk::Size{450, 800}, sk::Size{414, 896}, sk::Size{768, 1024}}) {
        auto l = Screen::layoutFor(screen, true);
        EXPECT_GE(l.panel.minX(), 0);
        EXPECT_LE(l.panel.maxX(), screen.width);
        EXPECT_GE(l.panel.minY(), 0);
        EXPECT_LE(l.panel.maxY(), screen.height);
        EXPECT_GE(l.visibleRows, 8u);
        EXPECT_LE(l.list.maxY(), l.panel.maxY());
        EXPECT_LE(l.done.maxX(), l.panel.maxX());
    }
}

// With the delegate cleared, done() must dismiss the screen by itself.
TEST_F(GameCenterScreenTest, WithoutADelegateTheScreenClosesItself) {
    auto screen = present(State::Default);
    screen->gameCenterDelegate.reset();
    screen->done();
    EXPECT_FALSE(root->presentedViewController());
}

// Signed out, the leaderboards state loads no rows and shows a notice instead.
TEST_F(GameCenterScreenTest, SignedOutTheScreenSaysSo) {
    gk::LocalPlayer::setSignedInSwitch(false);
    auto screen = present(State::Leaderboards);
    EXPECT_EQ(screen->rowCount(), 0u);
    EXPECT_EQ(screen->notice(), "Not signed in to game services");
}

} // namespace
