#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"

// Helpers of the editor's screens over their tables, fields and pickers, and over the model's
// item arrays.
namespace ZMEItemScreens {

// Reloads a list's rows and ends its refresh control's refreshing.
void reloadList(ui::TableViewController& list);
// Makes a screen the data source and delegate of its pickers.
void attachPickers(ui::PickerViewDataSource& dataSource, ui::PickerViewDelegate& delegate,
                   const std::vector<std::weak_ptr<ui::PickerView>>& pickers);
// A field's text as a number under the rule; none when it is not usable.
std::optional<double> readField(const std::weak_ptr<ui::TextField>& field, const ZMENumberRule& rule);
// Shows a value in a field (empty when unset).
void showNumber(const std::weak_ptr<ui::TextField>& field, std::optional<double> value);
// The selected row of a picker's first component; -1 without picker or selection.
int selectedRow(const std::weak_ptr<ui::PickerView>& picker);

// The item at the index, or a new one with the defaults past the end (not added).
template <class T>
const T& shownItem(const std::vector<std::shared_ptr<T>>& items, int index) {
    static const T fresh;
    return index >= 0 && size_t(index) < items.size() ? *items[size_t(index)] : fresh;
}

// The item to edit in `items`: past the end a new one is appended and the index becomes its.
template <class T>
T& editedItem(std::vector<std::shared_ptr<T>>& items, int& index) {
    if (index < 0 || size_t(index) >= items.size()) {
        index = int(items.size());
        items.push_back(std::make_shared<T>());
    }
    return *items[size_t(index)];
}

} // namespace ZMEItemScreens
