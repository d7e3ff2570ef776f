#pragma once
#include <SDL.h>

#include <optional>
#include <string_view>

namespace backend::sdl {

// How the window draws its frames.
//   Cpu: our own drawer writes each frame straight into the window's surface; no OpenGL is
//        loaded, images have no second copy in renderer textures and nothing is uploaded.
//   Gpu: an accelerated SDL renderer, each image uploaded once as a texture.
// The Gpu drawer only pays where OpenGL runs on a graphics card: a CPU OpenGL driver (a
// virtual display, a machine without one) draws slower than the Cpu drawer and costs far
// more memory.
enum class WindowDrawer { Cpu, Gpu };

// The environment variable that forces a drawer: "cpu" or "gpu"; anything else chooses by
// the display.
inline constexpr const char* kWindowDrawerVariable = "ZM_WINDOW_DRAWER";

// What a value of kWindowDrawerVariable forces (case ignored); nothing for unset, empty or
// other values.
std::optional<WindowDrawer> forcedWindowDrawer(const char* value);

// Whether an OpenGL renderer string (GL_RENDERER) names a driver that draws on the CPU.
bool isCpuOpenGl(std::string_view renderer);

// Whether the window's display can hand OpenGL to a graphics card: under X11 the server
// offers direct rendering (DRI3 or DRI2), under Wayland a DRM render node exists. A virtual
// display (Xvfb) offers neither. Other video drivers are given the benefit of the doubt.
bool displayOffersGpu(SDL_Window* window);

// The GL_RENDERER string of an OpenGL SDL renderer (its context current, as after creation);
// nothing for other renderers.
std::optional<std::string_view> openGlRendererName(SDL_Renderer* renderer);

} // namespace backend::sdl
