#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Control.h"

namespace ui {

class PickerView;

// Rows of a picker, asked again at every reload.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // A row's title; none shows an empty row.
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return std::nullopt; }
    // The user chose a row (never for selectRow in code).
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

// A picker of one row in each of its components, drawn as a wheel. Selection in code
// (selectRow) reports nothing and tolerates any row: one outside the component's rows leaves
// the component with no selection (-1). A user's choice reports didSelectRow.
class PickerView : public Control {
public:
    using Control::Control;
    static std::shared_ptr<PickerView> create(std::string identifier);

    // Not owned: the screen that owns the picker's view sets them and outlives its use.
    PickerViewDataSource* dataSource = nullptr;
    PickerViewDelegate* delegate = nullptr;

    // Height of one row of the wheel, in points.
    static constexpr double kRowHeight = 30;

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    // The title of a row; empty when the delegate gives none.
    std::string titleForRow(int row, int component);
    // Asks the data source again; selections outside the new rows become -1.
    void reloadAllComponents();

    void selectRow(int row, int component, bool animated);
    // The selected row of a component; -1 when none (or no such component).
    int selectedRowInComponent(int component) const;

    // The user chooses a row (tap, keys, tools): selects it when it exists and tells the
    // delegate. False when there is no such row.
    bool userSelectRow(int row, int component);

    // Keyboard: the arrows step the first component.
    bool adjust(int step) override;
    void activate() override { adjust(1); }
    // A tap above or below the middle steps to the row shown there.
    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "UIPickerView"; }

private:
    std::vector<int> selected_;
};

using PickerViewPtr = std::shared_ptr<PickerView>;

} // namespace ui
