#include "Platform/Backend/Null/NullBackend.h"

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Null/NullPlatform.h"
#include "Platform/Backend/Null/NullRenderer.h"

namespace backend::null {

std::unique_ptr<sk::Platform> NullBackend::createPlatform(const sk::DevicePreset& device, const std::string&) {
    return std::make_unique<sk::NullPlatform>(device);
}

std::shared_ptr<sk::Renderer> NullBackend::makeSoftwareRenderer() { return std::make_shared<sk::NullRenderer>(); }

ui::Overlay& NullBackend::overlay() { return imgui::Overlay::shared(); }

void install() { sk::Backend::install(std::make_shared<NullBackend>()); }

} // namespace backend::null
