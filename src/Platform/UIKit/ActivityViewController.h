#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Image.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/SheetController.h"

namespace ui {

// Activity types the sheet knows. Only saving the image can be done on this desktop.
inline constexpr const char* kActivityTypeSaveImage = "SaveImage";
inline constexpr const char* kActivityTypeAirDrop = "AirDrop";
inline constexpr const char* kActivityTypePostToFacebook = "PostToFacebook";

// The share sheet for one image: a preview, "Save Image" (the confirming button) and Cancel.
// Saving writes the image as a new PNG into the data folder's Pictures/. The sheet dismisses
// itself, then the completion gets the activity chosen (none when cancelled) and whether it
// completed.
class ActivityViewController : public SheetController {
public:
    explicit ActivityViewController(fnd::Image image);

    const fnd::Image& image() const { return image_; }
    std::vector<std::string> excludedActivityTypes;
    PopoverPresentation popoverPresentationController;
    std::function<void(std::optional<std::string> activityType, bool completed)> completionWithItemsHandler;

    // The activities offered: those of this desktop less the excluded ones.
    std::vector<std::string> availableActivityTypes() const;
    bool canConfirm() const override;

    // <data folder>/Pictures
    static std::string picturesDirectory();
    const std::optional<std::string>& savedPath() const { return savedPath_; }

    std::string kind() const override { return "activity"; }
    std::string confirmTitle() const override { return "Save Image"; }
    fnd::Dictionary describe() const override;
    std::string className() const override { return "UIActivityViewController"; }

protected:
    std::string performConfirm() override;
    void didFinish() override;
    double layoutContent(Layout& layout, double width, double top, sk::Size screen) override;
    bool isBottomSheet() const override { return true; }

private:
    fnd::Image image_;
    std::optional<std::string> savedPath_;
};

} // namespace ui
