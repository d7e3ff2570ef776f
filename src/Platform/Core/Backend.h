#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Platform.h"

namespace ui {
class Overlay;
}

namespace sk {

class Renderer;

// What a back-end gives the platform core. The executable chooses one and installs it before
// anything else of the platform runs (the game the SDL back-end, tests and the driver the Null
// one); the core reaches the back-end only through it.
class Backend {
public:
    virtual ~Backend() = default;

    // The window (or headless) platform for a device; null when it cannot start (the reason is
    // printed).
    virtual std::unique_ptr<Platform> createPlatform(const DevicePreset& device, const std::string& title) = 0;
    // A renderer that draws only into images: screenshots, and views without a platform.
    virtual std::shared_ptr<Renderer> makeSoftwareRenderer() = 0;
    // The application's own views drawn over the game, and their keys.
    virtual ui::Overlay& overlay() = 0;

    // The installed back-end; without one, says so and aborts.
    static Backend& current();
    static bool isInstalled();
    // Replaces the installed back-end (null: none).
    static void install(std::shared_ptr<Backend> backend);
};

} // namespace sk
