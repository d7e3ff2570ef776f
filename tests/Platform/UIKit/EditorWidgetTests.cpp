// The editor's widgets: the navigation stack, tables with reusable cells, static rows, segues,
// pickers, text fields, keyboard focus, and touches reaching them through the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/NavigationController.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/EventCapture.h"

namespace {

using Log = std::vector<std::string>;

class Screen : public ui::TableViewController {
public:
    // The title is set to the name because the navigation bar shows it as the screen's title, a
    // back button takes it from the screen below, and prepareForSegue logs the destination by it.
    Screen(std::string n, Log& log) : name_(std::move(n)), log_(log) { title = name_; }
    void viewDidLoad() override { log_.push_back(name_ + ".load"); }
    void viewWillAppear(bool a) override {
        // The base class runs first, so whatever it does before the view appears still happens,
        // and only then is the event logged.
        ui::TableViewController::viewWillAppear(a);
        log_.push_back(name_ + ".willAppear");
    }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
    // A tap on the third row of the first section logs "root.select 0:2".
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) override {
        log_.push_back(name_ + ".select " + std::to_string(p.section) + ":" + std::to_string(p.row));
    }
    // This is logged before the destination is pushed, which is why the segue test finds it first
    // in the log.
    void prepareForSegue(const std::string& id, ui::ViewController& destination) override {
        log_.push_back(name_ + ".prepare " + id + " -> " + destination.title);
    }

private:
    std::string name_;
    // The log is a reference into a Log owned by the caller. In Stack the log is declared before
    // the root screen, so it outlives that screen and the controller that holds it.
    Log& log_;
};

// A list of numbered rows in two sections, its cells reused by identifier.
class NumberCell : public ui::TableViewCell {
public:
    // Each construction is counted in a static that is never reset. The reuse test therefore
    // compares against a snapshot instead of an absolute count.
    explicit NumberCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) { ++made; }
    static inline int made = 0;
};

