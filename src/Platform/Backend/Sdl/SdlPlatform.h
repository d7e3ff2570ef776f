#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "Platform/Backend/Sdl/WindowDrawer.h"
#include "Platform/Core/Platform.h"

namespace backend::sdl {

class SdlWindowRenderer;

// The window backend: a resizable window showing the view letterboxed; the left mouse
// button is the one touch; keys, game controllers (plugged in at any time; their buttons come
// as the keys they stand for) and window focus/minimise go to the platform's callbacks. The
// overlay sees every event too. The window's size, place and fullscreen state are kept in the
// store when it closes (or its X11 display goes: then onDisplayLost follows) and taken up again
// when it opens. A request the X server refuses (another program destroyed the window) closes
// it as the window's close button does.
class SdlPlatform : public sk::Platform {
public:
    static std::unique_ptr<SdlPlatform> open(const sk::DevicePreset& device, const std::string& title);
    ~SdlPlatform() override;

    bool pumpEvents() override;
    // Draws the view; after the first frame shown, sets the window's icon and starts the game
    // controllers (nothing the first frame needs waits for them).
    void renderFrame() override;
    bool presentPaced() const override;
    bool isVisible() const override;
    void toggleFullscreen() override;
    // What pumpEvents does with one event.
    void handleEvent(const SDL_Event& event);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // What draws the view into the window; the driver's window soak draws its own view with it.
    const std::shared_ptr<SdlWindowRenderer>& windowRenderer() const { return windowRenderer_; }
    // Window coordinates (SDL's mouse units) to view points.
    sk::Point viewPointForWindow(int x, int y) const;

private:
    explicit SdlPlatform(sk::DevicePreset device);
    // Makes renderer_ for the drawer the display calls for (or kWindowDrawerVariable forces).
    WindowDrawer createRenderer();
    void placeWindow(sk::Size preferred);
    void rememberWindowedFrame();
    void saveWindowPlacement();
    // The display's connection broke: the window's place, then onDisplayLost.
    void displayLost();
    void setWindowIcon();
    void startAfterFirstFrame();
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void controllerButton(const SDL_ControllerButtonEvent& event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<SdlWindowRenderer> windowRenderer_;
    bool mouseDown_ = false;
    bool closed_ = false;
    bool controllers_ = false;  // the game-controller subsystem started
    bool startedAfterFirstFrame_ = false;
    bool watchingX11_ = false;  // a broken X11 connection calls displayLost; a refusal closes
    std::map<SDL_JoystickID, SDL_GameController*> openControllers_;
    // The last place (the frame's) and size (the client area's) while neither fullscreen nor
    // minimised: where the window reopens.
    SDL_Rect windowedFrame_{};
};

} // namespace backend::sdl
