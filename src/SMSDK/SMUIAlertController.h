#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/AlertController.h"

// The SDK's alert: it keeps itself centred on the screen (an action sheet: its bottom 8 points
// above the screen's), whatever the platform's own placement.
class SMUIAlertController : public ui::AlertController {
public:
    using TapHandler = std::function<void(ui::AlertAction& action, size_t index)>;

    SMUIAlertController(std::string title, std::string message, ui::AlertControllerStyle style);

    // One default-style action per title, in order; tapping the one at index i calls the
    // handler (when there is one) with it and i. Nothing is presented.
    static std::shared_ptr<SMUIAlertController> makeAlert(std::optional<std::string> title,
                                                          std::optional<std::string> message,
                                                          ui::AlertControllerStyle style,
                                                          const std::vector<std::string>& buttonTitles,
                                                          TapHandler handler);
    // The same with each action's own style.
    static std::shared_ptr<SMUIAlertController> makeAlertWithStyles(
        std::optional<std::string> title, std::optional<std::string> message, ui::AlertControllerStyle style,
        const std::vector<std::pair<std::string, ui::AlertActionStyle>>& buttons, TapHandler handler);

    void viewDidLayoutSubviews() override;

    std::string className() const override { return "SMUIAlertController"; }
};