class ListScreen : public Screen {
public:
    using Screen::Screen;
    // Section 0 shows first and section 1 shows second. Tests change first and then call
    // reloadData to see the table follow.
    std::vector<int> first{1, 2, 3}, second{10};
    void viewDidLoad() override {
        Screen::viewDidLoad();
        // The factory is registered when the view loads, before the table asks for any cell,
        // because cellForRowAtIndexPath dequeues by the identifier "Number".
        tableView()->registerCell("Number", [] { return std::make_shared<NumberCell>("Number"); });
    }
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // Any section other than 0 is answered from second, which matches the two sections reported
    // above.
    int numberOfRowsInSection(ui::TableView&, int s) override { return int(s == 0 ? first.size() : second.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath p) override {
        // This dequeues by identifier and checks the class. The death test shows that a cell of
        // another class stops the process with the given message.
        auto cell = ui::dequeueCellOfClass<NumberCell>(t, "Number", p, "not a number cell", "List");
        // The row indexes the vector directly. The table only asks for rows within
        // numberOfRowsInSection, and a row past the end comes back as null from the table instead.
        cell->textLabel()->text = std::to_string((p.section == 0 ? first : second)[size_t(p.row)]);
        return cell;
    }
    // Only section 1 gets a header title. The test shows that titled header sits just above the
    // section's first row.
    std::string titleForHeaderInSection(ui::TableView&, int s) override { return s == 1 ? "More" : ""; }
};

// Each test gets its own harness, log, root screen and a navigation controller around that root.
// The member order matters because the root holds a reference to log and nav is built from root.
struct Stack {
    zmtest::UiHarness ui;
    Log log;
    std::shared_ptr<Screen> root = std::make_shared<Screen>("root", log);
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(root);
    Stack() {
        // The application is launched first so that there is a top-most view controller to present
        // the stack from.
        ui.launch();
        ui::topMostViewController()->presentViewController(nav, true);
    }
};

TEST(NavigationController, PushPopAndAppearance) {
    Stack s;
    // Presenting the stack loads the root and then shows it, in this order.
    EXPECT_EQ(s.log, (Log{"root.load", "root.willAppear", "root.didAppear"}));
    EXPECT_EQ(ui::navigationControllerOf(*s.root), s.nav);
    EXPECT_EQ(s.nav->navigationBar()->title, "root");
    EXPECT_TRUE(s.nav->navigationBar()->buttons().empty());  // no back button at the root

    s.log.clear();
    auto second = std::make_shared<Screen>("second", s.log);
    s.nav->pushViewController(second, true);
    // On a push the new screen loads first. Then the callbacks interleave: the old screen's
    // will-disappear, the new screen's will-appear, the old screen's did-disappear, then the new
    // screen's did-appear.
    EXPECT_EQ(s.log, (Log{"second.load", "root.willDisappear", "second.willAppear", "root.didDisappear",
                          "second.didAppear"}));
    EXPECT_EQ(s.nav->topViewController(), second);
    ASSERT_EQ(s.nav->navigationBar()->buttons().size(), 1u);
    EXPECT_EQ(s.nav->navigationBar()->buttons()[0]->identifier, "back");
    // The back button is titled with the title of the screen below.
    EXPECT_EQ(s.nav->navigationBar()->buttons()[0]->title, "root");
    // The covered screen's view is taken out of the view hierarchy while another screen is on top.
    EXPECT_FALSE(s.root->view()->superview());
    EXPECT_EQ(second->tableView()->frame().minY(), 0);
    // The table starts at y 0 inside its screen's view, while that view starts kHeight down the
    // window, below the bar.
    EXPECT_EQ(second->view()->convertPointToView({0, 0}, nullptr).y, ui::NavigationBar::kHeight);

    s.log.clear();
    s.nav->navigationBar()->buttons()[0]->sendAction();  // the back button pops
    // A pop mirrors a push, and the root is not loaded again.
    EXPECT_EQ(s.log, (Log{"second.willDisappear", "root.willAppear", "second.didDisappear", "root.didAppear"}));
    EXPECT_EQ(s.nav->popViewController(true), nullptr);  // the root stays
    EXPECT_EQ(s.nav->viewControllers().size(), 1u);
}

// Dismissing from a pushed screen sends disappear callbacks only to the screen on top. The root
// gets none, the stack leaves the window, and the window's own root controller is top-most again.
TEST(NavigationController, DismissingTakesTheWholeStack) {
    Stack s;
    auto second = std::make_shared<Screen>("second", s.log);
    s.nav->pushViewController(second, true);
    s.log.clear();
    ui::navigationControllerOf(*second)->dismissViewController(true);
    EXPECT_EQ(s.log, (Log{"second.willDisappear", "second.didDisappear"}));
    EXPECT_FALSE(s.nav->view()->window());
    EXPECT_EQ(ui::topMostViewController(), s.ui.app->window()->rootViewController());
}

// goBack pops while there is a screen to pop, without running the root's left item. At the root it
// runs that item's action instead, and both calls report true.
TEST(NavigationController, BackAtTheRootRunsItsLeftItem) {
    Stack s;
    int done = 0;
    s.root->navigationItem.leftBarButtonItem =
        ui::BarButtonItem::make("done", ui::BarButtonSystemItem::Done, "Done", [&] { ++done; });
    // The bar is updated by hand because the item was set after the stack was presented.
    s.nav->updateNavigationBar();
    auto second = std::make_shared<Screen>("second", s.log);
    s.nav->pushViewController(second, true);
    EXPECT_TRUE(s.nav->goBack());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s.nav->goBack());
    EXPECT_EQ(done, 1);
}

// Each segue identifier maps to a factory for its destination. performSegue calls prepareForSegue
// on the source and then pushes the destination. An unknown identifier pushes nothing and writes
// one console message.
TEST(TableViewController, SeguesByIdentifier) {
    Stack s;
    // The capture starts before the segues so that the message for "Nowhere" is collected.
    zmtest::EventCapture events;
    s.root->registerSegue("Next", [&] {
        auto next = std::make_shared<Screen>("next", s.log);
        return next;
    });
    s.log.clear();
    s.root->performSegue("Next", s.root.get());
    EXPECT_EQ(s.log.front(), "root.prepare Next -> next");
    EXPECT_EQ(s.nav->viewControllers().size(), 2u);
    s.root->performSegue("Nowhere", s.root.get());
    EXPECT_EQ(s.nav->viewControllers().size(), 2u);
    EXPECT_EQ(events.texts("console").size(), 1u);
}

