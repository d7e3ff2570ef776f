// The level editor's commands. `editor` opens the level list over whatever is shown, as the
// program's --editor does; the others act on the screen on top of the editor's stack (opened
// by `editor` or by the key f2 on the home scene) as a designer would:
//   editor                         opens the editor (or keeps it) and prints editor-tree
//   editor-tap ROW [SECTION]       taps a row of the top screen (scrolled into sight first)
//   editor-field NAME TEXT         taps the text field NAME and types TEXT key by key (TEXT
//                                  may be empty: the field is cleared)
//   editor-pick NAME ROW [COMPONENT]  chooses a row of the picker NAME
//   editor-button NAME             taps a button of the bar or the top screen (add, done, back,
//                                  trash, obstacles, rotation, ok, delete)
//   editor-back                    Escape: back one screen; at the level list, closes the editor
//   editor-tree                    prints the stack, the bar and the rows in sight
// "Play this level" presents the game scene when it is not shown; its runs are play-tests that
// the autoplayer plays.
#include <cmath>
#include <memory>
#include <string>

#include "CommandTable.h"
#include "Editor/View/ZMEStoryboard.h"
#include "Editor/View/ZMELevelListViewController.h"
#include "Host.h"
#include "Output.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/NavigationController.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"
#include "GameItem/ZMRunState.h"

namespace drive {
namespace {

// The editor's stack while it is shown over the game, however it was opened (`editor`, f2).
std::shared_ptr<ui::NavigationController> presentedEditor() {
    auto window = ui::Window::keyWindow();
    for (auto c = window ? window->rootViewController() : nullptr; c; c = c->presentedViewController())
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c);
            nav && !nav->viewControllers().empty() &&
            std::dynamic_pointer_cast<ZMELevelListViewController>(nav->viewControllers().front()) && nav->isViewLoaded() &&
            nav->view()->window())
            return nav;
    return nullptr;
}

std::shared_ptr<ui::NavigationController> shownEditor() {
    auto nav = presentedEditor();
    if (!nav) throw CommandError("the editor is not shown (use 'editor')");
    return nav;
}

std::shared_ptr<ui::TableViewController> topScreen(const std::shared_ptr<ui::NavigationController>& nav) {
    if (std::dynamic_pointer_cast<ui::AlertController>(ui::topMostViewController()))
        throw CommandError("an alert is shown (use 'alert-tap')");
    auto screen = std::dynamic_pointer_cast<ui::TableViewController>(nav->topViewController());
    if (!screen) throw CommandError("the editor shows no screen");
    return screen;
}

template <class T>
std::shared_ptr<T> findNamed(const ui::ViewPtr& root, const std::string& name) {
    if (auto control = std::dynamic_pointer_cast<T>(root); control && control->identifier == name) return control;
    for (const auto& sub : root->subviews())
        if (auto found = findNamed<T>(sub, name)) return found;
    return nullptr;
}

int wholeArgument(const Command& c, size_t index, const char* what) {
    const double v = c.number(index);
    if (v != std::floor(v) || v < 0 || v > 1e6) throw CommandError("'" + c.name + "' takes a row number as " + what);
    return int(v);
}

// A tap at a view's centre, through the application's touch routing, one frame each way.
void tapView(Host& host, const ui::View& view) {
    const sk::Point p = view.convertPointToView(view.bounds().center(), nullptr);
    host.view().touchDown(p);
    host.view().step();
    host.view().touchUp(p);
    host.view().step();
}

// Scrolls the row that holds the view into sight.
void bringIntoSight(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (auto* cell = dynamic_cast<const ui::TableViewCell*>(v)) {
            if (auto* table = cell->tableView()) table->scrollToRow(cell->indexPath());
            return;
        }
}

fnd::Value describeRow(const ui::TableViewCell& cell) {
    fnd::Dictionary row{{"section", cell.indexPath().section}, {"row", cell.indexPath().row}};
    fnd::Array texts, controls;
    std::function<void(const ui::ViewPtr&)> walk = [&](const ui::ViewPtr& v) {
        if (v->hidden) return;
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(v)) {
            fnd::Dictionary d{{"field", field->identifier}, {"text", field->text}};
            if (!field->enabled) d["enabled"] = false;
            if (field->invalid) d["invalid"] = true;
            controls.push_back(std::move(d));
        } else if (auto picker = std::dynamic_pointer_cast<ui::PickerView>(v)) {
            const int selected = picker->selectedRowInComponent(0);
            controls.push_back(fnd::Dictionary{{"picker", picker->identifier},
                                               {"selected", selected},
                                               {"title", selected >= 0 ? picker->titleForRow(selected, 0) : ""},
                                               {"rows", picker->numberOfRowsInComponent(0)}});
        } else if (auto button = std::dynamic_pointer_cast<ui::Button>(v)) {
            controls.push_back(fnd::Dictionary{{"button", button->identifier}, {"title", button->title}});
        } else if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) {
            if (!label->text.empty()) texts.emplace_back(label->text);
        }
        for (const auto& sub : v->subviews()) walk(sub);
    };
    walk(std::const_pointer_cast<ui::View>(cell.shared_from_this()));
    if (!texts.empty()) row["texts"] = std::move(texts);
    if (!controls.empty()) row["controls"] = std::move(controls);
    return row;
}

