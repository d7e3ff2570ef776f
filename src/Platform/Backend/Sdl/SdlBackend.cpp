#include "Platform/Backend/Sdl/SdlBackend.h"

#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"

namespace backend::sdl {

std::unique_ptr<sk::Platform> SdlBackend::createPlatform(const sk::DevicePreset& device, const std::string& title) {
    return sk::SdlPlatform::open(device, title);
}

std::shared_ptr<sk::Renderer> SdlBackend::makeSoftwareRenderer() { return std::make_shared<sk::NullRenderer>(); }

ui::Overlay& SdlBackend::overlay() { return imgui::Overlay::shared(); }

void install() { sk::Backend::install(std::make_shared<SdlBackend>()); }

} // namespace backend::sdl