TEST(TableView, SectionsRowsAndReusedCells) {
    Stack s;
    auto list = std::make_shared<ListScreen>("list", s.log);
    s.nav->pushViewController(list, true);
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->titleForHeaderInSection(1), "More");
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text, "10");
    // A row past the end of its section gives a null cell rather than stopping.
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 1}));
    // Rows stack down the table; the titled section starts with its header.
    EXPECT_LT(table->rectForRow({0, 2}).maxY(), table->rectForHeader(1).maxY());
    // The header of section 1 ends exactly where its first row begins.
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), table->rectForHeader(1).maxY());

    // The four cells went to the pool; the two rows took two of them back, and none was made.
    const int made = NumberCell::made;
    // Section 0 shrinks from three rows to one, so the table has two rows in total after the
    // reload.
    list->first = {7};
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text, "7");
    EXPECT_EQ(table->allCells().size(), 2u);
    EXPECT_EQ(NumberCell::made, made);
    // An identifier that was never registered gives null, not a new cell.
    EXPECT_FALSE(table->dequeueReusableCell("Unknown", {0, 0}));
}

TEST(TableViewDeathTest, DequeuedCellOfAnotherClassStops) {
    // A bare table with no controller is enough here, because dequeueCellOfClass only needs the
    // registered factory. That factory makes plain cells, not NumberCell.
    ui::TableView table;
    table.registerCell("Plain", [] { return ui::TableViewCell::create(); });
    EXPECT_DEATH(ui::dequeueCellOfClass<NumberCell>(table, "Plain", {0, 0},
                                                    "The dequeued cell is not an instance of MealTableViewCell.",
                                                    "Editor/View/ZMELevelListViewController"),
                 "The dequeued cell is not an instance of MealTableViewCell.");
}

// A list of a hundred thousand rows: rows are placed by arithmetic, and cells exist only for the
// rows in sight, however far the list scrolls; the keyboard's focus walks on past the rows in
// sight.
class LongList : public Screen {
public:
    using Screen::Screen;
    // Row r starts at sectionGap + r × rowHeight. With rowHeight 44, the last row, 99999, starts
    // 4399956 points below the gap.
    static constexpr int kRows = 100000;
    // The test resets this counter before each action to count the cells requested by that action
    // alone.
    int asked = 0;  // cells asked of the data source
    bool knowsHeights = false;
    // This returns 0 until knowsHeights is set and the table's rowHeight after that. The test
    // expects reload to ask for at most one screenful of cells only once the switch is on.
    double heightForRowAtIndexPath(ui::TableView& t, ui::IndexPath) override { return knowsHeights ? t.rowHeight : 0; }
    void viewDidLoad() override {
        Screen::viewDidLoad();
        tableView()->registerCell("Number", [] { return std::make_shared<NumberCell>("Number"); });
    }
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath p) override {
        ++asked;
        auto cell = ui::dequeueCellOfClass<NumberCell>(t, "Number", p, "not a number cell", "LongList");
        // The text is the row number, so after any scroll each visible cell can be checked against
        // its own index path.
        cell->textLabel()->text = std::to_string(p.row);
        return cell;
    }
};

