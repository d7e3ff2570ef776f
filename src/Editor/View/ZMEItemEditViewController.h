#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"

// The screen that edits one item of a list (or a new one past the end) through pickers and
// number fields. OK saves and goes back, Delete removes the item; a static row saves and
// play-tests the level. While a number field of the screen, or of the level screen under it,
// is red the screen saves nothing and says why; a save that did not write the file leaves the
// screen shown.
class ZMEItemEditViewController : public ui::TableViewController,
                                  public ui::PickerViewDataSource,
                                  public ui::PickerViewDelegate {
public:
    // The item into the controls, each time the screen is shown.
    virtual void fillFields() = 0;
    void okButtonClicked();
    void deleteButtonClicked() { deleteItem(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }

protected:
    ZMEItemEditViewController(std::string title, int playRow);

    // The controls into the item and the level written; false when the file was not written.
    virtual bool saveItem() = 0;
    virtual void deleteItem() = 0;
    // The screen's pickers, whose data source and delegate it is.
    virtual std::vector<std::weak_ptr<ui::PickerView>> pickers() const = 0;
    // The screen's number fields.
    virtual std::vector<std::weak_ptr<ui::TextField>> numberFields() const = 0;
    // True, after saying why, while a number field of the screen or the level screen is red.
    bool refusesRedFields();
    // Writes the level, listed; false (after an alert) when the file was not written.
    bool writeLevel();

    // Removes the item at the index when there is one, writes the level and goes back.
    template <class T>
    void removeItem(std::vector<std::shared_ptr<T>>& items, int index) {
        if (refusesRedFields()) return;
        if (index >= 0 && size_t(index) < items.size()) items.erase(items.begin() + index);
        popIfSaved(writeLevel());
    }

private:
    void popIfSaved(bool saved);

    int playRow_;
};
