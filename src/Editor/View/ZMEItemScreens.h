#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "Editor/View/ZMEAlerts.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"

// What the obstacle and rotation screens share: a list of the model's items whose rows (and
// add button) open the screen that edits one item.
namespace ZMEItemScreens {

// Reloads a list's rows and ends its refresh control's refreshing.
void reloadList(ui::TableViewController& list);
// Sets the index of the item to edit and performs the list's segue.
void openItem(ui::TableViewController& list, int& editingIndex, int index, const char* segue);

// Makes the screen the data source and delegate of its pickers.
void attachPickers(ui::PickerViewDataSource& dataSource, ui::PickerViewDelegate& delegate,
                   std::initializer_list<std::weak_ptr<ui::PickerView>> pickers);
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

// Goes back to the list after a save that wrote the file.
void popIfSaved(ui::TableViewController& screen, bool saved);
// Starts the play-test through the level screen after a save that wrote the file.
void playIfSaved(bool saved);

// Removes the item at the index when there is one, writes the level and goes back; stays
// (after an alert) when the file was not written.
template <class T>
void deleteItem(ui::TableViewController& screen, std::vector<std::shared_ptr<T>>& items, int index) {
    if (index >= 0 && size_t(index) < items.size()) items.erase(items.begin() + index);
    popIfSaved(screen, ZMEAlerts::saveModel(screen, false));
}

} // namespace ZMEItemScreens
