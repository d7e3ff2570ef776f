#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/View.h"

namespace ui {

// FullScreen covers the presenter, which disappears (viewWillDisappear, viewDidDisappear) and
// appears again on dismissal; OverFullScreen lays the controller over it (alerts).
enum class ModalPresentationStyle { FullScreen, OverFullScreen };

// Owns a view, loaded on first use, and presents other controllers modally: a presented
// controller's view goes into a full-window container on top of the window, so it takes every
// touch. A controller presents one controller at a time; presented controllers form a chain.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded (loadView, then viewDidLoad) on first use.
    ViewPtr view();
    ViewPtr viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    // Gives the controller its view (no viewDidLoad).
    void setView(ViewPtr view);

    // Makes the view; the default is a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The system is short of memory; the base releases nothing.
    virtual void didReceiveMemoryWarning() {}
    // Places the view in a space (window points): viewWillLayoutSubviews, the controller's own
    // placement, viewDidLayoutSubviews.
    void layoutIn(sk::Rect space);

    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    std::string title;

    // Presents a controller over this one. Nothing happens (one console line says why) when
    // this controller's view is not in a window or it presents another controller already.
    // Transitions take no time: the completion runs before this returns.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the controller this one presents (and all above it), or, when it presents
    // none, this controller itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    virtual std::string className() const { return "UIViewController"; }

    // Appearance state, for the window and presentations.
    bool isVisible() const { return visible_; }
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool animated);

protected:
    // Sets the view's frame inside the space it is shown in; the default fills it.
    virtual void placeView(sk::Rect space);
    // Colour laid over the screen under a presented controller (clear: none).
    virtual sk::Color dimmingColor() const { return sk::Color::clear(); }

private:
    ViewPtr view_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ViewPtr container_;  // the presentation container of this controller while presented
    bool visible_ = false;
    bool appearing_ = false;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

} // namespace ui
