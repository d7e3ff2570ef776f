/*
 * Installs a window's root controller behind any presented controllers and tracks the key window
 * in a process-wide weak slot, so being key never keeps a window alive. Until makeKeyAndVisible
 * sets visible_, setRootViewController only stores the controller; after that, it swaps the views
 * and runs appearance callbacks at once.
 */
#include "Platform/UIKit/Window.h"

namespace ui {

namespace {
std::weak_ptr<Window>& keySlot() {
    static std::weak_ptr<Window> key;
    return key;
}
} // namespace

Window::Window(sk::Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(ViewControllerPtr controller) {
    // Setting the same controller again is a no-op, so its view doesn't disappear and reappear.
    if (controller == root_) return;
    ViewControllerPtr old = std::move(root_);
    root_ = std::move(controller);
    if (!visible_) return;
    if (old) {
        old->beginAppearance(false, false);
        if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
        old->endAppearance(false);
    }
    installRoot(false);
}

void Window::installRoot(bool animated) {
    if (!root_) return;
    ViewPtr rootView = root_->view();
    root_->beginAppearance(true, animated);
    // Index 0 keeps presented containers, which are added later on top, in front.
    insertSubview(rootView, 0);  // behind presented controllers
    root_->layoutIn(bounds());
    root_->endAppearance(animated);
}

void Window::makeKeyAndVisible() {
    hidden = false;
    // The window must be owned by a shared_ptr, as create makes it.
    keySlot() = std::static_pointer_cast<Window>(shared_from_this());
    // A second call only makes the window key again; the root is not installed twice.
    if (visible_) return;
    visible_ = true;
    installRoot(false);
}

bool Window::isKeyWindow() const { return keySlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keySlot().lock(); }

void Window::resignKeyWindow() { keySlot().reset(); }

ViewControllerPtr topMostViewController() {
    auto window = Window::keyWindow();
    if (!window) return nullptr;
    ViewControllerPtr top = window->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

} // namespace ui
