/*
 * Runs the game-services overlay: it turns taps, drags and keys into focus moves and control
 * presses, and fills the current tab's rows from the leaderboard and achievement requests. Every
 * change of tab, board or appearance goes through reload, which bumps generation_ and clears the
 * rows. Loads capture that generation and a weak pointer, so answers from an earlier reload or for
 * a destroyed controller drop themselves. pending_ counts loads still out, and settleFocus acts
 * only once it reaches zero.
 */
#include "Platform/GameKit/GameCenterViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/GameKit/Achievement.h"
#include "Platform/GameKit/AchievementDescription.h"
#include "Platform/GameKit/Leaderboard.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/LocalPlayer.h"

namespace gk {
namespace {

constexpr const char* kNotSignedIn = "Not signed in to game services";

// The screen's measures, points.
constexpr double kScreenMargin = 12, kMaxPanelWidth = 560, kMaxPanelHeight = 820;
constexpr double kScreenPadding = 16, kHeaderHeight = 72, kDoneWidth = 88, kDoneHeight = 38;
constexpr double kFooterHeight = 26, kTabBarHeight = 40, kBackRowHeight = 46, kBackWidth = 150, kRowHeight = 58, kGap = 10;
constexpr double kDragSlop = 8;  // points a finger moves before a tap becomes a drag

// Passes its touches to the screen.
class GameCenterView : public ui::View {
public:
    // Forwards only the first touch of each event, in this view's points, to the controller.
    explicit GameCenterView(GameCenterViewController* controller) : controller_(controller) {}
    void touchesBegan(const ui::Touches& t) override { controller_->touchBegan(t.at(0).locationInView(*this)); }
    void touchesMoved(const ui::Touches& t) override { controller_->touchMoved(t.at(0).locationInView(*this)); }
    void touchesEnded(const ui::Touches& t) override { controller_->touchEnded(t.at(0).locationInView(*this)); }
    void touchesCancelled(const ui::Touches&) override { controller_->touchCancelled(); }
    std::string className() const override { return "GKGameCenterView"; }

private:
    GameCenterViewController* controller_;  // owns the view
};

} // namespace

GameCenterViewController::GameCenterViewController() { modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen; }

const char* GameCenterViewController::tabTitle(Tab tab) {
    switch (tab) {
        case Tab::Leaderboards: return "Leaderboards";
        case Tab::Achievements: return "Achievements";
        case Tab::Challenges: return "Challenges";
    }
    return "";
}

void GameCenterViewController::loadView() { setView(std::make_shared<GameCenterView>(this)); }

// Centers a panel of at most 560 by 820 points, then stacks the header, tab bar, optional back row
// and list down to the footer pinned at the bottom. For a 450 by 800 screen: panel 426 by 752 at
// (12, 24), inner width 394, list from y 156 to 737, so 10 rows of 58 fit. With a board open the
// list starts at 207 and 9 rows fit.
GameCenterViewController::Layout GameCenterViewController::layoutFor(sk::Size screen, bool boardOpen) {
    Layout l;
    double w = std::min(kMaxPanelWidth, std::max(200.0, screen.width - 2 * kScreenMargin));
    double h = std::min(kMaxPanelHeight, std::max(240.0, screen.height - 4 * kScreenMargin));
    l.panel = {(screen.width - w) / 2, (screen.height - h) / 2, w, h};
    const double x = l.panel.minX() + kScreenPadding, inner = w - 2 * kScreenPadding;
    double y = l.panel.minY();
    l.header = {l.panel.minX(), y, w, kHeaderHeight};
    l.done = {l.panel.maxX() - kScreenPadding - kDoneWidth, y + (kHeaderHeight - kDoneHeight) / 2, kDoneWidth, kDoneHeight};
    y += kHeaderHeight + kGap;
    l.tabBar = {x, y, inner, kTabBarHeight};
    for (int i = 0; i < 3; ++i) l.tabs[i] = {x + inner * i / 3, y, inner / 3, kTabBarHeight};
    y += kTabBarHeight + kGap;
    if (boardOpen) {
        l.back = {x, y, kBackWidth, kBackRowHeight};
        l.subtitle = {x + kBackWidth, y, inner - kBackWidth, kBackRowHeight};
        y += kBackRowHeight + kGap / 2;
    } else {
        l.back = {};
        l.subtitle = {};
    }
    l.footer = {x, l.panel.maxY() - kScreenPadding / 2 - kFooterHeight, inner, kFooterHeight};
    // Clamped at zero so a very short panel gives an empty list rather than a negative height.
    l.list = {x, y, inner, std::max(0.0, l.footer.minY() - kGap / 2 - y)};
    l.rowHeight = kRowHeight;
    l.visibleRows = size_t(std::max(1.0, std::floor(l.list.height() / kRowHeight)));
    return l;
}

// index minus scroll may be negative or past visibleRows, placing the row outside the list; e.g.
// index 3 at scroll 2.5 starts 29 points below the list top.
sk::Rect GameCenterViewController::Layout::row(size_t index, double scroll) const {
    return {list.minX(), list.minY() + (double(index) - scroll) * rowHeight, list.width(), rowHeight};
}

GameCenterViewController::Layout GameCenterViewController::layout() const {
    auto v = viewIfLoaded();
    sk::Size screen = v ? v->bounds().size : sk::Size{450, 800};
    return layoutFor(screen, tab_ == Tab::Leaderboards && !openBoard_.empty());
}

double GameCenterViewController::maxScrollRow() const {
    return std::max(0.0, double(rowCount()) - double(layout().visibleRows));
}

// Scrolls as little as needed: with 10 rows visible at scroll 0, focusing row 12 sets scroll 3,
// and a row above the view becomes the top row. Other focus kinds leave the scroll alone.
void GameCenterViewController::keepFocusInView() {
    if (focus_.kind != FocusKind::Row) return;
    const double visible = double(layout().visibleRows);
    const double index = focus_.index;
    if (index < scrollRow) scrollRow = index;
    if (index + 1 > scrollRow + visible) scrollRow = index + 1 - visible;
    scrollRow = std::clamp(scrollRow, 0.0, maxScrollRow());
}

std::optional<GameCenterViewController::Focus> GameCenterViewController::controlAt(sk::Point p) const {
    const Layout l = layout();
    if (l.done.contains(p)) return Focus{FocusKind::Done, 0};
    for (int i = 0; i < 3; ++i)
        if (l.tabs[i].contains(p)) return Focus{FocusKind::Tab, i};
    if (!l.back.isEmpty() && l.back.contains(p)) return Focus{FocusKind::Back, 0};
    if (l.list.contains(p)) {
        // Converts the point to a row under the current scroll: 30 points into the list at scroll
        // 2.5 gives 3.02, so row 3.
        double at = (p.y - l.list.minY()) / l.rowHeight + scrollRow;
        if (at >= 0 && size_t(at) < rowCount()) return Focus{FocusKind::Row, int(at)};
    }
    return std::nullopt;
}

void GameCenterViewController::touchBegan(sk::Point p) {
    touchStart_ = p;
    touchStartScroll_ = scrollRow;
    dragging_ = false;
    pressed_ = controlAt(p);
}

void GameCenterViewController::touchMoved(sk::Point p) {
    if (!touchStart_) return;
    const double dy = p.y - touchStart_->y;
    // A drag starts only for a touch that began over the list and moved more than kDragSlop
    // vertically; the press is then dropped, so lifting the finger presses nothing.
    if (!dragging_ && std::abs(dy) > kDragSlop && layout().list.contains(*touchStart_)) {
        dragging_ = true;
        pressed_.reset();
    }
    // The scroll follows the finger from its starting value: dragging up 116 points from scroll 0
    // gives 2, clamped to the list. Without a drag, sliding off the pressed control cancels the
    // press for this touch.
    if (dragging_) scrollRow = std::clamp(touchStartScroll_ - dy / kRowHeight, 0.0, maxScrollRow());
    else if (pressed_ && controlAt(p) != pressed_) pressed_.reset();
}

void GameCenterViewController::touchEnded(sk::Point p) {
    // Copied before touchCancelled clears it; the press fires only if the finger lifts over the
    // control it went down on, which also takes the focus.
    auto pressed = pressed_;
    touchCancelled();
    if (!pressed || controlAt(p) != pressed) return;
    focus_ = *pressed;
    press(*pressed);
}

void GameCenterViewController::touchCancelled() {
    touchStart_.reset();
    pressed_.reset();
    dragging_ = false;
}

sk::Color GameCenterViewController::dimmingColor() const { return sk::Color::black().withAlpha(0.55f); }

std::string GameCenterViewController::playerAlias() const { return LocalPlayer::localPlayer()->alias(); }

size_t GameCenterViewController::rowCount() const {
    switch (tab_) {
        case Tab::Leaderboards: return openBoard_.empty() ? boardRows_.size() : scoreRows_.size();
        case Tab::Achievements: return achievementRows_.size();
        case Tab::Challenges: return 0;
    }
    return 0;
}

// The view state picks the starting tab and board only on the first appearance; later appearances
// keep the player's place but reload its data.
void GameCenterViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (!started_) {
        started_ = true;
        switch (viewState) {
            case GameCenterViewControllerState::Achievements: tab_ = Tab::Achievements; break;
            case GameCenterViewControllerState::Challenges: tab_ = Tab::Challenges; break;
            // The Leaderboards state also opens leaderboardIdentifier, then falls through to
            // select the tab; an empty identifier shows the board list.
            case GameCenterViewControllerState::Leaderboards: openBoard_ = leaderboardIdentifier; [[fallthrough]];
            case GameCenterViewControllerState::Default: tab_ = Tab::Leaderboards; break;
        }
        focus_ = {FocusKind::Tab, int(tab_)};
        wantRowFocus_ = true;
    }
    reload();
}

