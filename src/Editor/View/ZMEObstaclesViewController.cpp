#include "Editor/View/ZMEObstaclesViewController.h"

#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMENumberRules.h"
#include "Editor/ZMEUserData.h"
#include "Platform/UIKit/NumberFormatter.h"

int editingObstacleIndex = 0;

int obstacleTypeCount() {
    static const int count = 3;
    return count;
}

std::optional<std::string> ZMEObstacleTypeName(int type) {
    switch (type) {
        case 1: return "Dao";
        case 2: return "Trứng";
        case 3: return "Mấu tam giác";
        default: return std::nullopt;
    }
}

namespace {

constexpr double kLineHeight = 22, kCellPadding = 10;
const sk::Color kRowInk = sk::Color::rgb255(60, 40, 24);
const sk::Color kTimingInk = sk::Color::rgb255(120, 92, 66);

std::string number(double v) { return ui::shortestNumberText(v); }

} // namespace

// --- List ------------------------------------------------------------------------------------

ZMEObstaclesCell::ZMEObstaclesCell() : ui::TableViewCell(reuseIdentifier) {
    accessoryType = ui::CellAccessory::DisclosureIndicator;
}

void ZMEObstaclesCell::prepareForReuse() {
    for (auto* outlet : labelOutlets())
        if (auto label = outlet->lock()) label->text.clear();
}

void ZMEObstaclesCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width() - 2 * kHorizontalInset;
    const double half = w / 2;
    auto place = [&](const std::weak_ptr<ui::Label>& weak, int line, int column, bool timing) {
        if (auto label = weak.lock()) {
            label->setFrame({kHorizontalInset + column * half, kCellPadding + line * kLineHeight, half - 4, kLineHeight});
            label->fontSize = timing ? 14 : 16;
            label->textColor = timing ? kTimingInk : kRowInk;
        }
    };
    place(obType, 0, 0, false);
    place(obAngle, 0, 1, false);
    place(obState, 1, 0, false);
    place(obTimeUp, 2, 0, true);
    place(obTimeDown, 2, 1, true);
    place(obDelay, 3, 0, true);
    place(obRatio, 3, 1, true);
}

ZMEObstaclesViewController::ZMEObstaclesViewController() { title = "Obstacles"; }

void ZMEObstaclesViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    ZMEItemScreens::reloadList(*this);
}

int ZMEObstaclesViewController::numberOfRowsInSection(ui::TableView&, int) {
    return int(ZMEInfo::shared().obstacleArr.size());
}

ui::TableViewCellPtr ZMEObstaclesViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath p) {
    auto cell = ui::dequeueCellOfClass<ZMEObstaclesCell>(table, ZMEObstaclesCell::reuseIdentifier, p,
                                                         "The dequeued cell is not an instance of MealTableViewCell.",
                                                         "Editor/View/ZMEObstaclesViewController");
    const auto& obstacles = ZMEInfo::shared().obstacleArr;
    if (p.row < 0 || size_t(p.row) >= obstacles.size()) return cell;
    const ZMEObstacle& o = *obstacles[size_t(p.row)];
    auto write = [](const std::weak_ptr<ui::Label>& weak, const std::string& text) {
        if (auto label = weak.lock()) label->text = text;
    };
    if (auto name = ZMEObstacleTypeName(o.type)) write(cell->obType, "Loại: " + *name);
    write(cell->obAngle, "Góc: " + number(o.angle));
    if (o.state == 1) write(cell->obState, "Trạng thái ban đầu: Hiện");
    if (o.state == 0) write(cell->obState, "Trạng thái ban đầu: Ẩn");
    const bool timing = o.timeUp && o.timeDown && o.delay && o.ratio;
    for (const auto& weak : {cell->obTimeUp, cell->obTimeDown, cell->obDelay, cell->obRatio})
        if (auto label = weak.lock()) label->hidden = !timing;
    if (timing) {
        write(cell->obTimeUp, "Thời gian nhô lên: " + number(*o.timeUp) + "s");
        write(cell->obTimeDown, "Thời gian hạ xuống: " + number(*o.timeDown) + "s");
        write(cell->obDelay, "Thời gian chờ: " + number(*o.delay) + "s");
        write(cell->obRatio, "Tỷ lệ hiển thị: " + number(*o.ratio) + "%");
    }
    cell->preferredHeight = 2 * kCellPadding + (timing ? 4 : 2) * kLineHeight;
    return cell;
}

void ZMEObstaclesViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    ZMEItemScreens::openItem(*this, editingObstacleIndex, p.row, segueIdentifier);
}

void ZMEObstaclesViewController::addObstacle() {
    ZMEItemScreens::openItem(*this, editingObstacleIndex, int(ZMEInfo::shared().obstacleArr.size()), segueIdentifier);
}

// --- Obstacle screen -------------------------------------------------------------------------

ZMEObstaclesEditViewController::ZMEObstaclesEditViewController() { title = "Obstacle"; }

void ZMEObstaclesEditViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    ZMEItemScreens::attachPickers(*this, *this, {obType, obState});
}

void ZMEObstaclesEditViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    fillFields();
}

void ZMEObstaclesEditViewController::fillFields() {
    const ZMEObstacle& shown = ZMEItemScreens::shownItem(ZMEInfo::shared().obstacleArr, editingObstacleIndex);
    if (auto picker = obType.lock()) picker->selectRow(shown.type - 1, 0, false);
    if (auto picker = obState.lock()) picker->selectRow(shown.state, 0, false);
    ZMEItemScreens::showNumber(obAngle, shown.angle);
    ZMEItemScreens::showNumber(obTimeUp, shown.timeUp);
    ZMEItemScreens::showNumber(obTimeDown, shown.timeDown);
    ZMEItemScreens::showNumber(obDelay, shown.delay);
    ZMEItemScreens::showNumber(obRatio, shown.ratio);
}

bool ZMEObstaclesEditViewController::saveObstacle() {
    auto& model = ZMEInfo::shared();
    auto obstacles = model.obstacleArr;
    ZMEObstacle& o = ZMEItemScreens::editedItem(obstacles, editingObstacleIndex);
    if (const int row = ZMEItemScreens::selectedRow(obType); row >= 0 && row <= 2) o.type = row + 1;
    if (auto v = ZMEItemScreens::readField(obAngle, ZMENumberRules::angle)) o.angle = *v;
    if (const int row = ZMEItemScreens::selectedRow(obState); row == 0 || row == 1) o.state = row;
    if (auto v = ZMEItemScreens::readField(obTimeUp, ZMENumberRules::seconds)) o.timeUp = *v;
    if (auto v = ZMEItemScreens::readField(obTimeDown, ZMENumberRules::seconds)) o.timeDown = *v;
    if (auto v = ZMEItemScreens::readField(obDelay, ZMENumberRules::seconds)) o.delay = *v;
    if (auto v = ZMEItemScreens::readField(obRatio, ZMENumberRules::ratio)) o.ratio = *v;
    model.obstacleArr = obstacles;
    return ZMEAlerts::saveModel(*this, true);
}

void ZMEObstaclesEditViewController::deleteObstacle() {
    ZMEItemScreens::deleteItem(*this, ZMEInfo::shared().obstacleArr, editingObstacleIndex);
}

void ZMEObstaclesEditViewController::okButtonClicked() { ZMEItemScreens::popIfSaved(*this, saveObstacle()); }

void ZMEObstaclesEditViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    if (p.row == playRow) ZMEItemScreens::playIfSaved(saveObstacle());
}

int ZMEObstaclesEditViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
    return &picker == obType.lock().get() ? obstacleTypeCount() : 2;
}

std::optional<std::string> ZMEObstaclesEditViewController::titleForRow(ui::PickerView& picker, int row, int) {
    if (&picker == obType.lock().get()) return ZMEObstacleTypeName(row + 1);
    return row == 1 ? "Hiện" : "Ẩn";
}
