#include "Platform/Backend/Sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>

#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/View.h"

namespace backend::sdl {

using namespace sk;

namespace {

Key keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Other;
    }
}

// The window's first size: the device screen, shrunk to fit the display when needed.
Size initialWindowSize(Size screen) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return screen;
    double scale = std::min({1.0, usable.w * 0.95 / screen.width, usable.h * 0.9 / screen.height});
    return screen * scale;
}

} // namespace

SdlPlatform::SdlPlatform(DevicePreset device) : Platform(std::move(device)) {}

std::unique_ptr<SdlPlatform> SdlPlatform::open(const DevicePreset& device, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fnd::consoleLog(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(device));
    Size size = initialWindowSize(device.screen);
    platform->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         int(std::lround(size.width)), int(std::lround(size.height)),
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!platform->window_) {
        fnd::consoleLog(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(platform->window_, 120, 160);
    platform->renderer_ =
        SDL_CreateRenderer(platform->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!platform->renderer_) platform->renderer_ = SDL_CreateRenderer(platform->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!platform->renderer_) {
        fnd::consoleLog(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    platform->windowRenderer_ = std::make_shared<SdlWindowRenderer>(platform->window_, platform->renderer_);
    platform->view().setRenderer(platform->windowRenderer_);
    return platform;
}

SdlPlatform::~SdlPlatform() {
    view().setRenderer(nullptr);
    windowRenderer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Point SdlPlatform::viewPointForWindow(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Size screen = view().size();
    SDL_Rect fit = fitRect(screen, w, h);
    if (fit.w <= 0 || fit.h <= 0) return {};
    return {(x - fit.x) * screen.width / fit.w, (y - fit.y) * screen.height / fit.h};
}

bool SdlPlatform::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !closed_ && !quitRequested_;
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
    windowRenderer_->overlayInput().push(event);

    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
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
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyEvent key;
            key.key = keyFor(event.key.keysym.sym);
            key.name = SDL_GetKeyName(event.key.keysym.sym);
            key.down = event.type == SDL_KEYDOWN;
            key.repeat = event.key.repeat != 0;
            key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            dispatchKey(key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: dispatchWindowEvent(WindowEvent::FocusGained); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: dispatchWindowEvent(WindowEvent::FocusLost); break;
                case SDL_WINDOWEVENT_MINIMIZED: dispatchWindowEvent(WindowEvent::Minimized); break;
                case SDL_WINDOWEVENT_RESTORED: dispatchWindowEvent(WindowEvent::Restored); break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlPlatform::renderFrame() { view().render(); }

} // namespace backend::sdl
