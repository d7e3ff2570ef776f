#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SpriteKit/Texture.h"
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
enum class ControlEvent { TouchDown, TouchUpInside };
enum class ControlState { Normal, Highlighted };

// A push button: a touch that starts on it sends touch-down, one that ends inside it (or
// activate()) touch-up-inside, which calls `action` and then the touch-up-inside targets. It
// may show an image per state (the normal one when a state has none) under its title.
class Button : public Control {
public:
    using Action = std::function<void(Button& sender)>;

    using Control::Control;
    static std::shared_ptr<Button> create(std::string identifier, std::string title, ButtonStyle style,
                                          std::function<void()> action);
    static std::shared_ptr<Button> create(sk::Rect frame = {}) { return std::make_shared<Button>(frame); }

    std::string title;
    ButtonStyle style = ButtonStyle::Filled;
    std::function<void()> action;
    bool highlighted = false;  // a touch is down inside it
    // The title's look where the button draws it over its image.
    sk::Color titleColor = sk::Color::white();
    std::string fontName = "Aachen-Regular";
    double fontSize = 20;

    void setImage(sk::TexturePtr image, ControlState state);
    // The state's image, else the normal one (may be null).
    sk::TexturePtr imageForState(ControlState state) const;
    sk::TexturePtr currentImage() const { return imageForState(highlighted ? ControlState::Highlighted : ControlState::Normal); }

    void addTarget(Action target, ControlEvent event);
    bool hasTargets(ControlEvent event) const;
    // Runs what the event calls when enabled (an action may remove the button).
    void sendActions(ControlEvent event);
    void sendAction() { sendActions(ControlEvent::TouchUpInside); }
    void activate() override { sendAction(); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    std::string className() const override { return "UIButton"; }

private:
    bool inside(const Touches& touches) const;
    std::map<ControlState, sk::TexturePtr> images_;
    std::vector<std::pair<ControlEvent, Action>> targets_;
    bool tracking_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace ui
