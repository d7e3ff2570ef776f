// Alerts and action sheets: the card with its title, message and one button per action. Enter
// taps the default action and Escape the cancel action; while an alert is on screen, no key
// press reaches the game.
#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/UIKit/AlertController.h"

namespace backend::imgui {
namespace {

using ui::AlertController;

ButtonStyle buttonStyle(ui::AlertActionStyle style) {
    switch (style) {
        case ui::AlertActionStyle::Cancel: return ButtonStyle::Cancel;
        case ui::AlertActionStyle::Destructive: return ButtonStyle::Destructive;
        default: return ButtonStyle::Default;
    }
}

void paint(AlertController& alert, Canvas& canvas) {
    const auto& layout = alert.cardLayout();
    const sk::Rect card = canvas.viewRect();
    auto onCard = [&](sk::Rect r) { return sk::Rect(r.origin + card.origin, r.size); };
    canvas.board(card);
    const TextStyle title{AlertController::kTitleFont, AlertController::kTitleSize, kTitleInk};
    const TextStyle message{AlertController::kMessageFont, AlertController::kMessageSize, kMessageInk};
    canvas.text(alert.title, onCard(layout.titleRect), title, layout.wrapWidth);
    canvas.text(alert.message, onCard(layout.messageRect), message, layout.wrapWidth);

    const auto& actions = alert.actions();
    for (size_t i = 0; i < actions.size() && i < layout.buttons.size(); ++i) {
        const ui::AlertAction& action = *actions[i];
        if (canvas.button(action.title, onCard(layout.buttons[i]), buttonStyle(action.style),
                          {.enabled = action.enabled, .id = &action, .titleSize = AlertController::kButtonSize}))
            canvas.onMainQueue(alert, [i](AlertController& a) { a.tapAction(i); });
    }
}

bool key(AlertController& alert, const sk::KeyEvent& key) {
    if (!key.down || key.repeat) return false;
    size_t index = std::string::npos;
    if (key.key == sk::Key::Enter) index = alert.defaultActionIndex();
    if (key.key == sk::Key::Escape) index = alert.cancelActionIndex();
    if (index != std::string::npos) onMainQueue(alert, [index](AlertController& a) { a.tapAction(index); });
    return true;
}

const Registration registration(controllerPainter<AlertController>(paint, key));

} // namespace
} // namespace backend::imgui
