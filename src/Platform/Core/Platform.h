#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Geometry.h"

namespace sk {

class View;

// A device's logical screen in points.
struct DevicePreset {
    std::string name;
    Size screen;

    // "phone" 450x800 (the default), "tall" 414x896, "tablet" 768x1024; nullopt otherwise.
    static std::optional<DevicePreset> named(const std::string& name);
    static DevicePreset phone() { return {"phone", {450, 800}}; }
};

// The keys the platform tells apart; Escape is also the back key, Enter the keypad's. Pause is
// a controller's Start button.
enum class Key { Space, Enter, Escape, Tab, Left, Right, Up, Down, PageUp, PageDown, Pause, Other };

struct KeyEvent {
    Key key = Key::Other;
    std::string name;  // the key's name ("Space", "Return", "Escape", "A", ...)
    bool down = true;
    bool repeat = false;
    bool shift = false;  // a shift key is held
    bool alt = false;    // an Alt key is held
    bool ctrl = false;   // a Control key is held
};

enum class WindowEvent { FocusGained, FocusLost, Minimized, Restored };

// The running back-end: the window (SDL) or none (Null), with the view, its input and the
// frame loop; made by sk::Backend::createPlatform. Keys go to the input map
// (Platform/Desktop/InputMap.h) once the application's views have declined them.
class Platform {
public:
    virtual ~Platform();

    View& view() { return *view_; }
    const View& view() const { return *view_; }
    const DevicePreset& device() const { return device_; }

    std::function<void(const KeyEvent&)> onKey;
    // Sees each key first (the application's views on screen); true keeps it from the game.
    std::function<bool(const KeyEvent&)> keyFilter;
    std::function<void(WindowEvent)> onWindowEvent;
    // Called when the connection to the display breaks: the process ends as soon as this
    // returns, in the middle of the frame, so it is the program's last chance to save.
    std::function<void()> onDisplayLost;
    // Sees each wheel turn first, with the pointer's view point; true keeps it from the game.
    std::function<bool(Point viewPoint)> wheelFilter;

    // Handles pending window events; false once the window has been closed or quit() called.
    virtual bool pumpEvents() = 0;
    // Draws the view's current frame (the Null backend keeps the draw list).
    virtual void renderFrame() = 0;
    // Events, the view advanced by real time in fixed steps, one frame drawn, until the window
    // closes: paced by the display's vsync when presentPaced() says so, else to 60 frames a
    // second; while the window is hidden or minimised, nothing is drawn and the loop sleeps.
    void run();
    // Whether presenting a frame waits for the display's refresh.
    virtual bool presentPaced() const { return false; }
    // Whether the window can be seen (not minimised, not hidden).
    virtual bool isVisible() const { return true; }
    // Desktop fullscreen on or off (the letterbox holds); no-op without a window.
    virtual void toggleFullscreen() {}
    void quit() { quitRequested_ = true; }
    // quit() for every platform's loop; safe in a signal handler.
    static void quitFromSignal();

    // Delivers a key as the window does: F11 and Alt+Enter toggle fullscreen and go no further;
    // other keys go to the key filter, then the input map, then onKey.
    void dispatchKey(const KeyEvent& event);
    void dispatchWindowEvent(WindowEvent event);
    // A wheel turn at a view point (dy > 0 away from the player, dx > 0 to the right): to the
    // wheel filter, then the input map.
    void dispatchWheel(Point viewPoint, double dx, double dy);

protected:
    explicit Platform(DevicePreset device);
    bool quitRequested_ = false;

private:
    DevicePreset device_;
    std::unique_ptr<View> view_;
};

} // namespace sk
