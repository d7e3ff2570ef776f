/*
 * Builds the editor's screens in code. The level list sits at the root of a navigation controller.
 * From it come the level screen, the obstacle and rotation lists, and their item screens. The
 * helpers append rows in order, so each screen's row indices (such as playRow and mailRow) depend
 * on the order of the calls here. Actions capture weak pointers to their screen. presentEditor
 * puts the stack over the top-most screen, and openFromHomeScene does so only while the home scene
 * is shown.
 */
#include "Editor/View/ZMEStoryboard.h"

#include "Editor/View/ZMEFormCell.h"
#include "Editor/View/ZMELevelListViewController.h"
#include "Editor/View/ZMELevelViewController.h"
#include "Editor/View/ZMEObstaclesViewController.h"
#include "Editor/View/ZMERotateViewController.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/Window.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMHomeScene.h"

namespace {

// Caption inks of the save-and-play and mail action rows.
const sk::Color kPlayInk = sk::Color::rgb255(46, 140, 52);
const sk::Color kMailInk = sk::Color::rgb255(40, 104, 170);

template <class Screen>
std::weak_ptr<Screen> weakOf(const std::shared_ptr<Screen>& screen) {
    return screen;
}

// A text field row that shows what the rule takes while the field is red; `changed` is the
// field's editing-changed action (none: the text is only checked against the rule, to mark it).
template <class Cell>
std::shared_ptr<ui::TextField> fieldRow(std::vector<ui::TableViewCellPtr>& rows, const std::string& caption,
                                        const std::string& name, const ZMENumberRule* rule,
                                        std::function<void()> changed = {}) {
    auto cell = std::make_shared<Cell>(ZMEFormCell::Kind::field, caption);
    auto field = ui::TextField::create(name);
    // The rule pointer is captured as is. Callers pass the addresses of ZMENumberRules values,
    // which last as long as the program.
    field->editingChanged = [rule, changed](ui::TextField& f) {
        // With an action, marking is left to it (storeNumberField marks the field), so the rule is
        // not applied twice.
        if (changed) changed();
        else if (rule) ZMEMarkField(f, *rule);
    };
    cell->addControl(field);
    rows.push_back(cell);
    // Returned so the caller can store it in the screen's weak outlet.
    return field;
}

template <class Cell>
std::shared_ptr<ui::PickerView> pickerRow(std::vector<ui::TableViewCellPtr>& rows, const std::string& caption,
                                          const std::string& name) {
    auto cell = std::make_shared<Cell>(ZMEFormCell::Kind::picker, caption);
    auto picker = ui::PickerView::create(name);
    cell->addControl(picker);
    rows.push_back(cell);
    return picker;
}

template <class Cell>
void actionRow(std::vector<ui::TableViewCellPtr>& rows, const std::string& text, sk::Color ink) {
    auto cell = std::make_shared<Cell>(ZMEFormCell::Kind::action, text);
    // Action rows have no control; only their caption's colour marks them.
    cell->caption()->textColor = ink;
    rows.push_back(cell);
}

template <class Cell>
void buttonsRow(std::vector<ui::TableViewCellPtr>& rows, std::vector<ui::ButtonPtr> buttons) {
    // A buttons row has an empty caption.
    auto cell = std::make_shared<Cell>(ZMEFormCell::Kind::buttons, "");
    for (auto& b : buttons) cell->addControl(b);
    rows.push_back(cell);
}

// A plus button on the right of the bar.
ui::BarButtonItemPtr addItem(std::function<void()> action) {
    return ui::BarButtonItem::make("add", ui::BarButtonSystemItem::Add, "", std::move(action));
}

// Pushes a screen onto the stack of `from` (a link of the layout that runs no code of the
// screens).
template <class Source>
std::function<void()> pushing(const std::weak_ptr<Source>& from, std::function<std::shared_ptr<ui::ViewController>()> make) {
    // Each tap builds a new screen. Nothing happens once the source is gone or has no navigation
    // controller.
    return [from, make] {
        auto source = from.lock();
        if (!source) return;
        if (auto nav = ui::navigationControllerOf(*source)) nav->pushViewController(make(), true);
    };
}

// A list screen's layout: the add button, its cells with their label outlets, the hint shown
// without rows, and the segue to its item screen.
template <class CellClass, class List>
void layOutList(const std::shared_ptr<List>& list, const std::string& emptyText,
                std::function<std::shared_ptr<ui::ViewController>()> itemScreen) {
    auto weak = weakOf(list);
    list->navigationItem.rightBarButtonItems = {addItem([weak] {
        if (auto s = weak.lock()) s->addButtonClicked();
    })};
    list->tableView()->registerCell(CellClass::reuseIdentifier, [] {
        auto cell = std::make_shared<CellClass>();
        // Each outlet the cell lists gets a new label in its content view, so every outlet is set
        // before the list writes to it.
        for (auto* outlet : cell->labelOutlets()) {
            auto label = ui::Label::create();
            cell->contentView()->addSubview(label);
            *outlet = label;
        }
        // Laid out once at creation, so the labels are placed before the first fill.
        cell->layoutSubviews();
        return cell;
    });
    list->tableView()->emptyText = emptyText;
    // The item screen is built afresh by the factory each time the segue runs.
    list->registerSegue(List::segueIdentifier, std::move(itemScreen));
}

// An item screen's last rows: save and play, then OK and Delete.
template <class Cell, class Screen>
void finishItemScreen(const std::shared_ptr<Screen>& screen, std::vector<ui::TableViewCellPtr>& rows) {
    auto weak = weakOf(screen);
    // With seven rows before it on the obstacle screen, this becomes row 7, that screen's playRow;
    // on the rotation screen the four rows before it make it row 4.
    actionRow<Cell>(rows, "Save and play", kPlayInk);
    buttonsRow<Cell>(rows, {ui::Button::create("ok", "OK", ui::ButtonStyle::Filled,
                                               [weak] {
                                                   if (auto s = weak.lock()) s->okButtonClicked();
                                               }),
                            ui::Button::create("delete", "Delete", ui::ButtonStyle::Destructive, [weak] {
                                if (auto s = weak.lock()) s->deleteButtonClicked();
                            })});
    // One untitled section holding every row in the order appended.
    screen->staticSections = {{"", rows}};
}

} // namespace

