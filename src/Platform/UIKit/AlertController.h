#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/ViewController.h"

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { ActionSheet, Alert };

class AlertAction {
public:
    using Handler = std::function<void(AlertAction& action)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler);
    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    std::string title;
    AlertActionStyle style;
    bool enabled = true;
    Handler handler;
};

using AlertActionPtr = std::shared_ptr<AlertAction>;

// Where an action sheet shown as a popover points; kept for callers that set it.
struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    sk::Rect sourceRect;
};

// A modal alert or action sheet: a title, a message and buttons, one per action, drawn over the
// dimmed game by the interface overlay. Its view is the card: centred for an alert, at the
// bottom for a sheet. Tapping a button dismisses the controller, then runs the action's handler.
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                                 AlertControllerStyle style);

    std::string message;
    AlertControllerStyle preferredStyle() const { return style_; }
    void addAction(AlertActionPtr action);
    const std::vector<AlertActionPtr>& actions() const { return actions_; }
    AlertActionPtr preferredAction;  // the button Enter taps first; null: the first default action
    PopoverPresentation popoverPresentationController;

    // Taps the button of the action at index: dismisses the controller and then calls the
    // handler. False (nothing done) when there is no such enabled action.
    bool tapAction(size_t index);
    // The action Enter taps, and the one Escape taps; npos when there is none.
    size_t defaultActionIndex() const;
    size_t cancelActionIndex() const;
    // The button the keyboard is on: moved with moveFocus, else the default action's; npos when
    // no action is enabled. Enter taps it.
    size_t focusedActionIndex() const;
    // Moves the keyboard's focus by step enabled actions, round the ends.
    void moveFocus(int step);

    // The card's parts in the view's own coordinates (points).
    struct Layout {
        sk::Size size;
        sk::Rect titleRect, messageRect;
        std::vector<sk::Rect> buttons;  // by action index
        double wrapWidth = 0;
    };
    const Layout& cardLayout() const { return layout_; }

    // Fonts and sizes of the card.
    static constexpr const char* kTitleFont = "Aachen-Regular";
    static constexpr const char* kMessageFont = "HelveticaNeue";
    static constexpr const char* kButtonFont = "Aachen-Regular";
    static constexpr double kTitleSize = 25, kMessageSize = 18, kButtonSize = 21;

    std::string className() const override { return "UIAlertController"; }

protected:
    void placeView(sk::Rect space) override;
    sk::Color dimmingColor() const override { return sk::Color::black().withAlpha(0.45f); }

private:
    void computeLayout(sk::Size screen);
    AlertControllerStyle style_;
    std::vector<AlertActionPtr> actions_;
    Layout layout_;
    std::weak_ptr<AlertAction> focused_;  // moved to by the keyboard
};

using AlertControllerPtr = std::shared_ptr<AlertController>;

} // namespace ui
