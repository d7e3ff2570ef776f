#pragma once
#include <memory>

#include "Platform/Core/Platform.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/Device.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/SpriteView.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Support/Headless.h"

namespace zmtest {

// A headless application: a Null view of the screen size with the application over it, the
// device at its defaults with that screen. Touches are given in window points and run a frame.
class UiHarness {
public:
    explicit UiHarness(sk::Size screen = {450, 800}) : headless(screen) {
        svc::Device::reset();
        app = std::make_unique<ui::Application>(headless.view());
    }
    ~UiHarness() {
        app.reset();
        ui::Window::resignKeyWindow();
        svc::Device::reset();
    }

    // Launches with a root controller; a null root gets a plain controller showing the 2D view.
    ui::ViewControllerPtr launch(ui::ViewControllerPtr root = nullptr) {
        if (!root) {
            root = std::make_shared<ui::ViewController>();
            root->setView(app->spriteView());
        }
        app->window()->setRootViewController(root);
        app->launch();
        return root;
    }

    void down(sk::Point p) { touch(&sk::View::touchDown, p); }
    void move(sk::Point p) { touch(&sk::View::touchMove, p); }
    void up(sk::Point p) { touch(&sk::View::touchUp, p); }
    void step(int frames = 1) { headless.step(frames); }

    Headless headless;
    std::unique_ptr<ui::Application> app;

private:
    void touch(void (sk::View::*phase)(sk::Point), sk::Point p) {
        (headless.view().*phase)(p);
        headless.step();
    }
};

// An application over a platform (a window or a Null one), launched with a plain root
// controller showing the 2D view.
class PlatformHarness {
public:
    explicit PlatformHarness(std::unique_ptr<sk::Platform> made) : platform(std::move(made)) {
        if (!platform) return;
        app = std::make_unique<ui::Application>(*platform);
        root = std::make_shared<ui::ViewController>();
        root->setView(app->spriteView());
        app->window()->setRootViewController(root);
        app->launch();
    }
    // Drops the main queue's tasks and time with the platform: the next platform's view starts
    // at time 0, and a task left for the gone one would be due only after that time.
    ~PlatformHarness() {
        app.reset();
        ui::Window::resignKeyWindow();
        svc::Device::reset();
        fnd::DispatchQueue::main().reset();
    }

    std::unique_ptr<sk::Platform> platform;  // null when it could not start
    std::unique_ptr<ui::Application> app;
    ui::ViewControllerPtr root;
};

} // namespace zmtest
