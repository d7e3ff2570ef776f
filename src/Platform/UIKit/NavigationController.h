#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/ViewController.h"

namespace ui {

enum class BarButtonSystemItem { None, Add, Trash, Done };

// A button of the navigation bar: a title or a system item, and its action.
class BarButtonItem {
public:
    static std::shared_ptr<BarButtonItem> make(std::string identifier, BarButtonSystemItem item, std::string title,
                                               std::function<void()> action);
    std::string identifier;
    BarButtonSystemItem systemItem = BarButtonSystemItem::None;
    std::string title;
    bool enabled = true;
    std::function<void()> action;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

// What a controller shows in the navigation bar while it is on top.
struct NavigationItem {
    std::string title;  // empty: the controller's title
    BarButtonItemPtr leftBarButtonItem;  // shown where the back button would be
    std::vector<BarButtonItemPtr> rightBarButtonItems;
};

// A controller that has a navigation item.
class NavigationItemOwner {
public:
    virtual ~NavigationItemOwner() = default;
    NavigationItem navigationItem;
};

// The bar's buttons are controls so that touches and focus reach them.
class BarButton : public Button {
public:
    using Button::Button;
    BarButtonItemPtr item;  // null for the back button
    bool isBackButton = false;
    std::string className() const override { return "_UIButtonBarButton"; }
};

// The bar at the top of a navigation stack: the top controller's title, a back button (or
// the top controller's left item) and its right items.
class NavigationBar : public View {
public:
    using View::View;
    std::string title;
    std::vector<std::shared_ptr<BarButton>> buttons() const;
    void layoutSubviews() override;
    std::string className() const override { return "UINavigationBar"; }

    static constexpr double kHeight = 56;  // points
};

// A stack of controllers: the top one's view fills the space under the bar. Pushing and
// popping take no time; appearance calls go to the controllers that come and go, and to the
// top one when the stack itself appears or disappears. Keeps keyboard focus for the controls
// of the bar and the top screen (Tab and the arrows move it, Enter activates it, Escape goes
// back).
class NavigationController : public ViewController, public FocusScope {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped controller; none at the root.
    std::shared_ptr<ViewController> popViewController(bool animated);
    void popToRootViewController(bool animated);

    std::shared_ptr<NavigationBar> navigationBar() const { return bar_; }
    // Makes the bar show the top controller's navigation item again.
    void updateNavigationBar();

    // Back: pops when a controller is above the root, else runs the root's left item (the
    // editor's Done). False when there was nothing to do.
    bool goBack();

    // Keyboard focus. The controls in order: the bar's buttons, then the top screen's controls
    // and selectable table rows, top to bottom.
    std::vector<std::shared_ptr<View>> focusableViews();
    // The focused view; none once a focused row's cell went back to its table's pool (a reload).
    std::shared_ptr<View> focusedView() const;
    void focusView(const std::shared_ptr<View>& view);
    void focusControl(const std::shared_ptr<Control>& control) override { focusView(control); }
    // Moves focus by `step` places (wrapping); from no focus, to the first (or last) place. A
    // list's row out of sight beside the focused row comes into sight to take it.
    void moveFocus(int step);
    // Enter: presses the focused button, selects the focused row, steps a picker; a focused
    // text field gives up focus.
    void activateFocus();
    // Left or right on the focused control; false when it does not use them.
    bool adjustFocus(int step);
    // Text typed, and backspace, for the focused text field; false without one.
    bool typeText(const std::string& text);
    bool deleteBackward();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    std::string className() const override { return "UINavigationController"; }

protected:
    void placeView(sk::Rect space) override;

private:
    void showTop();
    void layoutContent();
    void setFocusMarks(const std::shared_ptr<View>& focused);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> content_;
    std::weak_ptr<View> focus_;
};

using NavigationControllerPtr = std::shared_ptr<NavigationController>;

// The navigation stack that holds a controller (at the top or below it); null when none does.
std::shared_ptr<NavigationController> navigationControllerOf(const ViewController& controller);

} // namespace ui
