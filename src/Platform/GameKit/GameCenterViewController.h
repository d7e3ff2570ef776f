#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/ViewController.h"

namespace gk {

class GameCenterViewController;

enum class GameCenterViewControllerState { Default = -1, Leaderboards = 0, Achievements = 1, Challenges = 2 };

class GameCenterControllerDelegate {
public:
    virtual ~GameCenterControllerDelegate() = default;
    // The player closed the screen; the delegate dismisses it.
    virtual void gameCenterViewControllerDidFinish(GameCenterViewController& controller) = 0;
};

// The game services screen, laid over the dimmed game: the local player's boards (each with
// the player's score and rank; one board open lists its places), achievements with their
// progress, and challenges (none here). Presented with a view state and, for the leaderboards
// state, a board to open. The model below is what the interface overlay draws and what its
// input acts on; it loads its data each time it appears.
//
// Keys: Left and Right change the tab; Up and Down move the focus through the rows; Tab moves
// it through every control; Enter (or Space) presses the focused control; Escape closes an open
// board, else the screen.
class GameCenterViewController : public ui::ViewController {
public:
    GameCenterViewController();
    static std::shared_ptr<GameCenterViewController> make() { return std::make_shared<GameCenterViewController>(); }

    std::weak_ptr<GameCenterControllerDelegate> gameCenterDelegate;
    GameCenterViewControllerState viewState = GameCenterViewControllerState::Default;
    std::string leaderboardIdentifier;  // empty: none

    enum class Tab { Leaderboards, Achievements, Challenges };
    static const char* tabTitle(Tab tab);

    struct BoardRow {
        std::string identifier;
        std::string title;
        std::optional<int64_t> value;  // the local player's best, if any
        std::string formattedValue;
        int rank = 0;
        int players = 0;
    };
    struct ScoreRow {
        int rank = 0;
        std::string alias;
        std::string formattedValue;
        bool isLocalPlayer = false;
    };
    struct AchievementRow {
        std::string identifier;
        std::string title;
        std::string text;  // achieved or unachieved description
        double percentComplete = 0;
        bool completed = false;
    };
    enum class FocusKind { Done, Tab, Back, Row };
    struct Focus {
        FocusKind kind = FocusKind::Done;
        int index = 0;  // the tab or row
        bool operator==(const Focus&) const = default;
    };

    Tab tab() const { return tab_; }
    // The open board's identifier, or empty for the list of boards.
    const std::string& openBoard() const { return openBoard_; }
    const std::string& openBoardTitle() const { return openBoardTitle_; }
    const std::vector<BoardRow>& boardRows() const { return boardRows_; }
    const std::vector<ScoreRow>& scoreRows() const { return scoreRows_; }
    const std::vector<AchievementRow>& achievementRows() const { return achievementRows_; }
    bool isLoading() const { return pending_ > 0; }
    // A line shown instead of rows: not signed in, nothing yet, a failed load.
    const std::string& notice() const { return notice_; }
    // The rows of the current tab (boards, places or achievements).
    size_t rowCount() const;
    std::string playerAlias() const;

    // Actions of the screen's controls.
    void selectTab(Tab tab);
    void openLeaderboard(const std::string& identifier);
    void back();
    // Tells the delegate that the player is done; without a delegate the screen closes itself.
    void done();
    void pressRow(size_t index);

    // Focus and keys (names as the platform gives them: "Left", "Return", "Escape", "Tab"...).
    const Focus& focus() const { return focus_; }
    std::vector<Focus> focusOrder() const;
    void setFocus(Focus focus);
    // True when the key was used.
    bool handleKey(const std::string& name);

    // Where the parts of the screen are, in the view's points (the view covers the window).
    struct Layout {
        sk::Rect panel, header, done, tabBar, list;
        sk::Rect tabs[3];
        sk::Rect back;      // empty unless a board is open
        sk::Rect subtitle;  // the open board's title, beside the back button
        sk::Rect footer;    // a line under the list
        double rowHeight = 0;
        size_t visibleRows = 0;
        // A row at its place after scrolling (it may lie outside the list).
        sk::Rect row(size_t index, double scrollRow) const;
    };
    static Layout layoutFor(sk::Size screen, bool boardOpen);
    Layout layout() const;

    // First row shown of a list taller than the panel; keys keep the focused row in view.
    double scrollRow = 0;
    double maxScrollRow() const;

    // Touches (view points): a tap presses the control it began and ended on; a vertical drag
    // over the list scrolls it.
    std::optional<Focus> controlAt(sk::Point p) const;
    void touchBegan(sk::Point p);
    void touchMoved(sk::Point p);
    void touchEnded(sk::Point p);
    void touchCancelled();
    // The control under a finger that is down, drawn pressed.
    const std::optional<Focus>& pressedControl() const { return pressed_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "GKGameCenterViewController"; }

    // Loads what the current tab shows; answers arrive on the main queue.
    void reload();

protected:
    sk::Color dimmingColor() const override;

private:
    void loadBoards();
    void loadBoard(const std::string& identifier);
    void loadAchievements();
    // Once loads have answered: keeps the focus on an existing control and, when wanted, moves
    // it to the row to start from.
    void settleFocus();
    void press(const Focus& focus);
    void keepFocusInView();
    bool started_ = false;
    std::optional<Focus> pressed_;
    std::optional<sk::Point> touchStart_;
    double touchStartScroll_ = 0;
    bool dragging_ = false;
    bool wantRowFocus_ = false;
    std::string returnToBoard_;
    Tab tab_ = Tab::Leaderboards;
    std::string openBoard_;
    std::string openBoardTitle_;
    std::vector<BoardRow> boardRows_;
    std::vector<ScoreRow> scoreRows_;
    std::vector<AchievementRow> achievementRows_;
    std::string notice_;
    int pending_ = 0;
    int generation_ = 0;  // answers of an earlier load are dropped
    Focus focus_;
};

} // namespace gk
