/*
 * Implements the share sheet for one image on top of SheetController. The offered activities are
 * this desktop's list less excludedActivityTypes. Confirming encodes the image to PNG and writes
 * it as a new timestamped file under the data folder's Pictures directory. Finishing logs the
 * sheet's description, dismisses the sheet and then reports to the completion handler. describe
 * includes the saved path once a save has succeeded, and layoutContent sizes the preview box.
 */
#include "Platform/UIKit/ActivityViewController.h"

#include <algorithm>

#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/TimestampedFile.h"
#include "Platform/UIKit/SheetGeometry.h"

namespace ui {

ActivityViewController::ActivityViewController(fnd::Image image) : image_(std::move(image)) { title = "Share"; }

// Only the save-image type is known here, so the result is either that one entry or empty when it
// is excluded.
std::vector<std::string> ActivityViewController::availableActivityTypes() const {
    std::vector<std::string> out;
    for (const char* type : {kActivityTypeSaveImage})
        if (std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), type) == excludedActivityTypes.end())
            out.push_back(type);
    return out;
}

bool ActivityViewController::canConfirm() const {
    // Confirming also needs a non-empty image and at least one offered activity, so excluding
    // SaveImage disables the button.
    return SheetController::canConfirm() && !image_.empty() && !availableActivityTypes().empty();
}

std::string ActivityViewController::picturesDirectory() {
    return fnd::Files::join(fnd::Files::dataDirectory(), "Pictures");
}

std::string ActivityViewController::performConfirm() {
    const std::string dir = picturesDirectory();
    const std::vector<uint8_t> png = image_.encodePNG();
    // This reason stays when encoding yields no bytes, since the file is then never created;
    // otherwise &why is handed to the save call for its own reason.
    std::string why = "it cannot be encoded";
    auto path = png.empty() ? std::nullopt : svc::createTimestampedFile(dir, "zmknife-", ".png", png.data(), png.size(), &why);
    if (!path) {
        fnd::consoleLog("The image could not be saved to " + dir + " (" + why + ").");
        return "failed";
    }
    savedPath_ = path;
    return "saved";
}

void ActivityViewController::didFinish() {
    // Keeps this controller alive through dismissSelf and the handler call, even if dismissal
    // releases the other references to it.
    auto self = shared_from_this();
    fnd::EventLog::emit("activity-finished", describe());
    dismissSelf();
    if (!completionWithItemsHandler) return;
    // A cancel reports no activity and false. Any other outcome reports SaveImage, completed only
    // when it was "saved", so a failed save gives SaveImage with false.
    if (outcome() == "cancelled") completionWithItemsHandler(std::nullopt, false);
    else completionWithItemsHandler(std::string(kActivityTypeSaveImage), outcome() == "saved");
}

fnd::Dictionary ActivityViewController::describe() const {
    fnd::Dictionary d = SheetController::describe();
    fnd::Array excluded, available;
    for (const auto& e : excludedActivityTypes) excluded.push_back(e);
    for (const auto& a : availableActivityTypes()) available.push_back(a);
    d["image"] = fnd::Dictionary{{"width", image_.width}, {"height", image_.height}};
    d["excluded"] = excluded;
    d["activities"] = available;
    if (savedPath_) d["path"] = *savedPath_;
    return d;
}

} // namespace ui

namespace ui {

double ActivityViewController::layoutContent(Layout& l, double width, double top, sk::Size screen) {
    const double inner = width - 2 * sheet::kPadding;
    // The preview is 42% of the screen height, capped at 420 points. For example, 0.42 × 768 =
    // 322.56, but on a 1200-point screen 504 is capped to 420. The image is fitted inside that
    // box, and the box's bottom edge is returned for the content below.
    const double height = std::min(screen.height * 0.42, 420.0);
    l.imageBox = sheet::fitted(image_.width, image_.height, {sheet::kPadding, top, inner, height});
    return top + height;
}

} // namespace ui
