#include "Editor/View/ZMERotateViewController.h"

#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/NumberFormatter.h"

int editingRotationIndex = 0;

int timingModeCount() {
    static const int count = 3;
    return count;
}

std::optional<std::string> ZMEDirectionName(double direction) {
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

namespace {
constexpr double kLineHeight = 22, kCellPadding = 10;
const sk::Color kRowInk = sk::Color::rgb255(60, 40, 24);
std::string number(double v) { return ui::shortestNumberText(v); }
} // namespace

// --- List ------------------------------------------------------------------------------------

ZMERotateCell::ZMERotateCell() : ui::TableViewCell(reuseIdentifier) {
    accessoryType = ui::CellAccessory::DisclosureIndicator;
    preferredHeight = 2 * kCellPadding + 2 * kLineHeight;
}

void ZMERotateCell::prepareForReuse() {
    for (auto* outlet : labelOutlets())
        if (auto label = outlet->lock()) label->text.clear();
}

void ZMERotateCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double half = (contentView()->bounds().width() - 2 * kHorizontalInset) / 2;
    auto place = [&](const std::weak_ptr<ui::Label>& weak, int line, int column) {
        if (auto label = weak.lock()) {
            label->setFrame({kHorizontalInset + column * half, kCellPadding + line * kLineHeight, half - 4, kLineHeight});
            label->fontSize = 16;
            label->textColor = kRowInk;
        }
    };
    place(angle, 0, 0);
    place(direction, 0, 1);
    place(speed, 1, 0);
    place(timingMode, 1, 1);
}

ZMERotateViewController::ZMERotateViewController() { title = "Rotation"; }

void ZMERotateViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    ZMEItemScreens::reloadList(*this);
}

int ZMERotateViewController::numberOfRowsInSection(ui::TableView&, int) { return int(ZMEInfo::shared().rotateArr.size()); }

ui::TableViewCellPtr ZMERotateViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath p) {
    auto cell = ui::dequeueCellOfClass<ZMERotateCell>(table, ZMERotateCell::reuseIdentifier, p,
                                                      "The dequeued cell is not an instance of MealTableViewCell.",
                                                      "Editor/View/ZMERotateViewController");
    const auto& steps = ZMEInfo::shared().rotateArr;
    if (p.row < 0 || size_t(p.row) >= steps.size()) return cell;
    const ZMERotate& step = *steps[size_t(p.row)];
    auto write = [](const std::weak_ptr<ui::Label>& weak, const std::string& text) {
        if (auto label = weak.lock()) label->text = text;
    };
    write(cell->angle, "Góc: " + number(step.angle));
    if (auto name = ZMEDirectionName(step.direction)) write(cell->direction, "Hướng xoay: " + *name);
    write(cell->speed, "Tốc độ: " + number(step.speed));
    if (auto name = ZMETimingModeName(step.timingMode)) write(cell->timingMode, "Kiểu xoay: " + *name);
    return cell;
}

void ZMERotateViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    ZMEItemScreens::openItem(*this, editingRotationIndex, p.row, segueIdentifier);
}

void ZMERotateViewController::addRotation() {
    ZMEItemScreens::openItem(*this, editingRotationIndex, int(ZMEInfo::shared().rotateArr.size()), segueIdentifier);
}

// --- Rotation screen -------------------------------------------------------------------------

ZMERotateEditViewController::ZMERotateEditViewController() { title = "Rotation step"; }

void ZMERotateEditViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    ZMEItemScreens::attachPickers(*this, *this, {rotDirection, rotTimingMode});
}

void ZMERotateEditViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    fillFields();
}

void ZMERotateEditViewController::fillFields() {
    const ZMERotate& shown = ZMEItemScreens::shownItem(ZMEInfo::shared().rotateArr, editingRotationIndex);
    if (auto picker = rotDirection.lock()) {
        if (shown.direction == 1) picker->selectRow(0, 0, false);
        if (shown.direction == -1) picker->selectRow(1, 0, false);
    }
    ZMEItemScreens::showNumber(rotAngle, shown.angle);
    ZMEItemScreens::showNumber(rotSpeed, shown.speed);
    if (auto picker = rotTimingMode.lock(); picker && shown.timingMode >= 0 && shown.timingMode <= 2)
        picker->selectRow(shown.timingMode, 0, false);
}

bool ZMERotateEditViewController::saveRotation() {
    auto& model = ZMEInfo::shared();
    auto steps = model.rotateArr;
    ZMERotate& step = ZMEItemScreens::editedItem(steps, editingRotationIndex);
    if (auto v = ZMEItemScreens::readField(rotAngle, ZMENumberRules::angle)) step.angle = *v;
    if (auto v = ZMEItemScreens::readField(rotSpeed, ZMENumberRules::stepSpeed)) step.speed = *v;
    step.direction = ZMEItemScreens::selectedRow(rotDirection) == 1 ? -1 : 1;
    if (const int row = ZMEItemScreens::selectedRow(rotTimingMode); row >= 0 && row <= 2) step.timingMode = row;
    model.rotateArr = steps;
    return ZMEAlerts::saveModel(*this, false);  // the saved list stays as it is
}

void ZMERotateEditViewController::deleteRotation() {
    ZMEItemScreens::deleteItem(*this, ZMEInfo::shared().rotateArr, editingRotationIndex);
}

void ZMERotateEditViewController::okButtonClicked() { ZMEItemScreens::popIfSaved(*this, saveRotation()); }

void ZMERotateEditViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    if (p.row == playRow) ZMEItemScreens::playIfSaved(saveRotation());
}

int ZMERotateEditViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
    return &picker == rotDirection.lock().get() ? 2 : timingModeCount();
}

std::optional<std::string> ZMERotateEditViewController::titleForRow(ui::PickerView& picker, int row, int) {
    if (&picker == rotDirection.lock().get()) return row == 1 ? "Phải" : "Trái";
    return ZMETimingModeName(row);
}
