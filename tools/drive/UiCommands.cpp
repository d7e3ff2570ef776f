// The application's commands: alerts, the life cycle, and kit scenes made live. The host starts
// the application (its window with the game's view controller showing the 2D view).
//
//   alert                      prints the alert on top: title, message, style, buttons
//   alert-tap INDEX            taps a button of the alert on top
//   alert-show TITLE | MESSAGE | BUTTON[:cancel|:destructive], ...   presents an alert
//   sheet-show TITLE | MESSAGE | BUTTON, ...                          presents an action sheet
//   background / foreground    the application goes to the background / comes back active
//   kit-live                   sets up the kit's controls of the presented scene; they report
//                              as events "kit"
//   scroll-attach NODE PAGES   the shared scroll view (horizontal, paging, 576 x 480 scene
//                              units at (0, -15)) moves NODE over PAGES pages
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CommandTable.h"
#include "Host.h"
#include "NodeDump.h"
#include "Output.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/SpriteView.h"
#include "SMSDK/SMAlertHelper.h"
#include "SMSDK/SMCheckbox.h"
#include "SMSDK/SMSceneClasses.h"
#include "SMSDK/SMScrollView.h"
#include "SMSDK/SMToggle.h"
#include "SMSDK/SMViewController.h"

namespace drive {
namespace {

// Scene files of the driver may use the kit's classes.
const bool kKitClasses = (registerSMSceneClasses(), true);

// The calls that discard the result still need the application before they present alerts or set
// up controls.
ui::Application& application(Host& host) { return host.application(); }

const char* styleName(ui::AlertActionStyle style) {
    switch (style) {
        case ui::AlertActionStyle::Cancel: return "cancel";
        case ui::AlertActionStyle::Destructive: return "destructive";
        // Every style other than cancel and destructive prints as "default".
        default: return "default";
    }
}

std::string trim(const std::string& s) {
    // Trims spaces and tabs only; an all-blank text gives an empty string.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// n separators give n + 1 parts, empty ones kept: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = s.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(trim(s.substr(from, at - from)));
    parts.push_back(trim(s.substr(from)));
    return parts;
}

Registration alert("alert", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto top = application(host).topAlert();
    if (!top) {
        printEvent("alert", {{"present", false}});
        return;
    }
    fnd::Array buttons;
    for (const auto& action : top->actions())
        buttons.push_back(fnd::Dictionary{{"title", action->title}, {"style", styleName(action->style)}});
    printEvent("alert", {{"present", true},
                         {"title", top->title},
                         {"message", top->message},
                         {"style", top->preferredStyle() == ui::AlertControllerStyle::Alert ? "alert" : "actionSheet"},
                         {"buttons", buttons}});
});

Registration alertTap("alert-tap", "INDEX", [](Host& host, const Command& c) {
    c.expectCount(1);
    double index = c.number(0);
    auto top = application(host).topAlert();
    if (!top) throw CommandError("no alert is shown");
    // The index must be a whole number below the count: with three buttons, 2 passes, 2.5 fails
    // because size_t(2.5) is 2, and 3 fails.
    if (index < 0 || index != double(size_t(index)) || size_t(index) >= top->actions().size())
        throw CommandError("the alert has buttons 0 to " + std::to_string(int(top->actions().size()) - 1));
    const auto& action = top->actions()[size_t(index)];
    // A disabled button is refused before anything prints, and the event is printed before
    // tapAction so it comes ahead of whatever the action emits.
    if (!action->enabled) throw CommandError("button '" + action->title + "' is disabled");
    printEvent("alert-tap", {{"index", int(index)}, {"title", action->title}});
    top->tapAction(size_t(index));
    host.view().step();
});

void showAlert(Host& host, const Command& c, bool sheet) {
    // "Save | Sure? | OK, Delete:destructive, Back:cancel" gives three parts, and the third splits
    // at commas into buttons.
    auto parts = split(c.rest, '|');
    if (parts.size() != 3) throw CommandError("'" + c.name + "' takes TITLE | MESSAGE | BUTTONS");
    std::vector<std::pair<std::string, ui::AlertActionStyle>> buttons;
    for (const std::string& entry : split(parts[2], ',')) {
        // Empty entries are skipped, so "OK,,Back" gives two buttons; the style is the text after
        // the last colon.
        if (entry.empty()) continue;
        auto colon = entry.rfind(':');
        std::string style = colon == std::string::npos ? "" : entry.substr(colon + 1);
        ui::AlertActionStyle s = style == "cancel"        ? ui::AlertActionStyle::Cancel
                                 : style == "destructive" ? ui::AlertActionStyle::Destructive
                                                          : ui::AlertActionStyle::Default;
        // Only a cancel or destructive suffix is cut off; "Note:x" stays a default button titled
        // "Note:x".
        buttons.emplace_back(s == ui::AlertActionStyle::Default ? entry : trim(entry.substr(0, colon)), s);
    }
    application(host);
    auto report = [](ui::AlertAction& action, size_t index) {
        fnd::EventLog::emit("alert-action", {{"index", int(index)}, {"title", action.title}});
    };
    if (sheet) {
        std::vector<ui::AlertActionPtr> actions;
        // Each action keeps its own index i for its report, while the alert helper is given the
        // report itself.
        for (size_t i = 0; i < buttons.size(); ++i)
            actions.push_back(ui::AlertAction::make(buttons[i].first, buttons[i].second,
                                                    [report, i](ui::AlertAction& a) { report(a, i); }));
        SMAlertHelper::actionSheetWithActions(parts[0], parts[1], nullptr, actions);
    } else {
        SMAlertHelper::alertWithStyledButtons(parts[0], parts[1], buttons, report);
    }
    // The step lets the presentation happen before the next command reads it.
    host.view().step();
}

Registration alertShow("alert-show", "TITLE | MESSAGE | BUTTONS",
                       [](Host& host, const Command& c) { showAlert(host, c, false); });
Registration sheetShow("sheet-show", "TITLE | MESSAGE | BUTTONS",
                       [](Host& host, const Command& c) { showAlert(host, c, true); });

Registration background("background", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    application(host).enterBackground();
    host.view().step();
});

