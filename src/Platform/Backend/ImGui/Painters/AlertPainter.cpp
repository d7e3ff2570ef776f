// Alerts and action sheets: the card with its title, message and one button per action. Tab and
// the arrows move a visible focus between the enabled buttons (at first on the default action),
// Enter and Space tap the focused one and Escape the cancel action; while an alert is on
// screen, no key press reaches the game.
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
    const size_t focused = alert.focusedActionIndex();
    for (size_t i = 0; i < actions.size() && i < layout.buttons.size(); ++i) {
        const ui::AlertAction& action = *actions[i];
        if (canvas.button(action.title, onCard(layout.buttons[i]), buttonStyle(action.style),
                          {.enabled = action.enabled, .focused = i == focused, .id = &action,
                           .titleSize = AlertController::kButtonSize}))
            canvas.onMainQueue(alert, [i](AlertController& a) { a.tapAction(i); });
    }
}

bool key(AlertController& alert, const sk::KeyEvent& key) {
    if (!key.down) return false;
    switch (key.key) {
        case sk::Key::Tab: alert.moveFocus(key.shift ? -1 : 1); return true;
        case sk::Key::Right:
        case sk::Key::Down: alert.moveFocus(1); return true;
        case sk::Key::Left:
        case sk::Key::Up: alert.moveFocus(-1); return true;
        default: break;
    }
    if (key.repeat) return true;
    size_t index = std::string::npos;
    if (key.key == sk::Key::Enter || key.key == sk::Key::Space) index = alert.focusedActionIndex();
    if (key.key == sk::Key::Escape) index = alert.cancelActionIndex();
    if (index != std::string::npos) onMainQueue(alert, [index](AlertController& a) { a.tapAction(index); });
    return true;
}

const Registration registration(controllerPainter<AlertController>(paint, key));

} // namespace
} // namespace backend::imgui
