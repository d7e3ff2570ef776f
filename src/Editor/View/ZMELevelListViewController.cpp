/*
 * The editor's first screen, with rows drawn from the saved level list. openLevel loads the chosen
 * level into the shared model and pushes the level screen, reporting a file it cannot read;
 * addLevel resets the model and gives it the next free number. That number skips both the listed
 * levels and the names already present in the documents folder.
 */
#include "Editor/View/ZMELevelListViewController.h"

#include "Editor/View/ZMEAlerts.h"
#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMEJson.h"
#include "Editor/ZMEUserData.h"
#include "Platform/Foundation/Files.h"

ZMELevelListCell::ZMELevelListCell() : ui::TableViewCell(reuseIdentifier) {
    accessoryType = ui::CellAccessory::DisclosureIndicator;
}

ZMELevelListViewController::ZMELevelListViewController() { title = "Levels"; }

void ZMELevelListViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    // The row count is a snapshot taken when the screen appears; cellForRowAtIndexPath still
    // guards against rows beyond the list.
    jsonFileCount = int(ZMEUserData::shared().levelFiles.size());
    ZMEItemScreens::reloadList(*this);
}

ui::TableViewCellPtr ZMELevelListViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath p) {
    auto cell = ui::dequeueCellOfClass<ZMELevelListCell>(table, ZMELevelListCell::reuseIdentifier, p,
                                                         "The dequeued cell is not an instance of MealTableViewCell.",
                                                         "Editor/View/ZMELevelListViewController");
    const auto& levels = ZMEUserData::shared().levelFiles;
    auto label = cell->levelName.lock();
    // A row beyond the list gets empty text instead of reading past the end.
    if (label) label->text = p.row >= 0 && size_t(p.row) < levels.size() ? "Level " + std::to_string(levels[size_t(p.row)]) : "";
    return cell;
}

void ZMELevelListViewController::openLevel(int row) {
    auto& model = ZMEInfo::shared();
    const auto& levels = ZMEUserData::shared().levelFiles;
    // A row outside the list leaves the model's current level number as it was.
    if (row >= 0 && size_t(row) < levels.size()) model.level = levels[size_t(row)];
    // The load result is kept so the report can wait until the level screen has been pushed.
    const bool unreadable = model.loadLevel() == ZMELoadResult::unreadable;
    performSegue(segueIdentifier, this);
    // The alert comes after the segue, so it appears over the level screen that now opens empty.
    if (unreadable) ZMEAlerts::showUnreadableLevel(*this, model.level);
}

int ZMELevelListViewController::nextFreeLevelNumber() {
    const auto documents = ZMEJson::documentsDirectory();
    // Without a documents folder no file can clash, and only the listed numbers are skipped.
    return firstFreeLevelNumber(ZMEUserData::shared().levelFiles, [&](int n) {
        // A link to nothing holds the name too: a new level is never made through it.
        return documents && fnd::Files::nameTaken(fnd::Files::join(*documents, ZMEInfo::fileName(n) + ".json"));
    });
}

void ZMELevelListViewController::addLevel() {
    auto& model = ZMEInfo::shared();
    // The reset comes before the number is set, so the new level starts from the defaults under
    // its own number.
    model.resetToDefaults();
    model.level = nextFreeLevelNumber();
    model.createsFile = true;
    performSegue(segueIdentifier, this);
}