Registration foreground("foreground", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    application(host).becomeActive();
    host.view().step();
});

// The value is left out when null, so a button's "action" event carries only node and what.
void report(const std::string& node, const std::string& what, fnd::Value value = {}) {
    fnd::Dictionary fields{{"node", node}, {"what", what}};
    if (!value.isNull()) fields["value"] = value;
    fnd::EventLog::emit("kit", fields);
}

Registration kitLive("kit-live", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    application(host);
    auto scene = host.view().scene();
    if (!scene) throw CommandError("no scene is presented");
    // Makes a player with the null backend when none exists, so the select sound hook has a
    // player.
    if (!audio::SoundPlayer::shared()) audio::SoundPlayer::createShared(audio::BackendKind::Null);
    selectSoundHook = [](SMButton*) {
        if (auto* player = audio::SoundPlayer::shared()) player->playEffect("Button1.mp3", 1, 1, 0, false);
    };
    std::vector<sk::NodePtr> nodes;
    // Every descendant is collected before any setup, so nodes the setup adds are not visited in
    // the same pass.
    scene->enumerateChildNodes("//*", [&](const sk::NodePtr& n, bool&) { nodes.push_back(n); });
    for (const sk::NodePtr& node : nodes) {
        const std::string name = node->name;
        // Only the first matching branch sets a node up: toggle, then checkbox, then button.
        if (auto toggle = sk::nodeCast<SMToggle>(node)) {
            // The mask is the node's "mask" value, or "ZM_Setting_Bg_On_Off" when that is absent.
            std::string mask = toggle->userValue("mask").stringOr("ZM_Setting_Bg_On_Off");
            toggle->setupToggle(mask, [name](bool on) { report(name, "valueChanged", on); }, 0.3, {1, 0});
            toggle->didToogleSelected = [name](bool on) { report(name, "toggled", on); };
            toggle->animateToState();  // shows the state, as screens do after setting it
        } else if (auto box = sk::nodeCast<SMCheckbox>(node)) {
            box->setupCheckbox([name](bool on) { report(name, "changed", on); });
        } else if (auto button = sk::nodeCast<SMButton>(node)) {
            button->setupButtonWithHoverName("hoverName", [name] { report(name, "action"); });
        }
    }
});

Registration scrollAttach("scroll-attach", "NODE PAGES", [](Host& host, const Command& c) {
    c.expectCount(2);
    ui::Application& app = application(host);
    auto scene = host.view().scene();
    if (!scene) throw CommandError("no scene is presented");
    auto node = findNode(*scene, c.text(0));
    if (!node) throw CommandError("no node named '" + c.text(0) + "'");
    double pages = c.number(1);
    // Fractional counts in range are accepted; the content width is 576 * pages, so 3 pages gives
    // 1728 x 480.
    if (pages < 1 || pages > 100) throw CommandError("'scroll-attach' takes 1 to 100 pages");
    SMScrollView facade(true, 0, -15, 576, 480);
    auto view = SMScrollView::sharedScrollView();
    view->showsHorizontalScrollIndicator = view->showsVerticalScrollIndicator = false;
    view->pagingEnabled = true;
    view->hidden = false;
    // The view is removed before it is added to the sprite view, so repeated attaches leave it
    // there once.
    view->removeFromSuperview();
    app.spriteView()->addSubview(view);
    view->moveableNode = node;
    // The delegate is cleared so scrolling only moves the attached node.
    view->smDelegate.reset();
    SMScrollView::setContentSize(576 * pages, 480);
    SMScrollView::setContentOffset(false, 0, 0);
    // Called directly after the offset returns to 0, so the node takes its start position at once
    // rather than at the first scroll.
    view->scrollViewDidScroll(*view);
});

} // namespace
} // namespace drive
