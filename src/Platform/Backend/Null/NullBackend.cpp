/*
 * Assembles a headless backend from other backends' parts: a NullPlatform built from the device
 * preset alone (the second argument is ignored), a NullRenderer, the shared ImGui overlay, the
 * software text layout, Box2D dynamics and a NullAudio for any audio kind asked for. install()
 * passes a new instance to sk::Backend::install.
 */
#include "Platform/Backend/Null/NullBackend.h"

#include "Platform/Backend/Box2D/Box2DDynamics.h"
#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Null/NullAudio.h"
#include "Platform/Backend/Null/NullPlatform.h"
#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/Backend/Software/SdlTextLayout.h"

namespace backend::null {

std::unique_ptr<sk::Platform> NullBackend::createPlatform(const sk::DevicePreset& device, const std::string&) {
    return std::make_unique<NullPlatform>(device);
}

std::shared_ptr<sk::Renderer> NullBackend::makeSoftwareRenderer() { return std::make_shared<NullRenderer>(); }

ui::Overlay& NullBackend::overlay() { return imgui::Overlay::shared(); }

std::shared_ptr<const sk::TextLayout> NullBackend::layoutText(const sk::TextStyle& style) {
    return software::layoutText(style);
}

std::unique_ptr<sk::physics::Dynamics> NullBackend::makeDynamics() { return std::make_unique<box2d::Box2DDynamics>(); }

std::unique_ptr<audio::AudioBackend> NullBackend::makeAudio(audio::BackendKind) { return std::make_unique<NullAudio>(); }

void install() { sk::Backend::install(std::make_shared<NullBackend>()); }

} // namespace backend::null
