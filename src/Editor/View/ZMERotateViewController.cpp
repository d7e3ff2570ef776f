/*
 * Drives the rotation-step list rows and the single-step screen from the shared model's rotateArr,
 * with editingRotationIndex choosing the step. Each list row shows angle, direction, speed and
 * timing mode. The edit screen maps direction 1 and -1 to picker rows 0 and 1, and timing modes 0
 * to 2 to the same rows. On save it refuses while a field is red, then edits a copy of the array,
 * assigns it back and writes the level.
 */
#include "Editor/View/ZMERotateViewController.h"

#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/NumberFormatter.h"

// Read by fillFields, saveRotation and deleteRotation, and handed to the list screen's
// constructor.
int editingRotationIndex = 0;

int timingModeCount() {
    // Three modes, matching names 0 to 2 and the row checks 0 to 2 on the step screen.
    static const int count = 3;
    return count;
}

std::optional<std::string> ZMEDirectionName(double direction) {
    // Direction is a double compared exactly; only 1 and -1 have names.
    if (direction == 1) return "Trái";
    if (direction == -1) return "Phải";
    return std::nullopt;
}

std::optional<std::string> ZMETimingModeName(int mode) {
    switch (mode) {
        case 0: return "Không gia tốc";
        case 1: return "Gia tốc con lắc";
        case 2: return "Gia tốc chậm dần";
        default: return std::nullopt;
    }
}

// --- List ------------------------------------------------------------------------------------

ZMERotateCell::ZMERotateCell() : ZMEItemCell(reuseIdentifier) { preferredHeight = 2 * kCellPadding + 2 * kLineHeight; }

void ZMERotateCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    place(angle, 0, 0, 16, kRowInk);
    place(direction, 0, 1, 16, kRowInk);
    place(speed, 1, 0, 16, kRowInk);
    place(timingMode, 1, 1, 16, kRowInk);
}

int ZMERotateViewController::itemCount() const { return int(ZMEInfo::shared().rotateArr.size()); }

ui::TableViewCellPtr ZMERotateViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath p) {
    auto cell = dequeueCell<ZMERotateCell>(table, p, "Editor/View/ZMERotateViewController");
    const auto& steps = ZMEInfo::shared().rotateArr;
    // A row past the model's list gets the dequeued cell unfilled.
    if (p.row < 0 || size_t(p.row) >= steps.size()) return cell;
    const ZMERotate& step = *steps[size_t(p.row)];
    ZMEItemCell::write(cell->angle, "Góc: " + ui::shortestNumberText(step.angle));
    // A direction or mode with no name writes no line for it.
    if (auto name = ZMEDirectionName(step.direction)) ZMEItemCell::write(cell->direction, "Hướng xoay: " + *name);
    ZMEItemCell::write(cell->speed, "Tốc độ: " + ui::shortestNumberText(step.speed));
    if (auto name = ZMETimingModeName(step.timingMode)) ZMEItemCell::write(cell->timingMode, "Kiểu xoay: " + *name);
    return cell;
}

// --- Rotation screen -------------------------------------------------------------------------

void ZMERotateEditViewController::fillFields() {
    const ZMERotate& shown = ZMEItemScreens::shownItem(ZMEInfo::shared().rotateArr, editingRotationIndex);
    if (auto picker = rotDirection.lock()) {
        // Direction 1 selects row 0 and -1 selects row 1; any other value leaves the picker's row
        // as it was.
        if (shown.direction == 1) picker->selectRow(0, 0, false);
        if (shown.direction == -1) picker->selectRow(1, 0, false);
    }
    ZMEItemScreens::showNumber(rotAngle, shown.angle);
    ZMEItemScreens::showNumber(rotSpeed, shown.speed);
    // A mode outside 0 to 2 leaves the timing picker's row as it was.
    if (auto picker = rotTimingMode.lock(); picker && shown.timingMode >= 0 && shown.timingMode <= 2)
        picker->selectRow(shown.timingMode, 0, false);
}

bool ZMERotateEditViewController::saveRotation() {
    // A red field stops the save before the model is touched.
    if (refusesRedFields()) return false;
    auto& model = ZMEInfo::shared();
    auto steps = model.rotateArr;
    // For a new step, editedItem gives one appended to the copy, which reaches the model only
    // through the assignment below.
    ZMERotate& step = ZMEItemScreens::editedItem(steps, editingRotationIndex);
    // A field that reads as nothing keeps the step's earlier value.
    if (auto v = ZMEItemScreens::readField(rotAngle, ZMENumberRules::angle)) step.angle = *v;
    if (auto v = ZMEItemScreens::readField(rotSpeed, ZMENumberRules::stepSpeed)) step.speed = *v;
    // Any row but 1 gives direction 1. Example: a step stored with direction 0 shows no picker
    // change and is saved as 1.
    step.direction = ZMEItemScreens::selectedRow(rotDirection) == 1 ? -1 : 1;
    // No selection or a row outside 0 to 2 keeps the earlier mode.
    if (const int row = ZMEItemScreens::selectedRow(rotTimingMode); row >= 0 && row <= 2) step.timingMode = row;
    model.rotateArr = steps;
    return writeLevel();
}

void ZMERotateEditViewController::deleteRotation() { removeItem(ZMEInfo::shared().rotateArr, editingRotationIndex); }

int ZMERotateEditViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
    // The only other picker is the timing-mode picker.
    return &picker == rotDirection.lock().get() ? 2 : timingModeCount();
}

std::optional<std::string> ZMERotateEditViewController::titleForRow(ui::PickerView& picker, int row, int) {
    // Row 1 reads "Phải", matching the -1 that saveRotation stores for it.
    if (&picker == rotDirection.lock().get()) return row == 1 ? "Phải" : "Trái";
    return ZMETimingModeName(row);
}
