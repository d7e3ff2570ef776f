/*
 * Keeps one overlay view and its shown state in a function-local static that all the static
 * StatusOverlay calls share. Showing creates the view once, moves it in front on the key window
 * and logs a status event. A generation counter, bumped by every show and dismiss, lets an error's
 * timed dismissal end only the message it was scheduled for.
 */
#include "Platform/UIKit/StatusOverlay.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/Window.h"

namespace ui {

namespace {

struct Shared {
    std::shared_ptr<StatusOverlayView> view;
    std::optional<StatusOverlay::State> shown;
    uint64_t generation = 0;  // a timed dismissal only ends what it was made for
};

Shared& overlayState() {
    static Shared s;
    return s;
}

void show(const std::string& text, StatusStyle style) {
    Shared& s = overlayState();
    ++s.generation;
    s.shown = StatusOverlay::State{text, style};
    if (!s.view) s.view = std::make_shared<StatusOverlayView>();
    s.view->text = text;
    s.view->style = style;
    if (auto window = Window::keyWindow()) {
        s.view->setFrame(window->bounds());
        // If the view is already on the key window it is only brought to the front; otherwise it
        // is detached from any earlier window first.
        if (s.view->superview() == window.get()) window->bringSubviewToFront(s.view);
        else {
            s.view->removeFromSuperview();
            window->addSubview(s.view);
        }
    }
    fnd::EventLog::emit("status", {{"text", text}, {"style", style == StatusStyle::Error ? "error" : "status"}});
}

} // namespace

StatusOverlayView::StatusOverlayView() { userInteractionEnabled = false; }

void StatusOverlay::showStatus(const std::string& text) { show(text, StatusStyle::Status); }

void StatusOverlay::showError(const std::string& text) {
    show(text, StatusStyle::Error);
    uint64_t generation = overlayState().generation;
    // If showError runs at generation 1 and showStatus follows at generation 2, the timer finds 2
    // and leaves the status up.
    fnd::DispatchQueue::main().asyncAfter(kErrorSeconds, [generation] {
        if (overlayState().generation == generation) dismiss();
    });
}

void StatusOverlay::dismiss() {
    Shared& s = overlayState();
    // Bumped even when nothing is shown, which voids any pending error timer.
    ++s.generation;
    if (!s.shown) return;
    s.shown.reset();
    if (s.view) s.view->removeFromSuperview();
    fnd::EventLog::emit("status", {{"text", ""}, {"style", "dismissed"}});
}

std::optional<StatusOverlay::State> StatusOverlay::current() { return overlayState().shown; }

std::shared_ptr<StatusOverlayView> StatusOverlay::view() { return overlayState().view; }

} // namespace ui
