#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Platform.h"

namespace audio {
class AudioBackend;
enum class BackendKind;
}
namespace fnd {
class ImageCodec;
}
namespace svc {
class HapticsDriver;
class HTTPTransport;
}
namespace ui {
class Overlay;
}

namespace sk {

class Renderer;
struct TextLayout;
struct TextStyle;
namespace physics {
class Dynamics;
}

// What a back-end gives the platform core: the core reaches SDL, ImGui, Box2D and curl only
// through it. The executable chooses one and installs it before anything else of the platform runs
// (the game the SDL back-end; tests, the driver, benchmarks and tools the Null one).
class Backend {
public:
    virtual ~Backend() = default;

    // The window (or headless) platform for a device; null when it cannot start (the reason is
    // printed). The title names the window.
    virtual std::unique_ptr<Platform> createPlatform(const DevicePreset& device, const std::string& title) = 0;
    // A renderer that draws only into images: screenshots, and views without a platform.
    virtual std::shared_ptr<Renderer> makeSoftwareRenderer() = 0;
    // The application's own views drawn over the game, and their keys.
    virtual ui::Overlay& overlay() = 0;
    // Text laid out and rasterised (sk::TextLayout::make); any thread.
    virtual std::shared_ptr<const TextLayout> layoutText(const TextStyle& style) = 0;
    // Image files (fnd::Image).
    virtual fnd::ImageCodec& imageCodec() = 0;
    // The dynamics engine of a physics world.
    virtual std::unique_ptr<physics::Dynamics> makeDynamics() = 0;
    // The sound of a sound player (audio::SoundPlayer).
    virtual std::unique_ptr<audio::AudioBackend> makeAudio(audio::BackendKind kind) = 0;
    // Game controllers' rumble (svc::Haptics).
    virtual svc::HapticsDriver& haptics() = 0;
    // GET over HTTP (svc::HTTPClient); any thread.
    virtual svc::HTTPTransport& httpTransport() = 0;

    // The installed back-end; without one, says so and aborts.
    static Backend& current();
    static bool isInstalled();
    // Replaces the installed back-end (null: none).
    static void install(std::shared_ptr<Backend> backend);
};

} // namespace sk
