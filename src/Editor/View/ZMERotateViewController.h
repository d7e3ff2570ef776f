#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Editor/View/ZMEItemCell.h"
#include "Editor/View/ZMEItemEditViewController.h"
#include "Editor/View/ZMEItemListViewController.h"
#include "Platform/UIKit/TextField.h"

// The index in the model's rotation steps of the one being edited; the count for a new step.
extern int editingRotationIndex;
// Rows of the timing-mode picker.
int timingModeCount();

// "Trái" for 1, "Phải" for -1; none for other directions.
std::optional<std::string> ZMEDirectionName(double direction);
// "Không gia tốc", "Gia tốc con lắc", "Gia tốc chậm dần" for modes 0 to 2; none for others.
std::optional<std::string> ZMETimingModeName(int mode);

// A row of the rotation list.
class ZMERotateCell : public ZMEItemCell {
public:
    static constexpr const char* reuseIdentifier = "ZMERotateCell";
    ZMERotateCell();
    // Connected by the editor's layout.
    std::weak_ptr<ui::Label> angle, direction, speed, timingMode;
    std::vector<std::weak_ptr<ui::Label>*> labelOutlets() override { return {&angle, &direction, &speed, &timingMode}; }
    void layoutSubviews() override;
    std::string className() const override { return "ZMERotateCell"; }
};

// The rotation steps of the model's level, one row each; a row or the add button opens the
// rotation screen.
class ZMERotateViewController : public ZMEItemListViewController {
public:
    static constexpr const char* segueIdentifier = "ZMERotateSegues";
    ZMERotateViewController() : ZMEItemListViewController("Rotation", editingRotationIndex, segueIdentifier) {}

    virtual void addRotation() { openNewItem(); }
    void addButtonClicked() { addRotation(); }

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
    std::string className() const override { return "ZMERotateViewController"; }

protected:
    int itemCount() const override;
};

// One rotation step: angle, direction, speed and timing mode. Static row 4 saves and
// play-tests the level; saving puts the level on the saved list.
class ZMERotateEditViewController : public ZMEItemEditViewController {
public:
    static constexpr int playRow = 4;
    ZMERotateEditViewController() : ZMEItemEditViewController("Rotation step", playRow) {}

    // Connected by the editor's layout.
    std::weak_ptr<ui::TextField> rotAngle, rotSpeed;
    std::weak_ptr<ui::PickerView> rotDirection, rotTimingMode;

    void fillFields() override;
    // False (after an alert) when the file was not written.
    virtual bool saveRotation();
    virtual void deleteRotation();

    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::string className() const override { return "ZMERotateEditViewController"; }

protected:
    bool saveItem() override { return saveRotation(); }
    void deleteItem() override { deleteRotation(); }
    std::vector<std::weak_ptr<ui::TextField>> numberFields() const override { return {rotAngle, rotSpeed}; }
    std::vector<std::weak_ptr<ui::PickerView>> pickers() const override { return {rotDirection, rotTimingMode}; }
};