TEST(TableView, ALongListHoldsCellsOnlyForTheRowsInSight) {
    Stack s;
    auto list = std::make_shared<LongList>("list", s.log);
    s.nav->pushViewController(list, true);
    auto table = list->tableView();
    // The rows in sight, between 6 and 29, bound both the cells held and the cells asked for in
    // every check below.
    const size_t inSight = table->indexPathsForVisibleRows().size();
    ASSERT_GT(inSight, 5u);
    ASSERT_LT(inSight, 30u);
    EXPECT_LE(table->allCells().size(), inSight);
    const double lastTop = table->sectionGap + (LongList::kRows - 1) * table->rowHeight;
    // Even the last of a hundred thousand rows has an exact top without any cell having been made
    // for it.
    EXPECT_EQ(table->rectForRow({0, LongList::kRows - 1}).minY(), lastTop);

    // To the end and back: only the rows coming into sight are asked for.
    for (double offset : {1e12, table->contentHeight() / 2, 0.0}) {
        // The counter is reset for each offset in turn: 1e12, far past the content, then halfway,
        // then back to the top.
        list->asked = 0;
        table->setContentOffset(offset);
        // One row more than a screenful is allowed for a row partly in sight.
        EXPECT_LE(list->asked, int(inSight) + 1) << offset;
        EXPECT_LE(table->allCells().size(), inSight + 1) << offset;
        for (const ui::IndexPath& p : table->indexPathsForVisibleRows())
            EXPECT_EQ(table->cellForRowAtIndexPath(p)->textLabel()->text, std::to_string(p.row));
    }
    // After scrolling back to offset 0, row 0 is again the first row in sight.
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row, 0);
    // A delegate that knows the rows' heights spares the data source a cell a row at reload.
    list->knowsHeights = true;
    list->asked = 0;
    table->reloadData();
    EXPECT_LE(list->asked, int(inSight));
    // With known heights, the last row ends exactly at sectionGap + 100000 × rowHeight.
    EXPECT_EQ(table->rectForRow({0, LongList::kRows - 1}).maxY(), table->sectionGap + LongList::kRows * table->rowHeight);

    // Down from the last row in sight: the next row comes into sight and takes the focus.
    const ui::IndexPath last = table->indexPathsForVisibleRows().back();
    // Focus starts on the cell of the bottom row in sight.
    s.nav->focusView(table->cellForRowAtIndexPath(last));
    // Forty steps go past the fewer than 30 rows in sight, so the table has to bring each newly
    // focused row into sight.
    for (int step = 1; step <= 40; ++step) s.nav->moveFocus(1);
    auto focused = std::dynamic_pointer_cast<ui::TableViewCell>(s.nav->focusedView());
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->indexPath().row, last.row + 40);
    EXPECT_TRUE(table->isRowVisible(focused->indexPath()));
    // Scrolled away, the focused row keeps its cell; the focus steps on from it.
    table->setContentOffset(0);
    // After the scroll back to the top, the focused row is far out of sight but still returns the
    // very same cell object.
    EXPECT_EQ(table->cellForRowAtIndexPath(focused->indexPath()), focused);
    s.nav->moveFocus(1);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::TableViewCell>(s.nav->focusedView())->indexPath().row, last.row + 41);
    // A reload puts the focused row's cell back into the pool, and the focus goes with it.
    table->reloadData();
    // After the reload the navigation controller reports no focused view.
    EXPECT_FALSE(s.nav->focusedView());
}

// Static rows, tapped and dragged through the application's touch routing.
TEST(TableView, TouchesSelectAndScroll) {
    Stack s;
    // Thirty static rows are built in one section. Row 1 has selection style None.
    for (int i = 0; i < 30; ++i) {
        auto cell = ui::TableViewCell::create();
        cell->textLabel()->text = "Row " + std::to_string(i);
        if (i == 1) cell->selectionStyle = ui::CellSelectionStyle::None;
        // The resize is repeated on every pass, but only the first pass adds the section, so all
        // cells land in section 0.
        s.root->staticSections.resize(1);
        s.root->staticSections[0].cells.push_back(cell);
    }
    auto table = s.root->tableView();
    // The table is reloaded so that it shows the static cells that were just set.
    table->reloadData();
    // This converts a cell's centre into window coordinates, because the harness takes touches in
    // window points.
    auto centreOf = [&](ui::IndexPath p) {
        auto cell = table->cellForRowAtIndexPath(p);
        return cell->convertPointToView(cell->bounds().center(), nullptr);
    };
    s.log.clear();
    sk::Point p = centreOf({0, 2});
    s.ui.down(p);
    // The row is highlighted while pressed, and selection waits for the touch to lift.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->highlighted);
    s.ui.up(p);
    EXPECT_EQ(s.log, (Log{"root.select 0:2"}));

    // A drag scrolls instead of selecting.
    s.log.clear();
    s.ui.down(p);
    // Moving the finger 200 points up scrolls the content by 200, and the lift selects nothing.
    s.ui.move({p.x, p.y - 200});
    s.ui.up({p.x, p.y - 200});
    EXPECT_TRUE(s.log.empty());
    EXPECT_DOUBLE_EQ(table->contentOffset(), 200);
    table->setContentOffset(1e9);
    // An offset past the end is clamped to contentHeight minus the table's height.
    EXPECT_DOUBLE_EQ(table->contentOffset(), table->contentHeight() - table->bounds().height());
    EXPECT_FALSE(table->isRowVisible({0, 0}));
    table->scrollToRow({0, 0});
    EXPECT_TRUE(table->isRowVisible({0, 0}));
    EXPECT_EQ(table->contentOffset(), 0);
}