std::shared_ptr<ui::NavigationController> ZMEStoryboard::instantiateInitialViewController() {
    auto list = std::make_shared<ZMELevelListViewController>();
    auto weak = weakOf(list);
    list->navigationItem.title = "Levels";
    // Done dismisses the whole editor stack, not just the list.
    list->navigationItem.leftBarButtonItem = ui::BarButtonItem::make("done", ui::BarButtonSystemItem::Done, "Done", [weak] {
        if (auto screen = weak.lock())
            if (auto nav = screen->navigationController()) nav->dismissViewController(true);
    });
    list->navigationItem.rightBarButtonItems = {addItem([weak] {
        if (auto screen = weak.lock()) screen->addButtonClicked();
    })};
    list->tableView()->registerCell(ZMELevelListCell::reuseIdentifier, [] {
        auto cell = std::make_shared<ZMELevelListCell>();
        auto label = cell->textLabel();
        label->fontName = "HelveticaNeue-Bold";
        label->textColor = sk::Color::rgb255(60, 40, 24);
        // The cell's own text label becomes its levelName outlet, styled here once per created
        // cell.
        cell->levelName = label;
        return cell;
    });
    list->tableView()->emptyText = "No saved levels yet. Tap + to make one.";
    // Each segue from a list row makes a new level screen.
    list->registerSegue(ZMELevelListViewController::segueIdentifier, [] { return makeLevelScreen(); });
    return std::make_shared<ui::NavigationController>(list);
}

std::shared_ptr<ui::NavigationController> ZMEStoryboard::presentEditor() {
    auto top = ui::topMostViewController();
    // With nothing shown there is nothing to present over.
    if (!top) return nullptr;
    auto nav = instantiateInitialViewController();
    top->presentViewController(nav, true);
    // Returns the stack only if the presentation took effect, judged by its presenting controller
    // being set.
    return nav->presentingViewController() ? nav : nullptr;
}

std::shared_ptr<ui::NavigationController> ZMEStoryboard::openFromHomeScene() {
    auto controller = GameViewController::shared();
    auto home = ZMHomeScene::current();
    // Only when the controller's current scene is the home scene itself, compared by address.
    if (!controller || !home || !controller->curScene || &controller->curScene->asScene() != home.get()) return nullptr;
    if (ui::topMostViewController() != controller) return nullptr;  // something is shown over the home scene
    return presentEditor();
}

