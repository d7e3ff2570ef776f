/*
 * Thin helpers for the editor's screens that work through weak references. When the control has
 * been released they do nothing, or return no value or -1.
 */
#include "Editor/View/ZMEItemScreens.h"

#include "Editor/View/ZMEFormCell.h"
#include "Platform/UIKit/NumberFormatter.h"

namespace ZMEItemScreens {

void reloadList(ui::TableViewController& list) {
    list.tableView()->reloadData();
    if (auto refresh = list.tableView()->refreshControl) refresh->endRefreshing();
}

void attachPickers(ui::PickerViewDataSource& dataSource, ui::PickerViewDelegate& delegate,
                   const std::vector<std::weak_ptr<ui::PickerView>>& pickers) {
    for (const auto& weak : pickers)
        if (auto picker = weak.lock()) {
            picker->dataSource = &dataSource;
            picker->delegate = &delegate;
            // Reloading after attaching makes the picker fetch its rows from the new data source.
            picker->reloadAllComponents();
        }
}

std::optional<double> readField(const std::weak_ptr<ui::TextField>& weak, const ZMENumberRule& rule) {
    auto field = weak.lock();
    // A released field reads as no value, just like text the rule rejects.
    return field ? rule.read(field->text) : std::nullopt;
}

void showNumber(const std::weak_ptr<ui::TextField>& weak, std::optional<double> value) {
    // An unset value shows as empty text, and fillField then records that the field may stay
    // empty.
    if (auto field = weak.lock()) ZMEFormCell::fillField(*field, value ? ui::shortestNumberText(*value) : "");
}

int selectedRow(const std::weak_ptr<ui::PickerView>& weak) {
    auto picker = weak.lock();
    return picker ? picker->selectedRowInComponent(0) : -1;
}

} // namespace ZMEItemScreens