// One object serves as both data source and delegate for a picker of one component. Its row count
// can be changed, row 1 has no title, and user selections are logged as "row/component".
class Wheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int rows = 3;
    Log picked;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return rows; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
        // A row without a title shows as an empty string in the picker.
        if (row == 1) return std::nullopt;
        return "row " + std::to_string(row);
    }
    void didSelectRow(ui::PickerView&, int row, int component) override {
        picked.push_back(std::to_string(row) + "/" + std::to_string(component));
    }
};

TEST(PickerView, SelectionInCodeAndByTheUser) {
    Wheel wheel;
    auto picker = ui::PickerView::create("wheel");
    // The picker holds plain pointers to the Wheel, which lives on the stack for the whole test.
    picker->dataSource = &wheel;
    picker->delegate = &wheel;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);  // none yet
    EXPECT_EQ(picker->selectedRowInComponent(3), -1);  // no such component
    EXPECT_EQ(picker->titleForRow(0, 0), "row 0");
    EXPECT_EQ(picker->titleForRow(1, 0), "");

    // Rows outside the component leave it with no selection; nothing is reported.
    for (int row : {2, -1, 3, 1}) {
        // Rows 2 and 1 are selected, while -1 and 3 clear the selection. A row without a title can
        // still be selected.
        picker->selectRow(row, 0, false);
        EXPECT_EQ(picker->selectedRowInComponent(0), row >= 0 && row < 3 ? row : -1) << row;
    }
    picker->selectRow(0, 5, false);  // no such component: nothing
    // Selections made in code never reach didSelectRow.
    EXPECT_TRUE(wheel.picked.empty());

    // A user selection inside the rows is reported and returns true. Row 3 is out of range, so it
    // returns false and reports nothing.
    EXPECT_TRUE(picker->userSelectRow(2, 0));
    EXPECT_FALSE(picker->userSelectRow(3, 0));
    // adjust(-1) moves the selection from 2 to 1 and reports it, so the log becomes "2/0" then
    // "1/0".
    EXPECT_TRUE(picker->adjust(-1));
    EXPECT_EQ(wheel.picked, (Log{"2/0", "1/0"}));

    wheel.rows = 1;
    picker->reloadAllComponents();
    // With a single row, the earlier selection of row 1 no longer exists and is cleared.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
}

TEST(TextField, EditingChangedPerKeystroke) {
    auto field = ui::TextField::create("angle");
    Log seen;
    field->editingChanged = [&](ui::TextField& f) { seen.push_back(f.text); };
    field->text = "270";  // set in code: not reported
    EXPECT_TRUE(seen.empty());
    field->typeText("1.5");
    // Typing first replaces the text set in code, which is reported as "", and then reports the
    // text once per character.
    EXPECT_EQ(seen, (Log{"", "1", "1.", "1.5"}));
    seen.clear();
    // Deleting drops the "5" and leaves "1.". The multibyte "ố" that follows is then inserted and
    // deleted as one character.
    field->deleteBackward();
    field->insertText("ố");
    field->deleteBackward();  // one character of two bytes
    EXPECT_EQ(seen, (Log{"1.", "1.ố", "1."}));
    seen.clear();
    field->replaceText("1.");  // no change, no report
    // The first replace leaves the text unchanged and reports nothing. This one empties the field
    // and is reported once.
    field->replaceText("");
    field->deleteBackward();  // nothing left to delete
    EXPECT_EQ(seen, (Log{""}));
}

