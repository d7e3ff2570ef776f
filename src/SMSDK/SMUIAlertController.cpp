/*
 * Builds SDK alerts from button titles and one tap handler, and re-places each alert after every
 * layout pass. makeAlert gives every title the default style and passes on to makeAlertWithStyles,
 * which adds one action per entry, each reporting its own index.
 */
#include "SMSDK/SMUIAlertController.h"

#include "Platform/Services/Device.h"

SMUIAlertController::SMUIAlertController(std::string title, std::string message, ui::AlertControllerStyle style)
    : ui::AlertController(std::move(title), std::move(message), style) {}

std::shared_ptr<SMUIAlertController> SMUIAlertController::makeAlert(std::optional<std::string> title,
                                                                    std::optional<std::string> message,
                                                                    ui::AlertControllerStyle style,
                                                                    const std::vector<std::string>& buttonTitles,
                                                                    TapHandler handler) {
    std::vector<std::pair<std::string, ui::AlertActionStyle>> buttons;
    for (const auto& t : buttonTitles) buttons.emplace_back(t, ui::AlertActionStyle::Default);
    return makeAlertWithStyles(std::move(title), std::move(message), style, buttons, std::move(handler));
}

std::shared_ptr<SMUIAlertController> SMUIAlertController::makeAlertWithStyles(
    std::optional<std::string> title, std::optional<std::string> message, ui::AlertControllerStyle style,
    const std::vector<std::pair<std::string, ui::AlertActionStyle>>& buttons, TapHandler handler) {
    // A missing title or message becomes an empty string.
    auto alert = std::make_shared<SMUIAlertController>(title.value_or(""), message.value_or(""), style);
    // One heap copy of the handler is shared by the closures of all the actions, so none of them
    // copies it.
    auto shared = std::make_shared<TapHandler>(std::move(handler));
    for (size_t i = 0; i < buttons.size(); ++i) {
        // i is captured by value, so each action reports its own position in buttons, counting
        // from 0.
        alert->addAction(ui::AlertAction::make(buttons[i].first, buttons[i].second, [shared, i](ui::AlertAction& a) {
            if (*shared) (*shared)(a, i);
        }));
    }
    return alert;
}

void SMUIAlertController::viewDidLayoutSubviews() {
    ui::AlertController::viewDidLayoutSubviews();
    const sk::Size screen = svc::Device::current().screenSize;
    ui::ViewPtr card = view();
    // Runs after the base layout, so this placement replaces it. An action sheet 300 high on an
    // 844-high screen is centred at 844 - 150 - 8 = 686.
    if (preferredStyle() == ui::AlertControllerStyle::Alert) card->setCenter({screen.width / 2, screen.height / 2});
    else card->setCenter({screen.width / 2, screen.height - card->frame().height() / 2 - 8});
}
