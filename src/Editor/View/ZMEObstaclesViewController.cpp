/*
 * Drives the obstacle list rows and the single-obstacle screen from the shared model's
 * obstacleArr, with editingObstacleIndex choosing the obstacle. The list reads one obstacle per
 * row, and each row shows timing lines only when all four timing values exist. The edit screen
 * fills its controls from the chosen obstacle, or from a default one when the index is the count.
 * On save it refuses while a field is red, then copies the array, edits the item, assigns the
 * array back and writes the level. Picker rows map to values: type rows 0 to 2 are types 1 to 3,
 * and state rows are the state.
 */
#include "Editor/View/ZMEObstaclesViewController.h"

#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/NumberFormatter.h"

// Read by fillFields, saveObstacle and deleteObstacle, and handed to the list screen's
// constructor.
int editingObstacleIndex = 0;

int obstacleTypeCount() {
    // Three types, matching names 1 to 3 below and the row check 0 to 2 in saveObstacle.
    static const int count = 3;
    return count;
}

std::optional<std::string> ZMEObstacleTypeName(int type) {
    // Types are 1-based, so picker titles pass row + 1.
    switch (type) {
        case 1: return "Dao";
        case 2: return "Trứng";
        case 3: return "Mấu tam giác";
        default: return std::nullopt;
    }
}

namespace {

// Ink of the four timing labels; the type, angle and state lines use the row ink.
const sk::Color kTimingInk = sk::Color::rgb255(120, 92, 66);

} // namespace

// --- List ------------------------------------------------------------------------------------

void ZMEObstaclesCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    place(obType, 0, 0, 16, kRowInk);
    place(obAngle, 0, 1, 16, kRowInk);
    place(obState, 1, 0, 16, kRowInk);
    place(obTimeUp, 2, 0, 14, kTimingInk);
    place(obTimeDown, 2, 1, 14, kTimingInk);
    place(obDelay, 3, 0, 14, kTimingInk);
    place(obRatio, 3, 1, 14, kTimingInk);
}

int ZMEObstaclesViewController::itemCount() const { return int(ZMEInfo::shared().obstacleArr.size()); }

ui::TableViewCellPtr ZMEObstaclesViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath p) {
    auto cell = dequeueCell<ZMEObstaclesCell>(table, p, "Editor/View/ZMEObstaclesViewController");
    const auto& obstacles = ZMEInfo::shared().obstacleArr;
    // A row past the model's list gets the dequeued cell unfilled.
    if (p.row < 0 || size_t(p.row) >= obstacles.size()) return cell;
    const ZMEObstacle& o = *obstacles[size_t(p.row)];
    if (auto name = ZMEObstacleTypeName(o.type)) ZMEItemCell::write(cell->obType, "Loại: " + *name);
    ZMEItemCell::write(cell->obAngle, "Góc: " + ui::shortestNumberText(o.angle));
    // A state other than 0 or 1 writes no state line.
    if (o.state == 1) ZMEItemCell::write(cell->obState, "Trạng thái ban đầu: Hiện");
    if (o.state == 0) ZMEItemCell::write(cell->obState, "Trạng thái ban đầu: Ẩn");
    // One missing timing value hides all four timing lines.
    const bool timing = o.timeUp && o.timeDown && o.delay && o.ratio;
    for (const auto& weak : {cell->obTimeUp, cell->obTimeDown, cell->obDelay, cell->obRatio})
        if (auto label = weak.lock()) label->hidden = !timing;
    if (timing) {
        ZMEItemCell::write(cell->obTimeUp, "Thời gian nhô lên: " + ui::shortestNumberText(*o.timeUp) + "s");
        ZMEItemCell::write(cell->obTimeDown, "Thời gian hạ xuống: " + ui::shortestNumberText(*o.timeDown) + "s");
        ZMEItemCell::write(cell->obDelay, "Thời gian chờ: " + ui::shortestNumberText(*o.delay) + "s");
        ZMEItemCell::write(cell->obRatio, "Tỷ lệ hiển thị: " + ui::shortestNumberText(*o.ratio) + "%");
    }
    // The height is two paddings plus four lines with timing, or two lines without it.
    cell->preferredHeight = 2 * ZMEItemCell::kCellPadding + (timing ? 4 : 2) * ZMEItemCell::kLineHeight;
    return cell;
}

// --- Obstacle screen -------------------------------------------------------------------------

void ZMEObstaclesEditViewController::fillFields() {
    const ZMEObstacle& shown = ZMEItemScreens::shownItem(ZMEInfo::shared().obstacleArr, editingObstacleIndex);
    // Type 1 to 3 becomes picker row 0 to 2.
    if (auto picker = obType.lock()) picker->selectRow(shown.type - 1, 0, false);
    // The state value itself is the row: 0 for "Ẩn", 1 for "Hiện".
    if (auto picker = obState.lock()) picker->selectRow(shown.state, 0, false);
    ZMEItemScreens::showNumber(obAngle, shown.angle);
    ZMEItemScreens::showNumber(obTimeUp, shown.timeUp);
    ZMEItemScreens::showNumber(obTimeDown, shown.timeDown);
    ZMEItemScreens::showNumber(obDelay, shown.delay);
    ZMEItemScreens::showNumber(obRatio, shown.ratio);
}

bool ZMEObstaclesEditViewController::saveObstacle() {
    // A red field stops the save before the model is touched.
    if (refusesRedFields()) return false;
    auto& model = ZMEInfo::shared();
    auto obstacles = model.obstacleArr;
    // For a new obstacle, editedItem gives one appended to the copy, which reaches the model only
    // through the assignment below.
    ZMEObstacle& o = ZMEItemScreens::editedItem(obstacles, editingObstacleIndex);
    // No selection or a row outside 0 to 2 keeps the earlier type.
    if (const int row = ZMEItemScreens::selectedRow(obType); row >= 0 && row <= 2) o.type = row + 1;
    // When readField gives nothing, the obstacle keeps its earlier value. A new obstacle can then
    // lack timing values, and the list hides its timing lines.
    if (auto v = ZMEItemScreens::readField(obAngle, ZMENumberRules::angle)) o.angle = *v;
    if (const int row = ZMEItemScreens::selectedRow(obState); row == 0 || row == 1) o.state = row;
    if (auto v = ZMEItemScreens::readField(obTimeUp, ZMENumberRules::seconds)) o.timeUp = *v;
    if (auto v = ZMEItemScreens::readField(obTimeDown, ZMENumberRules::seconds)) o.timeDown = *v;
    if (auto v = ZMEItemScreens::readField(obDelay, ZMENumberRules::seconds)) o.delay = *v;
    if (auto v = ZMEItemScreens::readField(obRatio, ZMENumberRules::ratio)) o.ratio = *v;
    model.obstacleArr = obstacles;
    // The save result is whether writeLevel succeeded.
    return writeLevel();
}

void ZMEObstaclesEditViewController::deleteObstacle() { removeItem(ZMEInfo::shared().obstacleArr, editingObstacleIndex); }

int ZMEObstaclesEditViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
    // The only other picker is the state picker, with two rows.
    return &picker == obType.lock().get() ? obstacleTypeCount() : 2;
}

std::optional<std::string> ZMEObstaclesEditViewController::titleForRow(ui::PickerView& picker, int row, int) {
    if (&picker == obType.lock().get()) return ZMEObstacleTypeName(row + 1);
    // Row 1 reads "Hiện" and row 0 "Ẩn", matching the state set from the row in saveObstacle.
    return row == 1 ? "Hiện" : "Ẩn";
}
