/*
 * Implements the application object. It registers itself as the shared instance, builds the main
 * window and the sprite view over the 2D view, and installs itself as the view's touch filter.
 * With a window backend, it also becomes the platform's window-event, key and wheel handler.
 * Life-cycle methods move state_ between Inactive, Active and Background; each is guarded to run
 * only after launch and before termination, calling the delegate and then posting the
 * notification. Touch routing hit-tests the key window on touch-down and sends the rest of that
 * touch to the same view.
 */
#include "Platform/UIKit/Application.h"

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Device.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Overlay.h"
#include "Platform/UIKit/SpriteView.h"
#include "Platform/UIKit/StatusOverlay.h"

namespace ui {

namespace {
// A function-local static, so the slot exists before any Application does. The last instance set
// up wins, and only that instance clears it.
Application*& sharedSlot() {
    static Application* app = nullptr;
    return app;
}
// The single id given to the pointer's touch, since only one touch is tracked.
constexpr int kPointerTouchId = 1;
} // namespace

Application::Application(sk::Platform& platform) : platform_(&platform), view_(&platform.view()) {
    svc::Device::current().applyPreset(platform.device());
    platform.onWindowEvent = [this](sk::WindowEvent e) { handleWindowEvent(e); };
    // Key events go to the backend overlay's handleKey, and its result is the filter's answer.
    platform.keyFilter = [](const sk::KeyEvent& e) { return sk::Backend::current().overlay().handleKey(e); };
    platform.wheelFilter = [this](sk::Point p) { return wheelTakenByView(p); };
    setUp();
}

Application::Application(sk::View& view) : view_(&view) {
    svc::Device::current().screenSize = view.size();
    setUp();
}

void Application::setUp() {
    sharedSlot() = this;
    sk::Rect screen(0, 0, view_->size().width, view_->size().height);
    window_ = Window::create(screen);
    spriteView_ = std::make_shared<SpriteView>(*view_, screen);
    // Every touch delivered by the 2D view comes here first; a true result keeps it from the
    // scene.
    view_->touchFilter = [this](sk::View::TouchPhase phase, sk::Point p) { return routeTouch(phase, p); };
    saveFailed_ = fnd::NotificationCenter::defaultCenter().addObserver(
        fnd::UserDefaults::saveFailedNotification, nullptr, [](const fnd::Notification&) { StatusOverlay::showError(saveFailedText); });
}

Application::~Application() {
    // Removes the callbacks that capture this, so the view and platform never call into a
    // destroyed object.
    view_->touchFilter = nullptr;
    if (platform_) {
        platform_->onWindowEvent = nullptr;
        platform_->keyFilter = nullptr;
        platform_->wheelFilter = nullptr;
    }
    if (Window::keyWindow() == window_) Window::resignKeyWindow();
    if (sharedSlot() == this) sharedSlot() = nullptr;
}

Application* Application::shared() { return sharedSlot(); }

void Application::post(const char* name) { fnd::NotificationCenter::defaultCenter().post(name, this); }

void Application::launch() {
    if (launched_) return;
    launched_ = true;
    // Launch starts as Inactive, so the becomeActive at the end goes to Active without
    // will-enter-foreground.
    state_ = ApplicationState::Inactive;
    if (delegate) delegate->didFinishLaunching(*this);
    post(kApplicationDidFinishLaunchingNotification);
    // The window is made key only if the delegate left no key window and a root controller exists.
    if (!Window::keyWindow() && window_->rootViewController()) window_->makeKeyAndVisible();
    becomeActive();
}

void Application::becomeActive() {
    if (!launched_ || terminated_) return;
    // From the background, this first runs enterForeground, which unpauses the view and leaves the
    // state Inactive so the activation below proceeds.
    if (state_ == ApplicationState::Background) enterForeground();
    // When already active, nothing is posted again.
    if (state_ != ApplicationState::Inactive) return;
    state_ = ApplicationState::Active;
    if (delegate) delegate->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::resignActive() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (delegate) delegate->applicationWillResignActive(*this);
    post(kApplicationWillResignActiveNotification);
}

void Application::enterBackground() {
    if (!launched_ || terminated_) return;
    // An active application resigns first, so will-resign-active precedes did-enter-background. A
    // second call stops at the Background check.
    resignActive();
    if (state_ == ApplicationState::Background) return;
    state_ = ApplicationState::Background;
    // Freezes game time while in the background; enterForeground clears it.
    view_->isPaused = true;
    if (delegate) delegate->applicationDidEnterBackground(*this);
    post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    view_->isPaused = false;
    if (delegate) delegate->applicationWillEnterForeground(*this);
    post(kApplicationWillEnterForegroundNotification);
}

void Application::terminate() {
    if (!launched_ || terminated_) return;
    if (delegate) delegate->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
    // Set after notifying, so observers still see a live application. Every later life-cycle call
    // then returns early.
    terminated_ = true;
}

void Application::handleWindowEvent(sk::WindowEvent event) {
    switch (event) {
        case sk::WindowEvent::FocusLost: resignActive(); break;
        case sk::WindowEvent::FocusGained: regainFocus(); break;
        case sk::WindowEvent::Minimized: enterBackground(); break;
        case sk::WindowEvent::Restored:
            // A restore matters only from the background; restoring an inactive window changes
            // nothing.
            if (state_ == ApplicationState::Background) becomeActive();
            break;
    }
}

void Application::regainFocus() {
    if (!launched_ || terminated_) return;
    if (state_ == ApplicationState::Background) becomeActive();  // back from hidden or minimised
    else if (state_ == ApplicationState::Inactive) state_ = ApplicationState::Active;  // no new session
}

std::shared_ptr<AlertController> Application::topAlert() const {
    // Null when there is no top-most controller or it is not an alert.
    return std::dynamic_pointer_cast<AlertController>(topMostViewController());
}

bool Application::wheelTakenByView(sk::Point p) const {
    auto window = Window::keyWindow();
    // Only the main window, while key and shown, can take the wheel.
    if (!window || window != window_ || window->hidden) return false;
    ViewPtr hit = window->hitTest(window->convertPointFromSuperview(p));
    // The sprite view and anything inside it belong to the game, so those hits leave the wheel to
    // the scene.
    return hit && hit != spriteView_ && !hit->isDescendantOf(*spriteView_);
}

bool Application::routeTouch(sk::View::TouchPhase phase, sk::Point p) {
    using Phase = sk::View::TouchPhase;
    const double now = view_->currentTime();
    const sk::Point scenePoint = view_->convertPointToScene(p);
    if (phase == Phase::Began) {
        // A Began while a view touch is still open means its end was lost. The earlier view gets
        // Cancelled with the last known touch before the new decision is made.
        if (touchOnView_) {  // a touch-down without an end: the earlier touch is cancelled
            touchOnView_ = false;
            if (auto earlier = touchView_.lock()) earlier->deliverTouch(View::TouchPhase::Cancelled, {touch_});
        }
        touchView_.reset();
        auto window = Window::keyWindow();
        // Without the visible key main window, or when the hit is the sprite view, the touch goes
        // to the scene and stays there until the next Began.
        if (!window || window != window_ || window->hidden) return false;
        ViewPtr hit = window->hitTest(window->convertPointFromSuperview(p));
        if (!hit || hit == spriteView_) return false;
        touchOnView_ = true;
        touchView_ = hit;
        // View and scene locations both start at the current point, with previous equal to
        // current.
        touch_ = Touch{p, p, now, sk::Touch{kPointerTouchId, scenePoint, scenePoint, now}};
        hit->deliverTouch(View::TouchPhase::Began, {touch_});
        return true;
    }
    // Touches whose touch-down went to the scene are not taken here.
    if (!touchOnView_) return false;
    touch_.previousLocation = touch_.location;
    touch_.sceneTouch.previousSceneLocation = touch_.sceneTouch.sceneLocation;
    // A cancel keeps the last location, so previous and current become equal.
    if (phase != Phase::Cancelled) {
        touch_.location = p;
        touch_.sceneTouch.sceneLocation = scenePoint;
    }
    touch_.timestamp = touch_.sceneTouch.timestamp = now;
    // Moved keeps the touch open, while Ended or Cancelled closes it, so later phases return false
    // until a new Began.
    if (phase != Phase::Moved) touchOnView_ = false;
    // The phase is passed on by its numeric value as View::TouchPhase. If the target view is gone,
    // the touch is still reported as taken.
    if (auto target = touchView_.lock()) target->deliverTouch(View::TouchPhase(int(phase)), {touch_});
    return true;
}

} // namespace ui
