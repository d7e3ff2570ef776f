/*
 * Base of the item lists. It reloads its rows whenever it appears, and it opens an item by writing
 * the item's index into a shared int before performing the segue.
 */
#include "Editor/View/ZMEItemListViewController.h"

#include "Editor/View/ZMEItemScreens.h"

ZMEItemListViewController::ZMEItemListViewController(std::string title, int& editingIndex, const char* segueIdentifier)
    : editingIndex_(editingIndex), segueIdentifier_(segueIdentifier) {
    this->title = std::move(title);
}

void ZMEItemListViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    ZMEItemScreens::reloadList(*this);
}

void ZMEItemListViewController::openItem(int index) {
    // The index must be set before the segue, so the edit screen can read it.
    editingIndex_ = index;
    performSegue(segueIdentifier_, this);
}
