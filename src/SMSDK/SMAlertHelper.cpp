/*
 * Builds alert and action-sheet controllers and hands each one to present, which shows it on the
 * top-most view controller. When topMostController finds no key window or root controller, present
 * skips showing, but every builder still returns the controller it made. Action sheets are
 * anchored to a source view before they are presented.
 */
#include "SMSDK/SMAlertHelper.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/Window.h"

ui::ViewControllerPtr SMAlertHelper::topMostController() {
    auto window = ui::Window::keyWindow();
    // This check exists only to print the hint; the walk itself is left to
    // ui::topMostViewController.
    if (!window || !window->rootViewController()) {
        fnd::consoleLog(
            "SMAlertHelper Error: You don't have any views set. You may be calling in viewdidload. Try viewdidappear.");
        return nullptr;
    }
    return ui::topMostViewController();
}

ui::ViewControllerPtr topmostViewController() { return ui::topMostViewController(); }

std::shared_ptr<SMUIAlertController> SMAlertHelper::present(std::shared_ptr<SMUIAlertController> alert) {
    // Presented animated. When no controller is found, the alert comes back unpresented, so
    // callers cannot tell from the return value alone whether it showed.
    if (auto top = topMostController()) top->presentViewController(alert, true);
    return alert;
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::alertTitle(const std::string& title) {
    // An empty message and a single OK button whose handler does nothing.
    return alertWithAccept(title, "", "OK", [](ui::AlertAction&) {});
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::alert(const std::string& title, const std::string& message) {
    return alertWithAccept(title, message, "OK", [](ui::AlertAction&) {});
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::alertWithAccept(const std::string& title, const std::string& message,
                                                                    const std::string& buttonTitle,
                                                                    std::function<void(ui::AlertAction&)> handler) {
    // The one button gets the Default style and takes ownership of the handler.
    auto alert = std::make_shared<SMUIAlertController>(title, message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::make(buttonTitle, ui::AlertActionStyle::Default, std::move(handler)));
    return present(alert);
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::alertWithButtons(const std::string& title, const std::string& message,
                                                                     const std::vector<std::string>& buttonTitles,
                                                                     TapHandler handler) {
    // Building the buttons and wiring them to the handler are left to SMUIAlertController; this
    // only picks the alert style and presents the result.
    return present(SMUIAlertController::makeAlert(title, message, ui::AlertControllerStyle::Alert, buttonTitles,
                                                  std::move(handler)));
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::alertWithStyledButtons(
    const std::string& title, const std::string& message,
    const std::vector<std::pair<std::string, ui::AlertActionStyle>>& buttons, TapHandler handler) {
    return present(SMUIAlertController::makeAlertWithStyles(title, message, ui::AlertControllerStyle::Alert, buttons,
                                                            std::move(handler)));
}

namespace {
// Anchors a sheet's popover to the whole bounds of the source view. With no source view only the
// null source is set, and the rect is left as it was.
void pointAt(ui::AlertController& sheet, const ui::ViewPtr& source) {
    sheet.popoverPresentationController.sourceView = source;
    if (source) sheet.popoverPresentationController.sourceRect = source->bounds();
}
} // namespace

std::shared_ptr<SMUIAlertController> SMAlertHelper::actionSheetWithActions(const std::string& title,
                                                                           const std::string& message,
                                                                           const ui::ViewPtr& sourceView,
                                                                           const std::vector<ui::AlertActionPtr>& actions) {
    auto sheet = std::make_shared<SMUIAlertController>(title, message, ui::AlertControllerStyle::ActionSheet);
    // Actions are added in the order given.
    for (const auto& a : actions) sheet->addAction(a);
    // Anchored before present, so the sheet has its source when it appears.
    pointAt(*sheet, sourceView);
    return present(sheet);
}

std::shared_ptr<SMUIAlertController> SMAlertHelper::actionSheetWithButtons(const std::string& title,
                                                                           const std::string& message,
                                                                           const ui::ViewPtr& sourceView,
                                                                           const std::vector<std::string>& buttonTitles,
                                                                           TapHandler handler) {
    // Same builder as alertWithButtons, but in the action-sheet style, which then needs the
    // popover anchor.
    auto sheet = SMUIAlertController::makeAlert(title, message, ui::AlertControllerStyle::ActionSheet, buttonTitles,
                                                std::move(handler));
    pointAt(*sheet, sourceView);
    return present(sheet);
}
