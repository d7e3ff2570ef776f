#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/TableViewController.h"

// A list of the model's items (obstacles or rotation steps), one row each, redrawn from the
// model each time it is shown. A row, or the add button with the item count, sets the index of
// the item to edit and performs the segue to the item screen.
class ZMEItemListViewController : public ui::TableViewController {
public:
    void viewWillAppear(bool animated) override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return itemCount(); }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override { openItem(indexPath.row); }

protected:
    ZMEItemListViewController(std::string title, int& editingIndex, const char* segueIdentifier);

    virtual int itemCount() const = 0;
    // The add button's body: the item past the end, a new one.
    void openNewItem() { openItem(itemCount()); }
    // The row's cell of the list's class; a cell of another class stops the program.
    template <class Cell>
    std::shared_ptr<Cell> dequeueCell(ui::TableView& table, ui::IndexPath indexPath, const char* sourceFile) {
        return ui::dequeueCellOfClass<Cell>(table, Cell::reuseIdentifier, indexPath,
                                            "The dequeued cell is not an instance of MealTableViewCell.", sourceFile);
    }

private:
    void openItem(int index);

    int& editingIndex_;
    const char* segueIdentifier_;
};
