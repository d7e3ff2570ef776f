#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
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
class ZMERotateCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ZMERotateCell";
    ZMERotateCell();
    // Connected by the editor's layout.
    std::weak_ptr<ui::Label> angle, direction, speed, timingMode;
    std::vector<std::weak_ptr<ui::Label>*> labelOutlets() { return {&angle, &direction, &speed, &timingMode}; }
    void prepareForReuse() override;
    void layoutSubviews() override;
    std::string className() const override { return "ZMERotateCell"; }
};

// The rotation steps of the model's level, one row each; a row or the add button opens the
// rotation screen.
class ZMERotateViewController : public ui::TableViewController {
public:
    static constexpr const char* segueIdentifier = "ZMERotateSegues";
    ZMERotateViewController();

    virtual void addRotation();
    void addButtonClicked() { addRotation(); }

    void viewWillAppear(bool animated) override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    std::string className() const override { return "ZMERotateViewController"; }
};

// One rotation step: angle, direction, speed and timing mode. OK saves and goes back, Delete
// removes it; static row 4 saves and play-tests the level. Saving writes the file but leaves
// the saved list as it is.
class ZMERotateEditViewController : public ui::TableViewController,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate {
public:
    static constexpr int playRow = 4;
    ZMERotateEditViewController();

    // Connected by the editor's layout.
    std::weak_ptr<ui::TextField> rotAngle, rotSpeed;
    std::weak_ptr<ui::PickerView> rotDirection, rotTimingMode;

    virtual void fillFields();
    // False (after an alert) when the file was not written.
    virtual bool saveRotation();
    virtual void deleteRotation();
    void okButtonClicked();
    void deleteButtonClicked() { deleteRotation(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::string className() const override { return "ZMERotateEditViewController"; }
};
