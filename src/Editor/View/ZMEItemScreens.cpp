#include "Editor/View/ZMEItemScreens.h"

#include "Editor/View/ZMELevelViewController.h"
#include "Platform/UIKit/NumberFormatter.h"

namespace ZMEItemScreens {

void reloadList(ui::TableViewController& list) {
    list.tableView()->reloadData();
    if (auto refresh = list.tableView()->refreshControl) refresh->endRefreshing();
}

void openItem(ui::TableViewController& list, int& editingIndex, int index, const char* segue) {
    editingIndex = index;
    list.performSegue(segue, &list);
}

void attachPickers(ui::PickerViewDataSource& dataSource, ui::PickerViewDelegate& delegate,
                   std::initializer_list<std::weak_ptr<ui::PickerView>> pickers) {
    for (const auto& weak : pickers)
        if (auto picker = weak.lock()) {
            picker->dataSource = &dataSource;
            picker->delegate = &delegate;
            picker->reloadAllComponents();
        }
}

std::optional<double> readField(const std::weak_ptr<ui::TextField>& weak, const ZMENumberRule& rule) {
    auto field = weak.lock();
    return field ? rule.read(field->text) : std::nullopt;
}

void showNumber(const std::weak_ptr<ui::TextField>& weak, std::optional<double> value) {
    if (auto field = weak.lock()) {
        field->text = value ? ui::shortestNumberText(*value) : "";
        field->invalid = false;
    }
}

int selectedRow(const std::weak_ptr<ui::PickerView>& weak) {
    auto picker = weak.lock();
    return picker ? picker->selectedRowInComponent(0) : -1;
}

void popIfSaved(ui::TableViewController& screen, bool saved) {
    if (!saved) return;
    if (auto nav = screen.navigationController()) nav->popViewController(true);
}

void playIfSaved(bool saved) {
    if (!saved) return;
    if (auto& level = ZMELevelViewController::current()) level->playLevel();
}

} // namespace ZMEItemScreens
