/*
 * Loads controllers' views lazily and runs modal presentation and its appearance callbacks. A
 * loaded view points back at its controller through its controller_ field; setView and the
 * destructor clear that pointer only while it still names this controller. Presented controllers
 * form a chain: presented_ owns the next controller up, presenting_ points back weakly, and
 * container_ holds the full-window view the presented view sits in. beginAppearance stores the
 * direction in appearing_ and endAppearance copies it into visible_, so each begin must be matched
 * by its end before the next begin.
 */
#include "Platform/UIKit/ViewController.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Device.h"
#include "Platform/UIKit/Window.h"

namespace ui {

namespace {

// The full-window view that holds a presented controller's view.
class PresentationContainer : public View {
public:
    using View::View;
    std::string className() const override { return "UITransitionView"; }
};

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Clears the back-pointer only when it still names this controller, so a view handed on to
    // another controller keeps its new owner.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
}

ViewPtr ViewController::view() {
    if (!view_) {
        loadView();
        // An overriding loadView that sets no view still gets a screen-sized plain view here, so
        // viewDidLoad and callers never see null.
        if (!view_) view_ = View::create(svc::Device::current().screenBounds());
        // Set again here because the fallback above is assigned directly, not through setView.
        view_->controller_ = this;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->controller_ = this;
}

// Goes through setView so the view's back-pointer is already set when view() continues.
void ViewController::loadView() { setView(View::create(svc::Device::current().screenBounds())); }

void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

void ViewController::beginAppearance(bool appearing, bool animated) {
    // Only the direction is recorded here; visible_ changes in endAppearance.
    appearing_ = appearing;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
}

void ViewController::endAppearance(bool animated) {
    visible_ = appearing_;
    if (appearing_) viewDidAppear(animated);
    else viewDidDisappear(animated);
}

void ViewController::placeView(sk::Rect space) { view()->setFrame(space); }

void ViewController::layoutIn(sk::Rect space) {
    viewWillLayoutSubviews();
    placeView(space);
    viewDidLayoutSubviews();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    // Null or self returns silently, with no console line.
    if (!controller || controller.get() == this) return;
    Window* window = view_ ? view_->window() : nullptr;
    if (!window) {
        fnd::consoleLog("Warning: Attempt to present " + controller->className() + " on " + className() +
                        " whose view is not in the window hierarchy!");
        return;
    }
    if (presented_) {
        fnd::consoleLog("Warning: Attempt to present " + controller->className() + " on " + className() +
                        " which is already presenting " + presented_->className());
        return;
    }
    // A controller whose weak back-pointer is still alive already sits in some chain and cannot be
    // presented again.
    if (controller->presenting_.lock()) {
        fnd::consoleLog("Warning: Attempt to present " + controller->className() + " which is already presented");
        return;
    }
    // shared_from_this needs this controller to be owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    auto self = shared_from_this();
    presented_ = controller;
    controller->presenting_ = self;

    // Only FullScreen makes the presenter disappear; with OverFullScreen its appearance callbacks
    // are skipped and it stays visible.
    const bool covers = controller->modalPresentationStyle == ModalPresentationStyle::FullScreen;
    auto container = std::make_shared<PresentationContainer>(window->bounds());
    container->backgroundColor = controller->dimmingColor();
    controller->container_ = container;

    // Loading first makes viewDidLoad run before viewWillAppear.
    ViewPtr presentedView = controller->view();  // loaded before it appears
    // Callbacks nest: presenter will-disappear, presented will-appear, insertion and layout,
    // presented did-appear, presenter did-disappear.
    if (covers) beginAppearance(false, animated);
    controller->beginAppearance(true, animated);
    container->addSubview(presentedView);
    // Added on top of the window's subviews, above the root view, which the window inserts at
    // index 0.
    window->addSubview(container);
    controller->layoutIn(container->bounds());
    controller->endAppearance(animated);
    if (covers) endAppearance(animated);
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto self = shared_from_this();
    // With A presenting B presenting C: A.dismiss and B.dismiss use themselves as presenter; C,
    // which presents nothing, uses B.
    std::shared_ptr<ViewController> presenter = presented_ ? self : presenting_.lock();
    // When there is nothing to dismiss, the completion still runs.
    if (!presenter || !presenter->presented_) {
        if (completion) completion();
        return;
    }
    // The chain above the presenter, top first.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Each controller is inserted at the front: for A presenting B presenting C, A.dismiss builds
    // [C, B], so back() is the one directly above the presenter.
    for (auto c = presenter->presented_; c; c = c->presented_) chain.insert(chain.begin(), c);
    // Whether the presenter reappears depends only on the controller directly above it.
    const bool uncovers = chain.back()->modalPresentationStyle == ModalPresentationStyle::FullScreen;

    for (auto& c : chain) c->beginAppearance(false, animated);
    if (uncovers) presenter->beginAppearance(true, animated);
    // The chain vector holds its own references, so the controllers outlive the unlinking below
    // and still receive endAppearance.
    for (auto& c : chain) {
        if (c->container_) c->container_->removeFromSuperview();
        if (c->view_) c->view_->removeFromSuperview();
        c->container_.reset();
        c->presenting_.reset();
        c->presented_.reset();
    }
    // This drops the presenter's owning reference to the bottom of the chain.
    presenter->presented_.reset();
    for (auto& c : chain) c->endAppearance(animated);
    if (uncovers) presenter->endAppearance(animated);
    if (completion) completion();
}

} // namespace ui
