#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/View.h"
#include "SMSDK/SMUIAlertController.h"

// Builds and presents alerts and action sheets on the top-most controller. Each helper returns
// the controller it built, presented animated, or not presented when there is no controller to
// present on.
class SMAlertHelper {
public:
    using TapHandler = SMUIAlertController::TapHandler;

    // The key window's root controller, then along the presented controllers to the last; none
    // (after printing why) without a key window or root controller.
    static ui::ViewControllerPtr topMostController();

    static std::shared_ptr<SMUIAlertController> alertTitle(const std::string& title);
    static std::shared_ptr<SMUIAlertController> alert(const std::string& title, const std::string& message);
    static std::shared_ptr<SMUIAlertController> alertWithAccept(const std::string& title, const std::string& message,
                                                                const std::string& buttonTitle,
                                                                std::function<void(ui::AlertAction&)> handler);
    static std::shared_ptr<SMUIAlertController> alertWithButtons(const std::string& title, const std::string& message,
                                                                 const std::vector<std::string>& buttonTitles,
                                                                 TapHandler handler);
    static std::shared_ptr<SMUIAlertController> alertWithStyledButtons(
        const std::string& title, const std::string& message,
        const std::vector<std::pair<std::string, ui::AlertActionStyle>>& buttons, TapHandler handler);
    static std::shared_ptr<SMUIAlertController> actionSheetWithActions(const std::string& title,
                                                                       const std::string& message,
                                                                       const ui::ViewPtr& sourceView,
                                                                       const std::vector<ui::AlertActionPtr>& actions);
    static std::shared_ptr<SMUIAlertController> actionSheetWithButtons(const std::string& title,
                                                                       const std::string& message,
                                                                       const ui::ViewPtr& sourceView,
                                                                       const std::vector<std::string>& buttonTitles,
                                                                       TapHandler handler);

private:
    static std::shared_ptr<SMUIAlertController> present(std::shared_ptr<SMUIAlertController> alert);
};

// The rewarded-video client's own top-most controller: the same walk, without the message.
ui::ViewControllerPtr topmostViewController();
