#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Editor/View/ZMEItemCell.h"
#include "Editor/View/ZMEItemEditViewController.h"
#include "Editor/View/ZMEItemListViewController.h"
#include "Platform/UIKit/TextField.h"

// The index in the model's obstacles of the one being edited; the count for a new obstacle.
extern int editingObstacleIndex;
// Rows of the obstacle type picker.
int obstacleTypeCount();

// "Dao", "Trứng", "Mấu tam giác" for types 1 to 3; none for others.
std::optional<std::string> ZMEObstacleTypeName(int type);

// A row of the obstacle list.
class ZMEObstaclesCell : public ZMEItemCell {
public:
    static constexpr const char* reuseIdentifier = "ZMEObstaclesCell";
    ZMEObstaclesCell() : ZMEItemCell(reuseIdentifier) {}
    // Connected by the editor's layout.
    std::weak_ptr<ui::Label> obType, obAngle, obState, obTimeUp, obTimeDown, obDelay, obRatio;
    std::vector<std::weak_ptr<ui::Label>*> labelOutlets() override {
        return {&obType, &obAngle, &obState, &obTimeUp, &obTimeDown, &obDelay, &obRatio};
    }
    void layoutSubviews() override;
    std::string className() const override { return "ZMEObstaclesCell"; }
};

// The obstacles of the model's level, one row each; a row or the add button opens the
// obstacle screen.
class ZMEObstaclesViewController : public ZMEItemListViewController {
public:
    static constexpr const char* segueIdentifier = "ZMEObstacleSegues";
    ZMEObstaclesViewController() : ZMEItemListViewController("Obstacles", editingObstacleIndex, segueIdentifier) {}

    virtual void addObstacle() { openNewItem(); }
    void addButtonClicked() { addObstacle(); }

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
    std::string className() const override { return "ZMEObstaclesViewController"; }

protected:
    int itemCount() const override;
};

// One obstacle: its type, angle, initial state and four optional timing values. Static row 7
// saves and play-tests the level; saving puts the level on the saved list.
class ZMEObstaclesEditViewController : public ZMEItemEditViewController {
public:
    static constexpr int playRow = 7;
    ZMEObstaclesEditViewController() : ZMEItemEditViewController("Obstacle", playRow) {}

    // Connected by the editor's layout.
    std::weak_ptr<ui::PickerView> obType, obState;
    std::weak_ptr<ui::TextField> obAngle, obTimeUp, obTimeDown, obDelay, obRatio;

    // The obstacle at editingObstacleIndex (a default one past the end) into the controls.
    void fillFields() override;
    // The controls into the obstacle (appended when new), the level onto the saved list, the
    // file written. False (after an alert) when the file was not written.
    virtual bool saveObstacle();
    // Removes the obstacle (when it exists), writes the file and goes back.
    virtual void deleteObstacle();

    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::string className() const override { return "ZMEObstaclesEditViewController"; }

protected:
    bool saveItem() override { return saveObstacle(); }
    void deleteItem() override { deleteObstacle(); }
    std::vector<std::weak_ptr<ui::TextField>> numberFields() const override { return {obAngle, obTimeUp, obTimeDown, obDelay, obRatio}; }
    std::vector<std::weak_ptr<ui::PickerView>> pickers() const override { return {obType, obState}; }
};
