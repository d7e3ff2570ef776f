/*
 * Makes a table screen its own table's data source and delegate. loadView builds a screen-sized
 * table wired to the controller, the first appearance reloads it, and the data-source operations
 * read staticSections, answering 0, null or an empty title for any section or row outside them.
 * Segues are looked up by identifier, prepared, then pushed onto the navigation stack.
 */
#include "Platform/UIKit/TableViewController.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Device.h"

namespace ui {

TableViewController::TableViewController() = default;

// The table keeps raw pointers to this controller; each is cleared only if it still points here,
// so a data source or delegate set later by someone else is left alone.
TableViewController::~TableViewController() {
    if (table_) {
        if (table_->dataSource == this) table_->dataSource = nullptr;
        if (table_->delegate == this) table_->delegate = nullptr;
    }
}

std::shared_ptr<TableView> TableViewController::tableView() {
    // Calling view() makes the view load if it has not, which runs loadView and sets table_.
    view();
    return table_;
}

void TableViewController::loadView() {
    table_ = TableView::create(svc::Device::current().screenBounds());
    table_->dataSource = this;
    table_->delegate = this;
    setView(table_);
}

void TableViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Only the first appearance reloads; coming back to the screen keeps the rows and heights the
    // table already holds.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        tableView()->reloadData();
    }
}

void TableViewController::registerSegue(const std::string& identifier, SegueFactory factory) {
    segues_[identifier] = std::move(factory);
}

void TableViewController::performSegue(const std::string& identifier, ViewController*) {
    auto it = segues_.find(identifier);
    if (it == segues_.end() || !it->second) {
        fnd::consoleLog(className() + " has no segue with identifier '" + identifier + "'");
        return;
    }
    auto nav = navigationController();
    if (!nav) {
        fnd::consoleLog("Segue '" + identifier + "' needs a navigation stack");
        return;
    }
    // A factory may return null: then nothing is prepared or pushed, and no line is logged.
    auto destination = it->second();
    if (!destination) return;
    prepareForSegue(identifier, *destination);
    nav->pushViewController(destination, true);
}

int TableViewController::numberOfSectionsInTableView(TableView&) { return int(staticSections.size()); }

int TableViewController::numberOfRowsInSection(TableView&, int section) {
    if (section < 0 || size_t(section) >= staticSections.size()) return 0;
    return int(staticSections[size_t(section)].cells.size());
}

TableViewCellPtr TableViewController::cellForRowAtIndexPath(TableView&, IndexPath p) {
    if (p.section < 0 || size_t(p.section) >= staticSections.size()) return nullptr;
    const auto& cells = staticSections[size_t(p.section)].cells;
    if (p.row < 0 || size_t(p.row) >= cells.size()) return nullptr;
    return cells[size_t(p.row)];
}

std::string TableViewController::titleForHeaderInSection(TableView&, int section) {
    if (section < 0 || size_t(section) >= staticSections.size()) return "";
    return staticSections[size_t(section)].title;
}

} // namespace ui
