// The Game Center screen: a board over the dimmed game with the player, the Done button, three
// tabs, and the rows of the tab (boards, places, achievements). Taps reach the screen through
// its view's touches (in the window and headless alike), so the buttons here only draw; keys
// go to the screen while it is on top, and none reaches the game.
#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/GameKit/GameCenterViewController.h"

namespace backend::imgui {
namespace {

using Screen = gk::GameCenterViewController;
using Focus = Screen::Focus;
using Kind = Screen::FocusKind;

const sk::Color kRowFace = sk::Color::rgb255(250, 236, 208);
const sk::Color kRowMine = sk::Color::rgb255(255, 222, 140);
const sk::Color kTabWell = sk::Color::rgb255(234, 214, 178);
// This screen's own ring colour, used for keyboard focus rings and for the bars of unfinished
// achievements.
const sk::Color kFocusRing = sk::Color::rgb255(255, 170, 30);
const sk::Color kFaint = sk::Color::rgb255(150, 126, 100);
const sk::Color kProgress = sk::Color::rgb255(86, 186, 70);

// Every style centres vertically; the alignment depends on the column the style is used for.
const TextStyle kScreenTitle{"Aachen-Regular", 26, kTitleInk, ui::TextAlignment::Left, true};
const TextStyle kPlayer{"HelveticaNeue", 15, kMessageInk, ui::TextAlignment::Left, true};
const TextStyle kRowTitle{"Aachen-Regular", 19, kTitleInk, ui::TextAlignment::Left, true};
const TextStyle kRowText{"HelveticaNeue", 14, kMessageInk, ui::TextAlignment::Left, true};
const TextStyle kValue{"Aachen-Regular", 21, kTitleInk, ui::TextAlignment::Right, true};
const TextStyle kRank{"Aachen-Regular", 17, sk::Color::white(), ui::TextAlignment::Center, true};
const TextStyle kNotice{"HelveticaNeue", 19, kFaint, ui::TextAlignment::Center, true};

// An outline 3 points outside the rectangle, its corner radius grown by the same 3 so it keeps an
// even distance from rounded corners, 3 points thick.
void ring(Canvas& canvas, sk::Rect r, double radius) {
    canvas.drawList().AddRect(canvas.pixels(sk::Point{r.minX() - 3, r.minY() - 3}),
                              canvas.pixels(sk::Point{r.maxX() + 3, r.maxY() + 3}), canvas.color(kFocusRing),
                              canvas.pixels(radius + 3), 0, canvas.pixels(3.0));
}

// Shrinks each side by dx or dy, e.g. a 100-point width with dx 16 becomes 68.
sk::Rect inset(sk::Rect r, double dx, double dy) { return {r.minX() + dx, r.minY() + dy, r.width() - 2 * dx, r.height() - 2 * dy}; }

// Expects rectangles already in window points; tab i is selected when it equals screen.tab() as an
// int, so the tab order follows the enum's order.
void tabs(Screen& screen, Canvas& canvas, const Screen::Layout& l) {
    canvas.fill(l.tabBar, kTabWell, l.tabBar.height() / 2);
    for (int i = 0; i < 3; ++i) {
        const bool selected = int(screen.tab()) == i;
        sk::Rect r = inset(l.tabs[i], 3, 3);
        if (selected) canvas.fill(r, kBoardEdge, r.height() / 2);
        TextStyle style{"Aachen-Regular", 16, selected ? sk::Color::white() : kTitleInk, ui::TextAlignment::Center, true};
        canvas.text(Screen::tabTitle(Screen::Tab(i)), r, style, 0);
        if (screen.focus() == Focus{Kind::Tab, i}) ring(canvas, r, r.height() / 2);
    }
}

// The right-hand column of a board row: the player's best and place, or that there is none.
void boardRow(Canvas& canvas, const Screen::BoardRow& row, sk::Rect r) {
    // The title takes the left 55% of the text area; the value fills the top 60% and the place the
    // bottom 45%, both right-aligned beside the title.
    sk::Rect text = inset(r, 16, 6);
    canvas.textLine(row.title, {text.minX(), text.minY(), text.width() * 0.55, text.height()}, kRowTitle);
    if (row.value) {
        canvas.text(row.formattedValue, {text.minX(), text.minY(), text.width(), text.height() * 0.6}, kValue, 0);
        TextStyle place = kRowText;
        place.alignment = ui::TextAlignment::Right;
        canvas.text("#" + std::to_string(row.rank) + " of " + std::to_string(row.players),
                    {text.minX(), text.minY() + text.height() * 0.55, text.width(), text.height() * 0.45}, place, 0);
    } else {
        TextStyle none = kRowText;
        none.alignment = ui::TextAlignment::Right;
        none.color = kFaint;
        canvas.text("No score yet", text, none, 0);
    }
}

void scoreRow(Canvas& canvas, const Screen::ScoreRow& row, sk::Rect r) {
    // The badge is a square 20 points shorter than the row, leaving 10 points above and below,
    // centred on the row's middle.
    const double badge = r.height() - 20;
    sk::Rect rank{r.minX() + 12, r.midY() - badge / 2, badge, badge};
    // Ranks 1 to 3 each get their own badge colour; every other rank uses kFaint.
    const sk::Color medal = row.rank == 1   ? sk::Color::rgb255(230, 168, 20)
                            : row.rank == 2 ? sk::Color::rgb255(150, 150, 160)
                            : row.rank == 3 ? sk::Color::rgb255(186, 110, 50)
                                            : kFaint;
    canvas.fill(rank, medal, badge / 2);
    canvas.text(std::to_string(row.rank), rank, kRank, 0);
    // The text column starts 14 points right of the badge and ends 16 points before the row's
    // right edge: maxX − rank.maxX − 30 is its width.
    sk::Rect text{rank.maxX() + 14, r.minY(), r.maxX() - rank.maxX() - 30, r.height()};
    // The name is cut to the left 60% while the value is set right-aligned across the whole
    // column, so the two share the line.
    canvas.textLine(row.isLocalPlayer ? row.alias + " (you)" : row.alias,
                    {text.minX(), text.minY(), text.width() * 0.6, text.height()}, kRowTitle);
    canvas.text(row.formattedValue, text, kValue, 0);
}

void achievementRow(Canvas& canvas, const Screen::AchievementRow& row, sk::Rect r) {
    sk::Rect text = inset(r, 16, 5);
    TextStyle title = kRowTitle;
    title.centreVertically = false;
    // A 24-point title line and an 18-point text line below it, both 70 points narrower to leave
    // room for the percentage and the bar.
    canvas.text(row.title, {text.minX(), text.minY(), text.width() - 70, 24}, title, 0);
    TextStyle line = kRowText;
    line.centreVertically = false;
    canvas.text(row.text, {text.minX(), text.minY() + 24, text.width() - 70, 18}, line, 0);
    TextStyle percent = kValue;
    percent.size = 18;
    char buffer[16];
    // The percentage is clamped to 0–100 and printed with no decimals, e.g. 42.6 gives "43%"; 16
    // bytes hold "100%" with room to spare.
    std::snprintf(buffer, sizeof buffer, "%.0f%%", std::clamp(row.percentComplete, 0.0, 100.0));
    canvas.text(buffer, {text.minX(), text.minY(), text.width(), 26}, percent, 0);
    // A 60 × 7 point bar at the bottom right; its fill width scales with progress, e.g. 25% fills
    // 15 points.
    sk::Rect bar{text.maxX() - 60, text.maxY() - 12, 60, 7};
    canvas.fill(bar, kTabWell, 3.5);
    canvas.fill({bar.minX(), bar.minY(), bar.width() * std::clamp(row.percentComplete / 100, 0.0, 1.0), bar.height()},
                row.completed ? kProgress : kFocusRing, 3.5);
}

void paint(Screen& screen, Canvas& canvas) {
    // The layout depends on the view's size and on whether a board is open on the leaderboard tab,
    // which adds the back button and subtitle.
    const Screen::Layout l = Screen::layoutFor(canvas.viewRect().size, !screen.openBoard().empty() &&
                                                                            screen.tab() == Screen::Tab::Leaderboards);
    // Layout rectangles are relative to the view; at() moves them into window points.
    const sk::Point o = canvas.viewRect().origin;
    auto at = [o](sk::Rect r) { return sk::Rect(r.origin + o, r.size); };
    const sk::Rect panel = at(l.panel);
    canvas.board(panel);

    const sk::Rect header = at(l.header);
    canvas.text("Game Center", {header.minX() + 20, header.minY() + 8, header.width() - 140, 34}, kScreenTitle, 0);
    const std::string alias = screen.playerAlias();
    canvas.textLine(alias.empty() ? "Not signed in" : "Signed in as " + alias,
                    {header.minX() + 20, header.minY() + 42, header.width() - 140, 20}, kPlayer);
    const sk::Rect done = at(l.done);
    // The result is ignored because taps arrive through the view's touches; the fields are
    // enabled, focused, id and a 19-point title.
    canvas.button("Done", done, ButtonStyle::Default, {true, screen.focus().kind == Kind::Done, &screen, 19});

    // The tab rectangles are shifted into window points in a copy, since tabs() draws the
    // rectangles it is given as they are.
    Screen::Layout shifted = l;
    shifted.tabBar = at(l.tabBar);
    for (int i = 0; i < 3; ++i) shifted.tabs[i] = at(l.tabs[i]);
    tabs(screen, canvas, shifted);

    // The back rectangle is empty when no board is open, so no back button or subtitle is drawn.
    if (!l.back.isEmpty()) {
        const sk::Rect back = at(l.back);
        sk::Rect button = inset(back, 0, 4);
        // Its id differs from the Done button's (&screen), so the two keep separate ImGui IDs.
        canvas.button("< Boards", button, ButtonStyle::Cancel, {true, screen.focus().kind == Kind::Back, &screen.openBoard(), 18});
        TextStyle title = kRowTitle;
        title.alignment = ui::TextAlignment::Right;
        title.size = 21;
        canvas.textLine(screen.openBoardTitle(), at(l.subtitle), title);
    }

    const sk::Rect list = at(l.list);
    TextStyle footer = kRowText;
    footer.alignment = ui::TextAlignment::Center;
    footer.color = kFaint;
    // The footer is drawn before the early returns, so it also shows while loading or with a
    // notice.
    canvas.textLine("Scores and achievements are kept on this computer.", at(l.footer), footer);
    if (screen.isLoading()) {
        canvas.text("Loading...", list, kNotice, 0);
        return;
    }
    if (!screen.notice().empty()) {
        canvas.text(screen.notice(), inset(list, 10, 0), kNotice);
        return;
    }
    auto& draw = canvas.drawList();
    // Rows are clipped to the list so a row scrolled partly out is cut at the list's edge; true
    // intersects with the current clip.
    draw.PushClipRect(canvas.pixels(list.origin), canvas.pixels(sk::Point{list.maxX(), list.maxY()}), true);
    const size_t rows = screen.rowCount();
    const bool boards = screen.tab() == Screen::Tab::Leaderboards && screen.openBoard().empty();
    for (size_t i = 0; i < rows; ++i) {
        // Each row's rectangle follows from its index and scrollRow; rows lying wholly outside the
        // list are skipped.
        sk::Rect r = inset(at(l.row(i, screen.scrollRow)), 0, 3);
        if (r.maxY() < list.minY() || r.minY() > list.maxY()) continue;
        // Only score rows (leaderboard tab with a board open) can be the player's own; the
        // conditions before it keep scoreRows from being indexed on other tabs.
        const bool mine = screen.tab() == Screen::Tab::Leaderboards && !boards && screen.scoreRows()[i].isLocalPlayer;
        const bool pressed = screen.pressedControl() == Focus{Kind::Row, int(i)};
        // The pressed colour takes precedence over the player's own row colour.
        canvas.fill(r, pressed ? kTabWell : mine ? kRowMine : kRowFace, 12);
        if (boards)
            boardRow(canvas, screen.boardRows()[i], r);
        else if (screen.tab() == Screen::Tab::Leaderboards)
            scoreRow(canvas, screen.scoreRows()[i], r);
        else
            achievementRow(canvas, screen.achievementRows()[i], r);
        if (screen.focus() == Focus{Kind::Row, int(i)}) ring(canvas, inset(r, 3, 3), 9);
    }
    draw.PopClipRect();
    // A scroll thumb appears only when rows exceed the visible count, sized in proportion with a
    // 30-point minimum, e.g. track 300, 5 visible of 20 gives 75; max(1.0, …) avoids dividing by
    // zero.
    if (double(rows) > double(l.visibleRows)) {  // where the list is scrolled to
        const double track = list.height(), thumb = std::max(30.0, track * double(l.visibleRows) / double(rows));
        const double y = list.minY() + (track - thumb) * (screen.scrollRow / std::max(1.0, screen.maxScrollRow()));
        canvas.fill({list.maxX() + 4, y, 5, thumb}, kFaint.withAlpha(0.6f), 2.5);
    }
}

bool key(Screen& screen, const sk::KeyEvent& key) {
    // Arrow keys pass their repeats through for continuous movement; any other key acts only on
    // its first press.
    const bool arrow = key.name == "Up" || key.name == "Down" || key.name == "Left" || key.name == "Right";
    if (key.down && (!key.repeat || arrow))
        onMainQueue(screen, [name = key.name](Screen& s) { s.handleKey(name); });
    return true;  // the game sees no key while the screen is up
}

const Registration registration(controllerPainter<Screen>(paint, key));

} // namespace
} // namespace backend::imgui