void GameCenterViewController::reload() {
    // Stale answers return before decrementing pending_, so once the generation changes the count
    // can restart at zero.
    ++generation_;
    pending_ = 0;
    notice_.clear();
    scrollRow = 0;
    boardRows_.clear();
    scoreRows_.clear();
    achievementRows_.clear();
    if (!openBoard_.empty()) {
        const auto* config = LocalGameServices::shared().leaderboard(openBoard_);
        openBoardTitle_ = config ? config->title : openBoard_;
    }
    if (!LocalPlayer::localPlayer()->isAuthenticated()) {
        notice_ = kNotSignedIn;
        return;
    }
    switch (tab_) {
        case Tab::Leaderboards:
            if (openBoard_.empty())
                loadBoards();
            else
                loadBoard(openBoard_);
            break;
        case Tab::Achievements: loadAchievements(); break;
        case Tab::Challenges: notice_ = "No challenges"; break;
    }
}

void GameCenterViewController::loadBoards() {
    std::weak_ptr<GameCenterViewController> weak = std::static_pointer_cast<GameCenterViewController>(shared_from_this());
    int generation = generation_;
    ++pending_;
    Leaderboard::loadLeaderboards([weak, generation](std::vector<LeaderboardPtr> boards, OptionalError error) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        --self->pending_;
        if (error) {
            self->notice_ = error->localizedDescription;
            return;
        }
        if (boards.empty()) self->notice_ = "No leaderboards";
        // Rows are sized up front so each score answer fills its own index i; the generation check
        // ensures the vector has not been cleared since.
        self->boardRows_.resize(boards.size());
        for (size_t i = 0; i < boards.size(); ++i) {
            self->boardRows_[i].identifier = boards[i]->identifier;
            self->boardRows_[i].title = boards[i]->title;
            // One pending load per board, counted before the outer answer calls settleFocus, so
            // the focus waits until every board's score has arrived.
            ++self->pending_;
            auto board = boards[i];
            // Range 0 keeps no places, but the load still sets localPlayerScore and maxRange,
            // which is all a board row shows.
            board->range = 0;
            board->loadScores([weak, generation, board, i](std::vector<ScorePtr>, OptionalError loadError) {
                auto self = weak.lock();
                if (!self || self->generation_ != generation) return;
                --self->pending_;
                BoardRow& row = self->boardRows_[i];
                row.players = board->maxRange;
                if (!loadError && board->localPlayerScore) {
                    row.value = board->localPlayerScore->value;
                    row.formattedValue = board->localPlayerScore->formattedValue();
                    row.rank = board->localPlayerScore->rank;
                }
                self->settleFocus();
            });
        }
        self->settleFocus();
    });
}