// Tab order: the bar's buttons, then the screen's controls and selectable rows, top to bottom.
TEST(NavigationController, KeyboardFocus) {
    Stack s;
    int added = 0, pressed = 0;
    // The add item gives the bar a single focusable button, and the root has no back button.
    s.root->navigationItem.rightBarButtonItems = {
        ui::BarButtonItem::make("add", ui::BarButtonSystemItem::Add, "", [&] { ++added; })};
    auto fieldCell = ui::TableViewCell::create();
    fieldCell->selectionStyle = ui::CellSelectionStyle::None;
    auto field = ui::TextField::create("name");
    fieldCell->contentView()->addSubview(field);
    Log typed;
    field->editingChanged = [&](ui::TextField& f) { typed.push_back(f.text); };
    auto rowCell = ui::TableViewCell::create();
    auto buttonCell = ui::TableViewCell::create();
    buttonCell->selectionStyle = ui::CellSelectionStyle::None;
    buttonCell->contentView()->addSubview(ui::Button::create("ok", "OK", ui::ButtonStyle::Filled, [&] { ++pressed; }));
    // There are three rows: a text field, a selectable plain row and an OK button. The field's and
    // button's rows have selection style None, so their controls take focus instead of the rows.
    // That gives four focus places together with the add button.
    s.root->staticSections = {{"", {fieldCell, rowCell, buttonCell}}};
    s.root->tableView()->reloadData();
    s.nav->updateNavigationBar();

    auto focusable = s.nav->focusableViews();
    ASSERT_EQ(focusable.size(), 4u);
    // From no focus, the first step lands on the bar's add button, and activating it presses the
    // button.
    s.nav->moveFocus(1);
    s.nav->activateFocus();
    EXPECT_EQ(added, 1);
    s.nav->moveFocus(1);
    // Giving a text field the focus starts its editing.
    EXPECT_TRUE(field->isEditing());
    // While a field is editing, keystrokes sent to the navigation controller reach it and the
    // calls return true.
    EXPECT_TRUE(s.nav->typeText("4"));
    EXPECT_TRUE(s.nav->deleteBackward());
    EXPECT_EQ(typed, (Log{"4", ""}));
    s.nav->activateFocus();  // Enter leaves the field for the next place
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(s.nav->focusedView(), rowCell);
    s.log.clear();
    s.nav->activateFocus();
    // Activating a focused row selects it the same way a tap does.
    EXPECT_EQ(s.log, (Log{"root.select 0:1"}));
    s.nav->moveFocus(1);
    s.nav->activateFocus();
    EXPECT_EQ(pressed, 1);
    s.nav->moveFocus(1);  // wraps to the bar
    EXPECT_EQ(s.nav->focusedView(), focusable[0]);
    // With a bar button focused, typing has nowhere to go and returns false.
    EXPECT_FALSE(s.nav->typeText("x"));
}

// A tap on a text field gives it focus; a tap elsewhere takes focus away.
TEST(NavigationController, TapsMoveFocus) {
    Stack s;
    auto cell = ui::TableViewCell::create();
    // The 60-point row makes room for the field's frame, which runs from 10 to 50 within the cell.
    cell->preferredHeight = 60;
    auto field = ui::TextField::create("name");
    cell->contentView()->addSubview(field);
    field->setFrame({200, 10, 150, 40});
    auto other = ui::TableViewCell::create();
    s.root->staticSections = {{"", {cell, other}}};
    s.root->tableView()->reloadData();
    // The tap is made at the field's centre, in window coordinates.
    sk::Point inField = field->convertPointToView(field->bounds().center(), nullptr);
    s.ui.down(inField);
    s.ui.up(inField);
    EXPECT_TRUE(field->isEditing());
    sk::Point inOther = other->convertPointToView(other->bounds().center(), nullptr);
    s.ui.down(inOther);
    s.ui.up(inOther);
    // A tap on the other row ends the editing and also selects that row.
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(s.log.back(), "root.select 0:1");
}

} // namespace
