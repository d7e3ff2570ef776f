/*
 * Runs the game in an SDL window. open starts SDL video, refuses video drivers that show nothing
 * unless one was chosen explicitly, and creates the window hidden. It restores the saved place,
 * shows the window, picks a GPU or CPU renderer and hands an SdlWindowRenderer to the view.
 * pumpEvents passes each event through handleEvent, which gives it to the overlay first and then
 * turns mouse, wheel, key, controller and window events into view touches, dispatched keys and
 * window events. The windowed frame is remembered on moves and resizes and saved on destruction or
 * a lost X11 display; the icon and controllers start only after the first frame that is not held.
 */
#include "Platform/Backend/Sdl/SdlPlatform.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Backend/Sdl/X11ConnectionWatch.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/Desktop/WindowPlacement.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/View.h"

namespace backend::sdl {

namespace {

// 256 KiB: allocations at least this large are served by mmap, so freeing them returns their pages
// to the system.
constexpr int kOwnPagesFrom = 256 << 10;  // bytes

// Only the keys the game reacts to get their own value; every other key is Other, and its name
// still travels in the event. Both Enter keys are Enter, and the application Back key acts as
// Escape.
sk::Key keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return sk::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return sk::Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return sk::Key::Escape;
        case SDLK_TAB: return sk::Key::Tab;
        case SDLK_LEFT: return sk::Key::Left;
        case SDLK_RIGHT: return sk::Key::Right;
        case SDLK_UP: return sk::Key::Up;
        case SDLK_DOWN: return sk::Key::Down;
        case SDLK_PAGEUP: return sk::Key::PageUp;
        case SDLK_PAGEDOWN: return sk::Key::PageDown;
        default: return sk::Key::Other;
    }
}

// The window's first size: the device screen, shrunk to fit the display when needed.
sk::Size initialWindowSize(sk::Size screen) {
    SDL_Rect usable{};
    // Keeps the device size when the usable bounds are unknown. Otherwise the scale is at most 1
    // and leaves 5% of the width and 10% of the height spare: a 1080x1920 screen on a 1920x1040
    // area gives min(1, 1.69, 0.4875) = 0.4875, so the window opens at 527x936.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return screen;
    double scale = std::min({1.0, usable.w * 0.95 / screen.width, usable.h * 0.9 / screen.height});
    return screen * scale;
}

// Face buttons, Back, Guide, Start and the D-pad map one to one; shoulders, sticks and anything
// else become Other.
input::ControllerButton buttonFor(Uint8 button) {
    using B = input::ControllerButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return B::A;
        case SDL_CONTROLLER_BUTTON_B: return B::B;
        case SDL_CONTROLLER_BUTTON_X: return B::X;
        case SDL_CONTROLLER_BUTTON_Y: return B::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return B::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return B::Guide;
        case SDL_CONTROLLER_BUTTON_START: return B::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::DPadRight;
        default: return B::Other;
    }
}

// Whether the rectangle's centre lies on one of the displays.
// The display under the frame's centre; -1 when none is.
int displayHolding(const SDL_Rect& frame) {
    // Only the centre is tested, so a frame half off a display still belongs to the display under
    // its middle; overlapping displays resolve to the lowest index.
    SDL_Point centre{frame.x + frame.w / 2, frame.y + frame.h / 2};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return i;
    }
    return -1;
}

} // namespace

SdlPlatform::SdlPlatform(sk::DevicePreset device) : Platform(std::move(device)) {}