void GameCenterViewController::loadBoard(const std::string& identifier) {
    std::weak_ptr<GameCenterViewController> weak = std::static_pointer_cast<GameCenterViewController>(shared_from_this());
    int generation = generation_;
    ++pending_;
    auto board = Leaderboard::make();
    board->identifier = identifier;
    board->range = 100;
    board->loadScores([weak, generation, board](std::vector<ScorePtr> scores, OptionalError error) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        --self->pending_;
        if (error) {
            self->notice_ = error->localizedDescription;
        } else {
            auto local = LocalPlayer::localPlayer();
            // isLocalPlayer compares pointers; this works because the score loader gives the local
            // player's records the LocalPlayer object itself.
            for (const auto& score : scores)
                self->scoreRows_.push_back({score->rank, score->player ? score->player->alias() : std::string(),
                                            score->formattedValue(), score->player == local});
            if (self->scoreRows_.empty()) self->notice_ = "No scores yet";
        }
        self->settleFocus();
    });
}

void GameCenterViewController::loadAchievements() {
    std::weak_ptr<GameCenterViewController> weak = std::static_pointer_cast<GameCenterViewController>(shared_from_this());
    int generation = generation_;
    // One pending count covers both chained loads; it is released on a descriptions error or in
    // the achievements answer.
    pending_ += 1;
    AchievementDescription::loadAchievementDescriptions(
        [weak, generation](std::vector<AchievementDescriptionPtr> descriptions, OptionalError error) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            if (error) {
                --self->pending_;
                self->notice_ = error->localizedDescription;
                return;
            }
            Achievement::loadAchievements([weak, generation, descriptions](std::vector<AchievementPtr> achievements,
                                                                           OptionalError loadError) {
                auto self = weak.lock();
                if (!self || self->generation_ != generation) return;
                --self->pending_;
                // If progress fails to load, every achievement shows 0 percent instead of the tab
                // failing.
                if (loadError) achievements.clear();
                for (const auto& d : descriptions) {
                    double percent = 0;
                    for (const auto& a : achievements)
                        if (a->identifier == d->identifier) percent = a->percentComplete;
                    bool completed = percent >= 100;
                    if (d->hidden && percent <= 0) continue;
                    self->achievementRows_.push_back({d->identifier, d->title,
                                                      completed ? d->achievedDescription : d->unachievedDescription,
                                                      percent, completed});
                }
                if (self->achievementRows_.empty()) self->notice_ = "No achievements";
                self->settleFocus();
            });
        });
}

