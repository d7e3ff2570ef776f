#pragma once
#include <memory>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TableViewController.h"

// A row of the level list: "Level <n>".
class ZMELevelListCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ZMELevelListCell";
    ZMELevelListCell();
    std::weak_ptr<ui::Label> levelName;  // connected by the editor's layout
    std::string className() const override { return "ZMELevelListCell"; }
};

// The editor's first screen: one row per number of the saved list. A row opens its level; the
// add button prepares a new, empty level under a number that no listed level and no file in
// the documents folder has.
class ZMELevelListViewController : public ui::TableViewController {
public:
    static constexpr const char* segueIdentifier = "ZMLevelListPushSegues";

    ZMELevelListViewController();

    int jsonFileCount = 0;  // rows shown: the saved list's count when the screen last appeared

    // The add button's body.
    virtual void addLevel();
    void addButtonClicked() { addLevel(); }
    // A row tapped: the model takes the row's number (rows past the list keep the model's),
    // loads its file, and the level screen is pushed. A file the editor cannot read is reported.
    void openLevel(int row);
    // The number addLevel gives: the smallest positive number neither listed nor present as a
    // level file.
    static int nextFreeLevelNumber();

    void viewWillAppear(bool animated) override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return jsonFileCount; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override { openLevel(indexPath.row); }
    // Every row is the table's row height: the list is measured without a cell per level.
    double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath) override { return table.rowHeight; }
    std::string className() const override { return "ZMELevelListViewController"; }
};