void printTree() {
    auto nav = presentedEditor();
    if (!nav) {
        printEvent("editor", {{"shown", false}, {"playAsEditor", ZMRunState::shared().playAsEditor}});
        return;
    }
    fnd::Array stack, bar, rows;
    for (const auto& c : nav->viewControllers()) stack.push_back(c->className());
    for (const auto& b : nav->navigationBar()->buttons()) bar.push_back(b->identifier);
    int total = 0;
    if (auto screen = std::dynamic_pointer_cast<ui::TableViewController>(nav->topViewController())) {
        auto table = screen->tableView();
        for (int s = 0; s < table->numberOfSections(); ++s) total += table->numberOfRowsInSection(s);
        for (const ui::IndexPath& p : table->indexPathsForVisibleRows())
            if (auto cell = table->cellForRowAtIndexPath(p)) rows.push_back(describeRow(*cell));
    }
    fnd::Dictionary fields{{"shown", true},         {"stack", std::move(stack)}, {"title", nav->navigationBar()->title},
                           {"bar", std::move(bar)}, {"rowCount", total},         {"rows", std::move(rows)}};
    if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(ui::topMostViewController()))
        fields["alert"] = fnd::Dictionary{{"title", alert->title}, {"message", alert->message}};
    printEvent("editor", std::move(fields));
}

Registration editor("editor", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    if (!presentedEditor() && !ZMEStoryboard::presentEditor()) throw CommandError("the editor could not be presented");
    host.view().step();
    printTree();
});

Registration editorTree("editor-tree", "", [](Host&, const Command& c) {
    c.expectCount(0);
    printTree();
});

Registration editorTap("editor-tap", "ROW [SECTION]", [](Host& host, const Command& c) {
    if (c.args.size() != 1 && c.args.size() != 2) c.expectCount(1);
    auto screen = topScreen(shownEditor());
    const int row = wholeArgument(c, 0, "ROW");
    const int section = c.args.size() == 2 ? wholeArgument(c, 1, "SECTION") : 0;
    auto table = screen->tableView();
    if (row >= table->numberOfRowsInSection(section))
        throw CommandError("the screen has no row " + std::to_string(row) + " in section " + std::to_string(section));
    table->scrollToRow({section, row});
    auto cell = table->cellForRowAtIndexPath({section, row});
    if (!cell) throw CommandError("row " + std::to_string(row) + " of section " + std::to_string(section) + " has no cell");
    if (cell->selectionStyle == ui::CellSelectionStyle::None) {
        table->selectRow({section, row});  // a row of controls: its tap is the row's own
        host.view().step();
    } else {
        tapView(host, *cell);
    }
});

Registration editorField("editor-field", "NAME TEXT", [](Host& host, const Command& c) {
    if (c.args.empty()) c.expectCount(2);
    auto nav = shownEditor();
    auto screen = topScreen(nav);
    const std::string& name = c.text(0);
    auto field = findNamed<ui::TextField>(screen->view(), name);
    if (!field) throw CommandError("the screen has no text field '" + name + "'");
    if (!field->enabled) throw CommandError("the text field '" + name + "' cannot be edited");
    std::string text = c.rest.size() > name.size() ? c.rest.substr(name.size()) : "";
    text.erase(0, text.find_first_not_of(" \t") == std::string::npos ? text.size() : text.find_first_not_of(" \t"));
    bringIntoSight(*field);
    tapView(host, *field);
    if (!field->isEditing()) nav->focusView(field);
    // Select all and delete, then one key a character.
    field->replaceText("");
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        nav->typeText(text.substr(i, n));
        i += n;
    }
    host.view().step();
});

Registration editorPick("editor-pick", "NAME ROW [COMPONENT]", [](Host& host, const Command& c) {
    if (c.args.size() != 2 && c.args.size() != 3) c.expectCount(2);
    auto screen = topScreen(shownEditor());
    auto picker = findNamed<ui::PickerView>(screen->view(), c.text(0));
    if (!picker) throw CommandError("the screen has no picker '" + c.text(0) + "'");
    const int row = wholeArgument(c, 1, "ROW");
    const int component = c.args.size() == 3 ? wholeArgument(c, 2, "COMPONENT") : 0;
    bringIntoSight(*picker);
    if (!picker->userSelectRow(row, component))
        throw CommandError("the picker '" + c.text(0) + "' has rows 0 to " +
                           std::to_string(picker->numberOfRowsInComponent(component) - 1));
    host.view().step();
});

Registration editorButton("editor-button", "NAME", [](Host& host, const Command& c) {
    c.expectCount(1);
    auto nav = shownEditor();
    auto screen = topScreen(nav);
    auto button = findNamed<ui::Button>(nav->navigationBar(), c.text(0));
    if (!button) button = findNamed<ui::Button>(screen->view(), c.text(0));
    if (!button) throw CommandError("no button '" + c.text(0) + "' on the bar or the screen");
    if (!button->enabled) throw CommandError("the button '" + c.text(0) + "' is disabled");
    bringIntoSight(*button);
    tapView(host, *button);
});

Registration editorBack("editor-back", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto nav = shownEditor();
    topScreen(nav);
    nav->goBack();
    host.view().step();
});

} // namespace
} // namespace drive
