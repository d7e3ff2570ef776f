/*
 * Wires the window platform, SDL_mixer audio and controller rumble onto the Null back-end's
 * software pieces.
 */
#include "Platform/Backend/Sdl/SdlBackend.h"

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Backend/Sdl/SdlAudio.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"

namespace backend::sdl {

std::unique_ptr<sk::Platform> SdlBackend::createPlatform(const sk::DevicePreset& device, const std::string& title) {
    return SdlPlatform::open(device, title);
}

std::unique_ptr<audio::AudioBackend> SdlBackend::makeAudio(audio::BackendKind kind) {
    if (kind == audio::BackendKind::Sdl) return std::make_unique<SdlAudio>();
    // Every audio kind other than Sdl gets whatever the Null back-end makes for it.
    return NullBackend::makeAudio(kind);
}

void install() { sk::Backend::install(std::make_shared<SdlBackend>()); }

} // namespace backend::sdl
