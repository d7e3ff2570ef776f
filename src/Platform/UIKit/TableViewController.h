#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/NavigationController.h"
#include "Platform/UIKit/TableView.h"

namespace ui {

// A screen whose view is a table, and its data source and delegate. A static screen is given
// its sections of cells (staticSections) before its view loads and shows them as they are;
// dynamic screens override the data-source operations. Segues are pushes onto the screen's
// navigation stack, registered by identifier by whatever lays the screens out.
class TableViewController : public ViewController,
                            public NavigationItemOwner,
                            public TableViewDataSource,
                            public TableViewDelegate {
public:
    TableViewController();
    ~TableViewController() override;

    // The table (loads the view).
    std::shared_ptr<TableView> tableView();

    // Static content: the rows of each section, and the sections' titles.
    struct StaticSection {
        std::string title;
        std::vector<TableViewCellPtr> cells;
    };
    std::vector<StaticSection> staticSections;

    // A segue: makes the destination, which the source may prepare, then pushes it.
    using SegueFactory = std::function<std::shared_ptr<ViewController>()>;
    void registerSegue(const std::string& identifier, SegueFactory factory);
    // Performs a registered segue. An unknown identifier, or a screen outside a navigation
    // stack, prints one console line and does nothing.
    void performSegue(const std::string& identifier, ViewController* sender);
    virtual void prepareForSegue(const std::string& /*identifier*/, ViewController& /*destination*/) {}

    std::shared_ptr<NavigationController> navigationController() const { return navigationControllerOf(*this); }

    // Data source and delegate: the static content by default.
    int numberOfSectionsInTableView(TableView& table) override;
    int numberOfRowsInSection(TableView& table, int section) override;
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override;
    std::string titleForHeaderInSection(TableView& table, int section) override;

    void loadView() override;
    // Reloads the table the first time it appears (later appearances reload where a screen
    // asks for it).
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "UITableViewController"; }

private:
    std::shared_ptr<TableView> table_;
    std::map<std::string, SegueFactory> segues_;
    bool loadedOnce_ = false;
};

} // namespace ui
