#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/View.h"

namespace ui {

// A view the user acts on (button, text field, picker). It takes touches inside table cells,
// and keyboard focus among the views of a screen. `identifier` names it for tools and tests
// (the outlet or action it stands for).
class Control : public View {
public:
    using View::View;

    std::string identifier;
    bool enabled = true;
    // Set by the screen that shows keyboard focus on it.
    bool focused = false;

    // Whether keyboard focus may rest on it.
    virtual bool canTakeFocus() const { return enabled && !hidden; }
    // Enter or the controller's A button on the focused control.
    virtual void activate() {}
    // Left and right arrows on the focused control (-1, +1); false when it does not use them.
    virtual bool adjust(int) { return false; }
    // Asks the focus scope around it (the controller of an ancestor view) to focus it.
    void requestFocus();
};

// What keeps keyboard focus for the controls of its views (a navigation stack).
class FocusScope {
public:
    virtual ~FocusScope() = default;
    virtual void focusControl(const std::shared_ptr<Control>& control) = 0;
};

enum class ButtonStyle { Filled, Destructive, Plain };

// A push button: a tap that ends inside it (or activate()) calls `action`.
class Button : public Control {
public:
    using Control::Control;
    static std::shared_ptr<Button> create(std::string identifier, std::string title, ButtonStyle style,
                                          std::function<void()> action);

    std::string title;
    ButtonStyle style = ButtonStyle::Filled;
    std::function<void()> action;
    bool highlighted = false;  // a touch is down inside it

    // Runs the action when enabled, as a tap does.
    void sendAction();
    void activate() override { sendAction(); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    std::string className() const override { return "UIButton"; }
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace ui
