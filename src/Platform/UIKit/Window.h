#pragma once
#include <memory>

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace ui {

// The application's window: the root controller's view at the back, presented controllers on
// top. One window is the key window once made key and visible.
class Window : public View {
public:
    explicit Window(sk::Rect frame);
    ~Window() override;
    static std::shared_ptr<Window> create(sk::Rect frame) { return std::make_shared<Window>(frame); }

    ViewControllerPtr rootViewController() const { return root_; }
    // Replaces the root controller; in a visible window the old one disappears and the new one
    // appears at once.
    void setRootViewController(ViewControllerPtr controller);
    // Shows the window with its root controller's view and makes it the key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The key window, if any.
    static std::shared_ptr<Window> keyWindow();
    // Makes no window the key window (tests, shut-down).
    static void resignKeyWindow();

    std::string className() const override { return "UIWindow"; }

private:
    void installRoot(bool animated);
    ViewControllerPtr root_;
    bool visible_ = false;
};

// The top-most controller: from the root controller of the key window along the presented
// controllers to the last; null without a key window or root controller.
ViewControllerPtr topMostViewController();

} // namespace ui
