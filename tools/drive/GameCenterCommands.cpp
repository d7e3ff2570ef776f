// Game services: the switches, what the local services hold, and their screens. The application
// starts with the first command that needs a screen, as with the alert commands.
//
//   gc-signed-in on|off        the local player's sign-in switch
//   gc-reachable on|off        whether the network counts as reachable
//   gc                         prints the player, the boards with their places, the achievements,
//                              the Game Center screen shown (its state, tab, rows and focus), the
//                              banner and the matchmaker screen
//   gc-open leaderboards [BOARD] | achievements | challenges | default
//                              opens the Game Center screen through the wrapper, as the game's
//                              leaderboard buttons do (leaderboards without a board)
//   gc-key NAME                a key on the Game Center or matchmaker screen (escape, enter,
//                              space, tab, left, right, up, down)
//   gc-tap tab N | row N | back | done   presses a control of the Game Center screen
//   gc-banner TITLE | MESSAGE  shows a banner through the wrapper
#include <string>
#include <vector>

#include "CommandTable.h"
#include "Host.h"
#include "Libs/GCHub.h"
#include "Output.h"
#include "Platform/GameKit/LocalGameServices.h"
#include "Platform/GameKit/NotificationBanner.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/Reachability.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Window.h"
#include "SMSDK/SMViewController.h"

