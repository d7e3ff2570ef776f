/*
 * Base of the screens that edit one list item. It connects the pickers once the view loads,
 * refills the controls each time the screen appears, and sends OK and the play row through the
 * subclass's saveItem. refusesRedFields also checks the level screen's fields when that screen is
 * on the same navigation stack, because a save writes the whole level. popIfSaved leaves the
 * screen shown after a failed save.
 */
#include "Editor/View/ZMEItemEditViewController.h"

#include "Editor/View/ZMEAlerts.h"
#include "Editor/View/ZMEItemScreens.h"
#include "Editor/View/ZMELevelViewController.h"
#include "Platform/UIKit/NavigationController.h"

ZMEItemEditViewController::ZMEItemEditViewController(std::string title, int playRow) : playRow_(playRow) {
    this->title = std::move(title);
}

void ZMEItemEditViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    ZMEItemScreens::attachPickers(*this, *this, pickers());
}

void ZMEItemEditViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    fillFields();
}

void ZMEItemEditViewController::okButtonClicked() { popIfSaved(saveItem()); }

void ZMEItemEditViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    // Rows other than the play row do nothing; the play row plays only after saveItem succeeds.
    if (p.row != playRow_ || !saveItem()) return;
    // With no current level screen the item is still saved, but nothing is played.
    if (auto& level = ZMELevelViewController::current()) level->playLevel();
}

bool ZMEItemEditViewController::refusesRedFields() {
    // A save writes the whole level, the level screen's values too.
    auto fields = numberFields();
    // The level screen's fields are added only when it belongs to this screen's navigation
    // controller.
    if (auto& level = ZMELevelViewController::current(); level && level->navigationController() == navigationController()) {
        const auto more = level->numberFields();
        fields.insert(fields.end(), more.begin(), more.end());
    }
    return ZMEAlerts::refuseRedFields(*this, fields);
}

bool ZMEItemEditViewController::writeLevel() { return ZMEAlerts::saveModel(*this); }

void ZMEItemEditViewController::popIfSaved(bool saved) {
    if (!saved) return;
    if (auto nav = navigationController()) nav->popViewController(true);
}
