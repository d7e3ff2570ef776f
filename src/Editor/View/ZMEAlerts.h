#pragma once
#include <memory>
#include <vector>

#include "Editor/ZMEInfo.h"

namespace ui {
class TextField;
class ViewController;
} // namespace ui

// What the editor tells the designer when a level file cannot be used: an alert with an OK
// button over the editor's screens.
namespace ZMEAlerts {
// The file of the level cannot be read: the level opened empty and the file is left as it is.
void showUnreadableLevel(ui::ViewController& screen, int level);
// Saving the level did not write its file.
void showNotSaved(ui::ViewController& screen, int level, ZMESaveResult result);
// Writes the model's level for a screen, then puts its number on the saved list (a level whose
// file the editor writes is always listed); false, after showNotSaved, when the file was not
// written (the list is then left as it was).
bool saveModel(ui::ViewController& screen);
// While any of the fields is marked invalid, says which and what each takes, and is true: the
// screen then saves nothing.
bool refuseRedFields(ui::ViewController& screen, const std::vector<std::weak_ptr<ui::TextField>>& fields);
} // namespace ZMEAlerts