namespace drive {
namespace {

using Screen = gk::GameCenterViewController;

// The application over the driver's view (the same one the alert commands start).
ui::Application& gcApplication(Host& host) {
    // The shared application is reused only when it drives this host's view; otherwise a new one
    // is built over it.
    if (ui::Application* shared = ui::Application::shared(); shared && &shared->skView() == &host.view()) return *shared;
    auto* app = new ui::Application(host.view());  // lives as long as the process
    // The root controller is set on the window before launch runs.
    app->window()->setRootViewController(std::make_shared<SMViewController>());
    app->launch();
    return *app;
}

bool onOff(const Command& c) {
    c.expectCount(1);
    // The comparison is case-sensitive: "ON" is rejected.
    if (c.text(0) != "on" && c.text(0) != "off") throw CommandError("'" + c.name + "' takes on or off");
    return c.text(0) == "on";
}

// The top-most controller when it is one of the game services screens.
template <typename T>
std::shared_ptr<T> topScreen() {
    // Yields null when the top-most controller is of another type, so callers can test the screen
    // kinds in turn.
    return std::dynamic_pointer_cast<T>(ui::topMostViewController());
}

const char* tabName(Screen::Tab tab) {
    switch (tab) {
        case Screen::Tab::Leaderboards: return "leaderboards";
        case Screen::Tab::Achievements: return "achievements";
        case Screen::Tab::Challenges: return "challenges";
    }
    // Reached only for a value outside the three named tabs.
    return "";
}

fnd::Value focusValue(const Screen::Focus& focus) {
    switch (focus.kind) {
        case Screen::FocusKind::Done: return "done";
        case Screen::FocusKind::Back: return "back";
        case Screen::FocusKind::Tab: return "tab " + std::to_string(focus.index);
        case Screen::FocusKind::Row: return "row " + std::to_string(focus.index);
    }
    // A focus kind outside the four prints as JSON null.
    return nullptr;
}

fnd::Value screenValue(const Screen& screen) {
    fnd::Array rows;
    // The rows take one of three shapes: the board list when the leaderboards tab has no board
    // open, the scores of the open board, or otherwise the achievement rows, which are used for
    // the challenges tab as well.
    if (screen.tab() == Screen::Tab::Leaderboards && screen.openBoard().empty()) {
        for (const auto& r : screen.boardRows()) {
            fnd::Dictionary row{{"identifier", r.identifier}, {"title", r.title}, {"players", r.players}};
            // Value and rank appear only for a board on which the player has a value.
            if (r.value) {
                row["value"] = *r.value;
                row["rank"] = r.rank;
            }
            rows.push_back(std::move(row));
        }
    } else if (screen.tab() == Screen::Tab::Leaderboards) {
        for (const auto& r : screen.scoreRows())
            rows.push_back(fnd::Dictionary{{"rank", r.rank}, {"alias", r.alias}, {"value", r.formattedValue},
                                           {"localPlayer", r.isLocalPlayer}});
    } else {
        for (const auto& r : screen.achievementRows())
            rows.push_back(fnd::Dictionary{{"identifier", r.identifier}, {"title", r.title}, {"text", r.text},
                                           {"percent", r.percentComplete}, {"completed", r.completed}});
    }
    // viewState is printed as its integer value.
    fnd::Dictionary d{{"viewState", int(screen.viewState)}, {"tab", tabName(screen.tab())}, {"rows", std::move(rows)},
                      {"focus", focusValue(screen.focus())}, {"loading", screen.isLoading()}};
    // The board and notice keys are left out when they are empty.
    if (!screen.openBoard().empty()) d["board"] = screen.openBoard();
    if (!screen.notice().empty()) d["notice"] = screen.notice();
    return d;
}

// Reads what the local services hold, whether or not any screen is shown.
fnd::Value storedBoards() {
    fnd::Array boards;
    auto& services = gk::LocalGameServices::shared();
    for (const auto& board : services.leaderboards()) {
        fnd::Array places;
        for (const auto& s : services.scores(board.identifier))
            places.push_back(fnd::Dictionary{{"rank", s.rank}, {"alias", s.alias}, {"value", s.value}});
        boards.push_back(fnd::Dictionary{
            {"identifier", board.identifier},
            {"title", board.title},
            {"order", board.order == gk::LeaderboardOrder::HigherIsBetter ? "descending" : "ascending"},
            {"scores", std::move(places)}});
    }
    return boards;
}

fnd::Value storedAchievements() {
    fnd::Array list;
    auto& services = gk::LocalGameServices::shared();
    auto mine = services.achievementsOf(gk::LocalPlayer::localPlayer()->playerID());
    for (const auto& d : services.achievements()) {
        // Stays 0 when the local player has no entry for the achievement; when several entries
        // share the identifier, the last one wins.
        double percent = 0;
        for (const auto& a : mine)
            if (a.identifier == d.identifier) percent = a.percentComplete;
        list.push_back(fnd::Dictionary{{"identifier", d.identifier}, {"title", d.title}, {"percent", percent}});
    }
    return list;
}

Registration signedIn("gc-signed-in", "on|off", [](Host&, const Command& c) {
    gk::LocalPlayer::setSignedInSwitch(onOff(c));
});

Registration reachable("gc-reachable", "on|off", [](Host&, const Command& c) {
    svc::Reachability::setReachableOverride(onOff(c));
});

Registration show("gc", "", [](Host&, const Command& c) {
    c.expectCount(0);
    auto player = gk::LocalPlayer::localPlayer();
    // The screen, banner and matchmaker keys are always present and stay null unless that screen
    // is shown, so the event has the same keys every time.
    fnd::Dictionary fields{{"signedIn", player->isAuthenticated()},
                           {"alias", player->alias()},
                           {"reachable", GCHub::isConnectedToNetwork()},
                           {"boards", storedBoards()},
                           {"achievements", storedAchievements()},
                           {"screen", nullptr},
                           {"banner", nullptr},
                           {"matchmaker", nullptr}};
    if (auto screen = topScreen<Screen>()) fields["screen"] = screenValue(*screen);
    if (auto banner = gk::NotificationBanner::current())
        fields["banner"] = fnd::Dictionary{{"title", banner->title}, {"message", banner->message}};
    if (auto matchmaker = topScreen<gk::MatchmakerViewController>())
        fields["matchmaker"] = fnd::Dictionary{{"status", matchmaker->statusText()}};
    printEvent("gc", std::move(fields));
});

Registration open("gc-open", "leaderboards [BOARD]|achievements|challenges|default", [](Host& host, const Command& c) {
    // Takes one or two words, and a second word only after leaderboards: "gc-open achievements x"
    // throws.
    if (c.args.empty() || c.args.size() > 2 || (c.args.size() == 2 && c.text(0) != "leaderboards"))
        throw CommandError("'gc-open' takes leaderboards [BOARD], achievements, challenges or default");
    auto root = gcApplication(host).window()->rootViewController();
    GCHub::sharedInstance(root);  // as the game's view controller does once its view has loaded
    bool shown = false;
    // shown stays false unless the wrapper calls done with true before the event is printed.
    auto done = [&shown](bool ok) { shown = ok; };
    const std::string& what = c.text(0);
    if (what == "leaderboards")
        GCHub::showLeaderboard(c.args.size() == 2 ? std::optional<std::string>(c.text(1)) : std::nullopt, done);
    else if (what == "achievements")
        GCHub::showAchievements(done);
    else if (what == "challenges")
        GCHub::showChallenges(done);
    else if (what == "default")
        GCHub::showGameCenter(done);
    else
        throw CommandError("'gc-open' takes leaderboards [BOARD], achievements, challenges or default");
    host.view().advance(1.0 / 60);  // the screen's data arrives through the main queue
    printEvent("gc-open", {{"shown", shown}});
});

Registration key("gc-key", "NAME", [](Host& host, const Command& c) {
    c.expectCount(1);
    // Maps the driver's key names to the names the screens' handleKey receives; the lookup is
    // exact and case-sensitive.
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"escape", "Escape"}, {"enter", "Return"}, {"space", "Space"}, {"tab", "Tab"},
        {"left", "Left"},     {"right", "Right"},  {"up", "Up"},       {"down", "Down"}};
    std::string name;
    for (const auto& [given, platform] : names)
        if (c.text(0) == given) name = platform;
    if (name.empty()) throw CommandError("unknown key '" + c.text(0) + "' (escape, enter, space, tab, arrows)");
    bool used = false;
    // A Game Center screen on top takes the key; otherwise the matchmaker does; with neither
    // shown, the command fails.
    if (auto screen = topScreen<Screen>())
        used = screen->handleKey(name);
    else if (auto matchmaker = topScreen<gk::MatchmakerViewController>())
        used = matchmaker->handleKey(name);
    else
        throw CommandError("no game services screen is shown");
    // One frame runs so that the key's effects are visible to the next command.
    host.view().advance(1.0 / 60);
    printEvent("gc-key", {{"key", c.text(0)}, {"used", used}});
});