// Called after every answer; it does nothing until the last pending load has answered.
void GameCenterViewController::settleFocus() {
    if (isLoading()) return;
    size_t rows = rowCount();
    // A row focus past the new row count moves to the last row, or to the tab when there are no
    // rows.
    if (focus_.kind == FocusKind::Row && size_t(focus_.index) >= rows)
        focus_ = rows ? Focus{FocusKind::Row, int(rows - 1)} : Focus{FocusKind::Tab, int(tab_)};
    if (!wantRowFocus_) return;
    wantRowFocus_ = false;
    if (!rows) return;
    size_t preferred = 0;
    // Preferred row: in the board list, the board just closed with back, else the player's default
    // board; in an open board, the local player's place; otherwise row 0.
    if (tab_ == Tab::Leaderboards && openBoard_.empty()) {
        std::string wanted = returnToBoard_;
        if (wanted.empty())
            wanted = LocalGameServices::shared().defaultLeaderboard(LocalPlayer::localPlayer()->playerID()).value_or("");
        for (size_t i = 0; i < boardRows_.size(); ++i)
            if (boardRows_[i].identifier == wanted) preferred = i;
    } else if (tab_ == Tab::Leaderboards) {
        for (size_t i = 0; i < scoreRows_.size(); ++i)
            if (scoreRows_[i].isLocalPlayer) preferred = i;
    }
    returnToBoard_.clear();
    focus_ = {FocusKind::Row, int(preferred)};
    keepFocusInView();
}

void GameCenterViewController::selectTab(Tab tab) {
    tab_ = tab;
    openBoard_.clear();
    focus_ = {FocusKind::Tab, int(tab)};
    wantRowFocus_ = false;
    reload();
}

