/*
 * Helpers for choosing how the window draws. They read the forcing variable's value, recognise CPU
 * OpenGL drivers by their renderer name, probe whether the display can reach a graphics card, and
 * read the renderer name from an OpenGL SDL renderer. None of them keeps state, so they can be
 * called in any order.
 */
#include "Platform/Backend/Sdl/WindowDrawer.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace backend::sdl {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool hasRenderNode() {
    // The error_code overload makes a missing /dev/dri give no entries and a false result rather
    // than an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

} // namespace

std::optional<WindowDrawer> forcedWindowDrawer(const char* value) {
    if (!value) return std::nullopt;
    const std::string v = lower(value);
    if (v == "cpu") return WindowDrawer::Cpu;
    if (v == "gpu") return WindowDrawer::Gpu;
    return std::nullopt;
}

bool isCpuOpenGl(std::string_view renderer) {
    const std::string name = lower(renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

bool displayOffersGpu(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Without a window or its system information, the GPU is assumed to be offered.
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWM_X11: {
            int opcode = 0, event = 0, error = 0;
            Display* display = info.info.x11.display;
            return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                   XQueryExtension(display, "DRI2", &opcode, &event, &error);
        }
#endif
        case SDL_SYSWM_WAYLAND: return hasRenderNode();
        default: return true;
    }
}

std::optional<std::string_view> openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return std::nullopt;
    // Only renderers whose name begins with "opengl" have a GL context to ask.
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return std::nullopt;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return std::nullopt;
    // The view points into the driver's string; nothing is copied.
    return std::string_view(reinterpret_cast<const char*>(name));
}

} // namespace backend::sdl