Registration tap("gc-tap", "tab N|row N|back|done", [](Host& host, const Command& c) {
    auto screen = topScreen<Screen>();
    if (!screen) throw CommandError("no Game Center screen is shown");
    const std::string& what = c.args.empty() ? std::string() : c.text(0);
    // "tab N" and "row N" need exactly two words; back and done need exactly one.
    if ((what == "tab" || what == "row") && c.args.size() == 2) {
        double n = c.number(1);
        // Rejects negative and fractional values such as "1.5".
        if (n < 0 || n != double(int(n))) throw CommandError("'gc-tap' takes a whole number");
        if (what == "tab") {
            if (n > 2) throw CommandError("there are three tabs: 0, 1 and 2");
            // The number, checked to be 0 to 2, is cast straight to Screen::Tab.
            screen->selectTab(Screen::Tab(int(n)));
        } else {
            // The row number must be below the row count of the screen as currently shown.
            if (size_t(n) >= screen->rowCount()) throw CommandError("no row " + c.text(1));
            // The focus moves to the row before it is pressed, so a later gc reports it as "row
            // N".
            screen->setFocus({Screen::FocusKind::Row, int(n)});
            screen->pressRow(size_t(n));
        }
    } else if (what == "back" && c.args.size() == 1) {
        screen->back();
    } else if (what == "done" && c.args.size() == 1) {
        screen->done();
    } else {
        throw CommandError("'gc-tap' takes tab N, row N, back or done");
    }
    // One frame runs so that the press takes effect before the next command.
    host.view().advance(1.0 / 60);
});

Registration banner("gc-banner", "TITLE | MESSAGE", [](Host& host, const Command& c) {
    // The text splits at the first bar: "Hi | Well | done" gives the title "Hi" and the message
    // "Well | done".
    auto bar = c.rest.find('|');
    if (bar == std::string::npos) throw CommandError("'gc-banner' takes TITLE | MESSAGE");
    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        // A part made only of blanks becomes an empty string.
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    // The wrapper is bound to the application's root controller before the banner is shown, as
    // gc-open does.
    GCHub::sharedInstance(gcApplication(host).window()->rootViewController());
    // The gc-banner-done event is printed when the wrapper calls this callback.
    GCHub::showBanner(trim(c.rest.substr(0, bar)), trim(c.rest.substr(bar + 1)),
                      [] { printEvent("gc-banner-done"); });
});

} // namespace
} // namespace drive
