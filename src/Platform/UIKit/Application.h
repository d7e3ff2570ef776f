#pragma once
#include <memory>

#include "Platform/Core/Platform.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/Window.h"

namespace ui {

class AlertController;
class Application;
class SpriteView;

// Notifications posted on the default centre (object: the application).
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

// The application's delegate: told about launch and each change of the life cycle.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&) { return true; }
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
};

enum class ApplicationState { Active, Inactive, Background };

// The running application over the 2D view: its window (the 2D view at the back, presented
// controllers and overlays on top), the life cycle, and the routing of touches between the
// application's views and the scene. One at a time; it becomes the shared application.
//
// Life cycle: launch -> didFinishLaunching, the window made key and visible (when the delegate
// has not done it and a root controller is set), then active. Window focus lost -> inactive;
// minimised or hidden -> inactive, then background; restored, shown or focused from the
// background -> foreground, then active. Each step calls the delegate, then posts its
// notification; repeating a state does nothing. Focus back without having been in the
// background makes the application active again quietly: "did become active" (a new session)
// is for a window that comes back from hidden or minimised. Will-enter-foreground never
// happens at launch. The 2D view is paused while in the background: game time stops unseen.
// A store that cannot be written shows saveFailedText as a short error notice.
class Application {
public:
    // The window backend's view; window focus and minimise drive the life cycle, keys go to the
    // views on screen first (sk::Backend::overlay); the device takes the preset's screen.
    explicit Application(sk::Platform& platform);
    // A bare view (headless); the device takes the view's size as its screen.
    explicit Application(sk::View& view);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    static constexpr const char* saveFailedText = "Progress cannot be saved";

    std::shared_ptr<ApplicationDelegate> delegate;

    // The main window, covering the screen; key once made key and visible.
    std::shared_ptr<Window> window() const { return window_; }
    std::shared_ptr<Window> keyWindow() const { return Window::keyWindow(); }
    // The 2D view as an application view; a root controller takes it as its view.
    std::shared_ptr<SpriteView> spriteView() const { return spriteView_; }
    sk::View& skView() const { return *view_; }
    // The window back-end's platform; null for a bare view.
    sk::Platform* platform() const { return platform_; }

    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }

    void launch();
    void becomeActive();     // from the background through will-enter-foreground
    void resignActive();
    void enterBackground();  // resigns first when active
    void enterForeground();  // background -> inactive
    void terminate();
    void handleWindowEvent(sk::WindowEvent event);
    // Window focus back: from the background as becomeActive; from inactive, active again
    // without telling anyone.
    void regainFocus();

    // The alert on top of the presented controllers, if the top-most controller is one.
    std::shared_ptr<AlertController> topAlert() const;

    // Where a touch of the 2D view goes (view points): true when one of the application's own
    // views (not the 2D view itself) takes it. The decision of the touch-down holds until the
    // touch ends.
    bool routeTouch(sk::View::TouchPhase phase, sk::Point viewPoint);
    // Whether a view other than the game's (an alert, a sheet, a presented screen) lies under
    // a point of the view and so takes a wheel turn there.
    bool wheelTakenByView(sk::Point viewPoint) const;

private:
    void setUp();
    void post(const char* name);
    sk::Platform* platform_ = nullptr;
    sk::View* view_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<SpriteView> spriteView_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    // The touch in progress on an application view.
    std::weak_ptr<View> touchView_;
    bool touchOnView_ = false;
    Touch touch_;
    fnd::NotificationCenter::Token saveFailed_;
};

} // namespace ui
