/*
 * A picker keeps one selected row per component in selected_, with -1 where nothing is selected.
 * Counts are asked of the data source on every call and raised to at least 0, so a negative answer
 * reads as empty. selectRow stores silently, while the user's paths (activate, adjust,
 * touchesEnded) end in userSelectRow, which checks enabled and the bounds, then tells the
 * delegate.
 */
#include "Platform/UIKit/PickerView.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::shared_ptr<PickerView> PickerView::create(std::string identifier) {
    auto picker = std::make_shared<PickerView>();
    picker->identifier = std::move(identifier);
    return picker;
}

int PickerView::numberOfComponents() {
    return dataSource ? std::max(0, dataSource->numberOfComponentsInPickerView(*this)) : 0;
}

int PickerView::numberOfRowsInComponent(int component) {
    if (!dataSource || component < 0 || component >= numberOfComponents()) return 0;
    return std::max(0, dataSource->numberOfRowsInComponent(*this, component));
}

std::string PickerView::titleForRow(int row, int component) {
    if (!delegate) return "";
    return delegate->titleForRow(*this, row, component).value_or("");
}

void PickerView::reloadAllComponents() {
    const int components = numberOfComponents();
    // Resizing keeps the selections of components that remain, sets new ones to -1 and drops any
    // past the new count.
    selected_.resize(size_t(components), -1);
    for (int c = 0; c < components; ++c)
        if (selected_[size_t(c)] >= numberOfRowsInComponent(c)) selected_[size_t(c)] = -1;
}

void PickerView::selectRow(int row, int component, bool) {
    const int components = numberOfComponents();
    if (component < 0 || component >= components) return;
    // selectRow can run before any reload, so selected_ grows here as well.
    if (selected_.size() < size_t(components)) selected_.resize(size_t(components), -1);
    selected_[size_t(component)] = row >= 0 && row < numberOfRowsInComponent(component) ? row : -1;
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || size_t(component) >= selected_.size()) return -1;
    return selected_[size_t(component)];
}

bool PickerView::userSelectRow(int row, int component) {
    if (!enabled || component < 0 || component >= numberOfComponents() || row < 0 ||
        row >= numberOfRowsInComponent(component))
        return false;
    selectRow(row, component, true);
    // Holds the picker alive while didSelectRow runs, in case the delegate lets go of its own
    // reference to it.
    auto keep = shared_from_this();
    if (delegate) delegate->didSelectRow(*this, row, component);
    return true;
}

bool PickerView::adjust(int step) {
    const int rows = numberOfRowsInComponent(0);
    if (rows == 0 || step == 0) return false;
    const int current = selectedRowInComponent(0);
    // With no selection a forward step starts at the first row and a backward one at the last;
    // otherwise the step is clamped. With 5 rows, current 3 and step +4, the result is row 4.
    int row = current < 0 ? (step > 0 ? 0 : rows - 1) : std::clamp(current + step, 0, rows - 1);
    // At an end the key still counts as used, but the delegate is not told.
    if (row == current) return true;
    userSelectRow(row, 0);
    return true;
}

void PickerView::touchesEnded(const Touches& touches) {
    // Focus is taken even when the touch ends outside the picker.
    requestFocus();
    if (touches.empty() || !pointInside(touches.front().locationInView(*this))) return;
    const double offset = touches.front().locationInView(*this).y - bounds().midY();
    // The distance from the middle, rounded to whole rows: 40 points below gives lround(1.33) = 1,
    // one row down, while 10 points gives 0 and nothing happens.
    const int step = int(std::lround(offset / kRowHeight));
    if (step != 0) adjust(step);
}

} // namespace ui