std::unique_ptr<SdlPlatform> SdlPlatform::open(const sk::DevicePreset& device, const std::string& title) {
    // When video cannot start, a hint is logged and the caller gets null.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fnd::consoleLog(std::string("No display to show the game on (") + SDL_GetError() +
                        "): start it from a graphical session (DISPLAY or WAYLAND_DISPLAY).");
        return nullptr;
    }
    // Without a display SDL may fall back to drawing off screen: nobody would see the game.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A driver that shows nothing is refused only when SDL picked it by itself; one named in
    // SDL_VIDEODRIVER is honoured.
    if ((!chosen || !*chosen) && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        // Stops the subsystems started above before returning null.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        fnd::consoleLog("No display to show the game on: start it from a graphical session (DISPLAY or WAYLAND_DISPLAY).");
        return nullptr;
    }
    // Image buffers (decoded pixels, the renderer's textures) get pages of their own that go
    // back to the system when freed, however many threads made them.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    // Made with new because the constructor is private to open.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(device));
    // Only X11 gets the connection watch. Its callbacks hold a raw pointer, and the destructor
    // clears the watch before anything else.
    if (driver == "x11")
        platform->watchingX11_ = watchX11Connection([raw = platform.get()] { raw->displayLost(); },
                                                    [raw = platform.get()] { raw->closed_ = true; });
    sk::Size size = initialWindowSize(device.screen);
    // Hidden until placed, so it does not jump.
    platform->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         int(std::lround(size.width)), int(std::lround(size.height)),
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    // A failed window or renderer returns null; the unique_ptr's destructor then tears down what
    // was made so far.
    if (!platform->window_) {
        fnd::consoleLog(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(platform->window_, input::WindowPlacement::minimumWidth, input::WindowPlacement::minimumHeight);
    // The size, place and fullscreen state are applied while the window is hidden; the renderer is
    // created only after the window is shown.
    platform->placeWindow(size);
    SDL_ShowWindow(platform->window_);
    const WindowDrawer drawer = platform->createRenderer();
    // renderer_ is null here only when even the software renderer could not be made.
    if (!platform->renderer_) {
        fnd::consoleLog(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    // From here on, the view draws through this renderer.
    platform->windowRenderer_ = std::make_shared<SdlWindowRenderer>(platform->window_, platform->renderer_, drawer);
    platform->view().setRenderer(platform->windowRenderer_);
    return platform;
}

// Order matters: the X11 watch stops first, and the placement is saved while the window exists.
// Controllers close before their subsystem quits, and the view drops its renderer before the SDL
// renderer and window are destroyed. Refusals are settled after that, and video quits last.
SdlPlatform::~SdlPlatform() {
    if (watchingX11_) watchX11Connection(nullptr, nullptr);
    if (window_) saveWindowPlacement();
    for (auto& [id, controller] : openControllers_) SDL_GameControllerClose(controller);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    view().setRenderer(nullptr);
    windowRenderer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (watchingX11_) settleX11Refusals();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowDrawer SdlPlatform::createRenderer() {
    // The environment variable can force the drawer; otherwise Gpu is tried whenever the display
    // offers a graphics card.
    const auto forced = forcedWindowDrawer(std::getenv(kWindowDrawerVariable));
    WindowDrawer drawer = forced.value_or(displayOffersGpu(window_) ? WindowDrawer::Gpu : WindowDrawer::Cpu);
    std::string why = forced ? std::string(kWindowDrawerVariable) + " chose it" : "";
    if (drawer == WindowDrawer::Gpu) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        const auto glName = openGlRendererName(renderer_);
        // A missing renderer, a failed info query or a renderer SDL marks as software all fall
        // back to Cpu.
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
            why = "no accelerated renderer";
            drawer = WindowDrawer::Cpu;
        } else if (!forced && glName && isCpuOpenGl(*glName)) {
            why = "OpenGL runs on the CPU (" + std::string(*glName) + ")";
            drawer = WindowDrawer::Cpu;
        } else if (why.empty()) {
            why = std::string(info.name) + (glName ? ", " + std::string(*glName) : "");
        }
        // The rejected accelerated renderer is destroyed before the software one is made for the
        // same window.
        if (drawer == WindowDrawer::Cpu && renderer_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    } else if (why.empty()) {
        why = "the display offers no graphics card";
    }
    // Also reached when Gpu was tried and failed, so the log line below names the drawer actually
    // used and why.
    if (drawer == WindowDrawer::Cpu) {
        // The window's own pixels, not a texture of some accelerated renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    fnd::consoleLog(std::string("Drawing the window on the ") + (drawer == WindowDrawer::Cpu ? "CPU" : "graphics card") +
                    " (" + why + ")");
    return drawer;
}

void SdlPlatform::placeWindow(sk::Size preferred) {
    // With no saved placement, or when the window is not in a normal state, this preferred size at
    // the origin is the frame saved later.
    windowedFrame_ = {0, 0, int(std::lround(preferred.width)), int(std::lround(preferred.height))};
    auto placement = input::WindowPlacement::load();
    if (placement) {
        // A place on a display that is gone falls back to the centre of the first; either way
        // the window fits the display's usable area.
        const int display = displayHolding({placement->x, placement->y, placement->width, placement->height});
        SDL_Rect usable{};
        // If the usable bounds are unknown, the placement is used unfitted.
        if (SDL_GetDisplayUsableBounds(std::max(display, 0), &usable) == 0 && usable.w > 0 && usable.h > 0)
            placement = placement->fittedTo(usable.x, usable.y, usable.w, usable.h);
        SDL_SetWindowSize(window_, placement->width, placement->height);
        // The saved position is kept only when its centre lies on a present display; otherwise the
        // window is centred.
        if (display >= 0) SDL_SetWindowPosition(window_, placement->x, placement->y);
        else SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Recorded before going fullscreen, because rememberWindowedFrame ignores a fullscreen window.
    rememberWindowedFrame();
    if (placement && placement->fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::rememberWindowedFrame() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    // Fullscreen, minimised and maximised windows leave the last normal frame, so only a normal
    // window's frame is ever kept.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_Rect client{};
    SDL_GetWindowPosition(window_, &client.x, &client.y);
    SDL_GetWindowSize(window_, &client.w, &client.h);
    int top = 0, left = 0;
    // The top and left borders let ofClientArea turn the client area's position into the frame's.
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);  // 0 while unknown or without a frame
    const auto kept = input::WindowPlacement::ofClientArea(client.x, client.y, client.w, client.h, top, left);
    // A zero-sized client area leaves the previous frame.
    if (client.w > 0 && client.h > 0) windowedFrame_ = {kept.x, kept.y, kept.width, kept.height};
}

void SdlPlatform::saveWindowPlacement() {
    // Refreshes the frame if the window is normal; otherwise the last normal frame is saved, with
    // the fullscreen flag read at this moment.
    rememberWindowedFrame();
    input::WindowPlacement placement{windowedFrame_.x, windowedFrame_.y, windowedFrame_.w, windowedFrame_.h,
                                     (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0};
    placement.save();
}

void SdlPlatform::displayLost() {
    // Set first, so pumpEvents reports the end whatever onDisplayLost does.
    closed_ = true;
    if (window_) saveWindowPlacement();  // from what SDL last heard: nothing is asked of the display
    if (onDisplayLost) onDisplayLost();
}

void SdlPlatform::setWindowIcon() {
    // Reads AppIcon.png from the bundle's Textures; a missing or empty image leaves the window's
    // icon unchanged.
    auto path = fnd::Bundle::main().pathForResource("AppIcon", "png", "Textures");
    auto image = path ? fnd::Image::readPNG(*path) : std::nullopt;
    if (!image || image->empty()) return;
    // The surface wraps the image's pixels without copying (pitch is width × 4 for RGBA32), so it
    // is freed while image is still alive.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                                              image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

bool SdlPlatform::presentPaced() const {
    SDL_RendererInfo info{};
    // True only when the renderer presents with vsync; a failed query counts as unpaced, and the
    // software renderer is created without vsync.
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool SdlPlatform::isVisible() const {
    // Hidden counts like minimised, so the window is not visible before it is first shown.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlPlatform::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // The frame is remembered only when going fullscreen, while the window is still windowed.
    if (!fullscreen) rememberWindowedFrame();
    // On failure the error is logged and the mode stays as it was.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        fnd::consoleLog(std::string("Cannot change to fullscreen: ") + SDL_GetError());
}

void SdlPlatform::controllerAdded(int deviceIndex) {
    // Open controllers are keyed by joystick instance id; an added event for a device already open
    // closes the extra handle.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (openControllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    openControllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    fnd::consoleLog(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

// Removal events carry the instance id rather than the device index; an unknown id is ignored.
void SdlPlatform::controllerRemoved(SDL_JoystickID id) {
    auto it = openControllers_.find(id);
    if (it == openControllers_.end()) return;
    SDL_GameControllerClose(it->second);
    openControllers_.erase(it);
}

void SdlPlatform::controllerButton(const SDL_ControllerButtonEvent& event) {
    // Buttons reach the game only as the keys the input map gives them, with their pressed state;
    // a button with no key is dropped.
    auto key = input::InputMap::keyForControllerButton(buttonFor(event.button), event.type == SDL_CONTROLLERBUTTONDOWN);
    if (key) dispatchKey(*key);
}

// Uses the same letterbox fit as the renderer: for a 1080x1920 view in an 800x600 window the fit
// is 338x600 at x 231, so window x 400 gives (400 − 231) × 1080 / 338 = 540. Points in the black
// bands fall outside the view's range, and a fit with no size gives the origin.
sk::Point SdlPlatform::viewPointForWindow(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    sk::Size screen = view().size();
    SDL_Rect fit = fitRect(screen, w, h);
    if (fit.w <= 0 || fit.h <= 0) return {};
    return {(x - fit.x) * screen.width / fit.w, (y - fit.y) * screen.height / fit.h};
}

bool SdlPlatform::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // False once the window closed, the display went, or a quit was requested.
    return !closed_ && !quitRequested_;
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    // Quit and close only mark the platform closed; the event is still handled below.
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
    // The overlay sees every event before the game does, including the ones the game then ignores.
    windowRenderer_->overlayInput().push(event);

    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button is a touch. mouseDown_ makes motion count only while it is held
            // and pairs each touchUp with a touchDown.
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                input::InputMap::shared().notePointerUse();
                view().touchDown(viewPointForWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) view().touchMove(viewPointForWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                view().touchUp(viewPointForWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The wheel event carries no position, so the current mouse position is read.
            SDL_GetMouseState(&x, &y);
            // Flipped wheels are negated, so the sign of the scroll means the same on every
            // device.
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            dispatchWheel(viewPointForWindow(x, y), flip * event.wheel.x, flip * event.wheel.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            sk::KeyEvent key;
            key.key = keyFor(event.key.keysym.sym);
            key.name = SDL_GetKeyName(event.key.keysym.sym);
            key.down = event.type == SDL_KEYDOWN;
            key.repeat = event.key.repeat != 0;
            key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            key.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            key.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            dispatchKey(key);
            break;
        }
        // Added events carry a device index and removed events an instance id; each is passed as
        // it comes.
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllerButton(event.cbutton); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: dispatchWindowEvent(sk::WindowEvent::FocusGained); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: dispatchWindowEvent(sk::WindowEvent::FocusLost); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                // Hidden is reported as minimised and shown as restored.
                case SDL_WINDOWEVENT_HIDDEN: dispatchWindowEvent(sk::WindowEvent::Minimized); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: dispatchWindowEvent(sk::WindowEvent::Restored); break;
                case SDL_WINDOWEVENT_EXPOSED: windowRenderer_->windowExposed(); break;
                case SDL_WINDOWEVENT_MOVED: rememberWindowedFrame(); break;
                // A resize refreshes the saved frame and makes the renderer draw the whole window
                // next frame, as an expose does.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    rememberWindowedFrame();
                    windowRenderer_->windowExposed();
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlPlatform::renderFrame() {
    view().render();
    // The deferred start waits for the first frame that was not held for missing images, so icon
    // decoding and the controller scan never delay what first appears.
    if (!startedAfterFirstFrame_ && !windowRenderer_->lastFrame().held) startAfterFirstFrame();
}

void SdlPlatform::startAfterFirstFrame() {
    // What the first frame does not need waits for it: the icon's decoding, and the game
    // controllers' start (a scan of the system's input devices). Controllers already plugged in
    // arrive as "added" events.
    startedAfterFirstFrame_ = true;
    setWindowIcon();
    // Records success, so the destructor quits the subsystem only when it started.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

} // namespace backend::sdl
