#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"

// The index in the model's obstacles of the one being edited; the count for a new obstacle.
extern int editingObstacleIndex;
// Rows of the obstacle type picker.
int obstacleTypeCount();

// "Dao", "Trứng", "Mấu tam giác" for types 1 to 3; none for others.
std::optional<std::string> ZMEObstacleTypeName(int type);

// A row of the obstacle list.
class ZMEObstaclesCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ZMEObstaclesCell";
    ZMEObstaclesCell();
    // Connected by the editor's layout.
    std::weak_ptr<ui::Label> obType, obAngle, obState, obTimeUp, obTimeDown, obDelay, obRatio;
    std::vector<std::weak_ptr<ui::Label>*> labelOutlets() {
        return {&obType, &obAngle, &obState, &obTimeUp, &obTimeDown, &obDelay, &obRatio};
    }
    // A reused row starts without the texts of the row it showed before.
    void prepareForReuse() override;
    void layoutSubviews() override;
    std::string className() const override { return "ZMEObstaclesCell"; }
};

// The obstacles of the model's level, one row each; a row or the add button opens the
// obstacle screen.
class ZMEObstaclesViewController : public ui::TableViewController {
public:
    static constexpr const char* segueIdentifier = "ZMEObstacleSegues";
    ZMEObstaclesViewController();

    virtual void addObstacle();
    void addButtonClicked() { addObstacle(); }

    void viewWillAppear(bool animated) override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    std::string className() const override { return "ZMEObstaclesViewController"; }
};

// One obstacle: its type, angle, initial state and four optional timing values. OK saves and
// goes back, Delete removes it; static row 7 saves and play-tests the level.
class ZMEObstaclesEditViewController : public ui::TableViewController,
                                       public ui::PickerViewDataSource,
                                       public ui::PickerViewDelegate {
public:
    static constexpr int playRow = 7;
    ZMEObstaclesEditViewController();

    // Connected by the editor's layout.
    std::weak_ptr<ui::PickerView> obType, obState;
    std::weak_ptr<ui::TextField> obAngle, obTimeUp, obTimeDown, obDelay, obRatio;

    // The obstacle at editingObstacleIndex (a default one past the end) into the controls.
    virtual void fillFields();
    // The controls into the obstacle (appended when new), the level onto the saved list, the
    // file written. False (after an alert) when the file was not written.
    virtual bool saveObstacle();
    // Removes the obstacle (when it exists), writes the file and goes back.
    virtual void deleteObstacle();
    void okButtonClicked();
    void deleteButtonClicked() { deleteObstacle(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::string className() const override { return "ZMEObstaclesEditViewController"; }
};