std::shared_ptr<ZMELevelViewController> ZMEStoryboard::makeLevelScreen() {
    using Cell = ZMEFormCell;
    auto screen = std::make_shared<ZMELevelViewController>();
    auto weak = weakOf(screen);
    std::vector<ui::TableViewCellPtr> rows;
    // The level number field has no rule and no action, and being disabled it is shown only.
    auto level = fieldRow<Cell>(rows, "Level", "levelTf", nullptr);
    level->enabled = false;
    screen->levelTf = level;
    // Each field's action reaches the screen through the weak pointer, so a tap after the screen
    // is gone does nothing.
    screen->targetAngle = fieldRow<Cell>(rows, "Knife angle (°)", "targetAngle", &ZMENumberRules::angle, [weak] {
        if (auto s = weak.lock()) s->targetAngleChanged();
    });
    screen->targetCount = fieldRow<Cell>(rows, "Knives", "targetCount", &ZMENumberRules::knifeCount, [weak] {
        if (auto s = weak.lock()) s->targetCountChanged();
    });
    screen->planetScale = fieldRow<Cell>(rows, "Target scale", "planetScale", &ZMENumberRules::planetScale, [weak] {
        if (auto s = weak.lock()) s->planetScaleChanged();
    });
    // Rows so far: level 0, angle 1, knives 2, scale 3, picker 4. The buttons row below is 5,
    // which puts play and mail at 6 and 7, the screen's playRow and mailRow.
    screen->planetPicker = pickerRow<Cell>(rows, "Target", "planetPicker");
    // Both buttons push onto the level screen's own navigation stack.
    buttonsRow<Cell>(rows, {ui::Button::create("obstacles", "Obstacles", ui::ButtonStyle::Plain,
                                               pushing(weak, [] { return makeObstacleList(); })),
                            ui::Button::create("rotation", "Rotation", ui::ButtonStyle::Plain,
                                               pushing(weak, [] { return makeRotationList(); }))});
    actionRow<Cell>(rows, "Play this level", kPlayInk);    // row 6
    actionRow<Cell>(rows, "Mail the level file", kMailInk);  // row 7
    screen->staticSections = {{"", rows}};
    screen->navigationItem.rightBarButtonItems = {
        ui::BarButtonItem::make("trash", ui::BarButtonSystemItem::Trash, "", [weak] {
            if (auto s = weak.lock()) s->trashButtonClicked();
        })};
    return screen;
}

std::shared_ptr<ZMEObstaclesViewController> ZMEStoryboard::makeObstacleList() {
    auto list = std::make_shared<ZMEObstaclesViewController>();
    // Text shown while the list has no rows.
    layOutList<ZMEObstaclesCell>(list, "No obstacles on the target. Tap + to add one.",
               [] { return makeObstacleScreen(); });
    return list;
}

std::shared_ptr<ZMEObstaclesEditViewController> ZMEStoryboard::makeObstacleScreen() {
    using Cell = ZMEObstaclesEditCell;
    auto screen = std::make_shared<ZMEObstaclesEditViewController>();
    std::vector<ui::TableViewCellPtr> rows;
    // The obstacle screen's rows in order: type 0, angle 1, state 2, four timing fields 3 to 6.
    screen->obType = pickerRow<Cell>(rows, "Loại", "obType");
    screen->obAngle = fieldRow<Cell>(rows, "Góc (°)", "obAngle", &ZMENumberRules::angle);
    screen->obState = pickerRow<Cell>(rows, "Trạng thái ban đầu", "obState");
    screen->obTimeUp = fieldRow<Cell>(rows, "Thời gian nhô lên (s)", "obTimeUp", &ZMENumberRules::seconds);
    screen->obTimeDown = fieldRow<Cell>(rows, "Thời gian hạ xuống (s)", "obTimeDown", &ZMENumberRules::seconds);
    screen->obDelay = fieldRow<Cell>(rows, "Thời gian chờ (s)", "obDelay", &ZMENumberRules::seconds);
    screen->obRatio = fieldRow<Cell>(rows, "Tỷ lệ hiển thị (%)", "obRatio", &ZMENumberRules::ratio);
    finishItemScreen<Cell>(screen, rows);  // rows 7 (save and play) and 8
    return screen;
}

std::shared_ptr<ZMERotateViewController> ZMEStoryboard::makeRotationList() {
    auto list = std::make_shared<ZMERotateViewController>();
    layOutList<ZMERotateCell>(list, "The target stands still. Tap + to add a rotation step.",
               [] { return makeRotationScreen(); });
    return list;
}

std::shared_ptr<ZMERotateEditViewController> ZMEStoryboard::makeRotationScreen() {
    using Cell = ZMERotateEditCell;
    auto screen = std::make_shared<ZMERotateEditViewController>();
    std::vector<ui::TableViewCellPtr> rows;
    // The rotation screen's rows in order: angle 0, direction 1, speed 2, timing mode 3.
    screen->rotAngle = fieldRow<Cell>(rows, "Góc (°)", "rotAngle", &ZMENumberRules::angle);
    screen->rotDirection = pickerRow<Cell>(rows, "Hướng xoay", "rotDirection");
    screen->rotSpeed = fieldRow<Cell>(rows, "Tốc độ (lần/giây)", "rotSpeed", &ZMENumberRules::stepSpeed);
    screen->rotTimingMode = pickerRow<Cell>(rows, "Kiểu xoay", "rotTimingMode");
    finishItemScreen<Cell>(screen, rows);  // rows 4 (save and play) and 5
    return screen;
}
