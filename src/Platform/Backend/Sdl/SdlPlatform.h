#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "Platform/Core/Platform.h"

namespace backend::sdl {

class SdlWindowRenderer;

// The window backend: a resizable window showing the view letterboxed; the left mouse
// button is the one touch; keys and window focus/minimise go to the platform's callbacks.
// The overlay sees every event too.
class SdlPlatform : public sk::Platform {
public:
    static std::unique_ptr<SdlPlatform> open(const sk::DevicePreset& device, const std::string& title);
    ~SdlPlatform() override;

    bool pumpEvents() override;
    void renderFrame() override;
    // What pumpEvents does with one event.
    void handleEvent(const SDL_Event& event);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Window coordinates (SDL's mouse units) to view points.
    sk::Point viewPointForWindow(int x, int y) const;

private:
    explicit SdlPlatform(sk::DevicePreset device);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<SdlWindowRenderer> windowRenderer_;
    bool mouseDown_ = false;
    bool closed_ = false;
};

} // namespace backend::sdl
