/*
 * Builds the editor's one-button alerts and the save path that reports its failures. The local
 * helper presents each alert over the topmost controller reached from the screen's navigation
 * controller, or from the screen itself when it has none. saveModel writes the level file first
 * and only then appends the level number to the saved list, so the list never gains a number whose
 * save failed. refuseRedFields gathers the caption and hint of every field marked invalid into one
 * alert, so a screen can stop before saving.
 */
#include "Editor/View/ZMEAlerts.h"

#include "Editor/View/ZMEFormCell.h"
#include "Editor/ZMEUserData.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/NavigationController.h"

namespace {

void show(ui::ViewController& screen, const std::string& title, const std::string& message) {
    auto alert = ui::AlertController::make(title, message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::make("OK", ui::AlertActionStyle::Cancel));
    // Starting from the navigation controller lets screens pushed on the same stack share one
    // presenter.
    std::shared_ptr<ui::ViewController> presenter = ui::navigationControllerOf(screen);
    if (!presenter) presenter = screen.shared_from_this();
    while (presenter->presentedViewController()) presenter = presenter->presentedViewController();
    presenter->presentViewController(alert, true);
}

std::string fileOf(int level) { return ZMEInfo::fileName(level) + ".json"; }

} // namespace

namespace ZMEAlerts {

void showUnreadableLevel(ui::ViewController& screen, int level) {
    show(screen, "Level " + std::to_string(level),
         "The file " + fileOf(level) +
             " cannot be read, so the level opens empty. The file is left as it is; saves of this level are "
             "refused until it is fixed or moved away.");
}

void showNotSaved(ui::ViewController& screen, int level, ZMESaveResult result) {
    // Each known failure gets its own reason; any other non-saved result falls through to the
    // generic "could not be written" text.
    std::string why = result == ZMESaveResult::unreadableFile
                          ? "The file " + fileOf(level) + " there cannot be read by the editor and is left as it is."
                      : result == ZMESaveResult::fileTaken
                          ? "Another program made a file " + fileOf(level) +
                                " after this level was added; it is left as it is. Add the level again for a free number."
                      : result == ZMESaveResult::noDocuments ? "There is no documents folder to save it in."
                                                             : "The file " + fileOf(level) + " could not be written.";
    show(screen, "Level " + std::to_string(level) + " was not saved", why);
}

bool refuseRedFields(ui::ViewController& screen, const std::vector<std::weak_ptr<ui::TextField>>& fields) {
    std::string why;
    for (const auto& weak : fields) {
        auto field = weak.lock();
        // Fields already released, and fields that are not marked invalid, add nothing to the
        // message.
        if (!field || !field->invalid) continue;
        const ZMEFormCell* row = ZMEFormCell::of(*field);
        // A red field in a row captioned "Speed" whose hint reads "1 to 10" adds the line "Speed:
        // 1 to 10"; a field outside a field row is named by its own text instead.
        why += "\n" + (row ? row->caption()->text + ": " + row->hint()->text : field->text + " cannot be used");
    }
    // No line was added, so no field is red: no alert is shown and the caller may go on to save.
    if (why.empty()) return false;
    show(screen, "Level " + std::to_string(ZMEInfo::shared().level) + " was not saved",
         "Fields in red hold what the level cannot take:" + why);
    return true;
}

} // namespace ZMEAlerts

bool ZMEAlerts::saveModel(ui::ViewController& screen) {
    auto& model = ZMEInfo::shared();
    // The file first: a level is listed once its file is there, never for a save that failed.
    const ZMESaveResult result = model.saveLevel();
    if (result != ZMESaveResult::saved) {
        showNotSaved(screen, model.level, result);
        return false;
    }
    auto& list = ZMEUserData::shared();
    // The check keeps the list free of duplicates when a level that is already listed is saved
    // again.
    if (!list.contains(model.level)) {
        list.levelFiles.push_back(model.level);
        list.saveLevelFiles();
    }
    return true;
}
