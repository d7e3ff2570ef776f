#pragma once
#include "Editor/ZMEInfo.h"

namespace ui {
class ViewController;
}

// What the editor tells the designer when a level file cannot be used: an alert with an OK
// button over the editor's screens.
namespace ZMEAlerts {
// The file of the level cannot be read: the level opened empty and the file is left as it is.
void showUnreadableLevel(ui::ViewController& screen, int level);
// Saving the level did not write its file.
void showNotSaved(ui::ViewController& screen, int level, ZMESaveResult result);
// Writes the model's level for a screen, putting its number on the saved list first when asked;
// false, after showNotSaved, when the file was not written.
bool saveModel(ui::ViewController& screen, bool listTheLevel);
} // namespace ZMEAlerts