void GameCenterViewController::openLeaderboard(const std::string& identifier) {
    tab_ = Tab::Leaderboards;
    openBoard_ = identifier;
    // The focus waits on Back until the places load; settleFocus then moves it to the local
    // player's row.
    focus_ = {FocusKind::Back, 0};
    wantRowFocus_ = true;
    reload();
}

void GameCenterViewController::back() {
    if (openBoard_.empty()) return;
    returnToBoard_ = openBoard_;
    openBoard_.clear();
    focus_ = {FocusKind::Tab, int(tab_)};
    wantRowFocus_ = true;
    reload();
}

void GameCenterViewController::done() {
    // The delegate handles dismissal; only without one does the screen ask its presenter to
    // dismiss it.
    if (auto delegate = gameCenterDelegate.lock()) {
        delegate->gameCenterViewControllerDidFinish(*this);
    } else if (auto presenter = presentingViewController()) {
        presenter->dismissViewController(true);
    }
}

void GameCenterViewController::pressRow(size_t index) {
    if (tab_ == Tab::Leaderboards && openBoard_.empty() && index < boardRows_.size())
        openLeaderboard(boardRows_[index].identifier);
}

std::vector<GameCenterViewController::Focus> GameCenterViewController::focusOrder() const {
    std::vector<Focus> order{{FocusKind::Done, 0}, {FocusKind::Tab, 0}, {FocusKind::Tab, 1}, {FocusKind::Tab, 2}};
    if (!openBoard_.empty()) order.push_back({FocusKind::Back, 0});
    for (size_t i = 0; i < rowCount(); ++i) order.push_back({FocusKind::Row, int(i)});
    return order;
}

void GameCenterViewController::setFocus(Focus focus) {
    auto order = focusOrder();
    if (std::find(order.begin(), order.end(), focus) != order.end()) focus_ = focus;
}

void GameCenterViewController::press(const Focus& focus) {
    switch (focus.kind) {
        case FocusKind::Done: done(); break;
        case FocusKind::Tab: selectTab(Tab(focus.index)); break;
        case FocusKind::Back: back(); break;
        case FocusKind::Row: pressRow(size_t(focus.index)); break;
    }
}

bool GameCenterViewController::handleKey(const std::string& name) {
    const size_t rows = rowCount();
    if (name == "Escape" || name == "AC Back") {
        if (!openBoard_.empty())
            back();
        else
            done();
    } else if (name == "Left" || name == "Right") {
        // Clamped to the first and last tab, so Left on Leaderboards neither changes the tab nor
        // reloads.
        int next = std::clamp(int(tab_) + (name == "Left" ? -1 : 1), 0, 2);
        if (next != int(tab_)) selectTab(Tab(next));
    } else if (name == "Down") {
        // Down stops at the last row; from any other control it enters row 0 when there are rows.
        if (focus_.kind == FocusKind::Row) {
            if (size_t(focus_.index) + 1 < rows) ++focus_.index;
        } else if (rows) {
            focus_ = {FocusKind::Row, 0};
        }
    } else if (name == "Up") {
        // Up moves through the rows toward the top, then leaves the list for Back or the tab, then
        // goes to Done, where it stops.
        if (focus_.kind == FocusKind::Row && focus_.index > 0)
            --focus_.index;
        else if (focus_.kind == FocusKind::Row)
            focus_ = openBoard_.empty() ? Focus{FocusKind::Tab, int(tab_)} : Focus{FocusKind::Back, 0};
        else if (focus_.kind == FocusKind::Back || focus_.kind == FocusKind::Tab)
            focus_ = {FocusKind::Done, 0};
    } else if (name == "Tab") {
        auto order = focusOrder();
        auto it = std::find(order.begin(), order.end(), focus_);
        // Tab wraps from the last entry to Done; a focus missing from the order also restarts at
        // Done.
        focus_ = it == order.end() || it + 1 == order.end() ? order.front() : *(it + 1);
    } else if (name == "Return" || name == "Keypad Enter" || name == "Enter" || name == "Space") {
        press(focus_);
    } else {
        return false;
    }
    keepFocusInView();
    return true;
}

} // namespace gk
