#pragma once
#include <functional>

namespace backend::sdl {

// When SDL draws through X11: calls `lost` (once) when the connection to the X server breaks
// (the server ended, the link dropped). Xlib ends the process as soon as `lost` returns, so it is
// the program's last chance to save; it must not draw or touch the window. Returns false (and
// watches nothing) when X11's library is not loaded. A later call replaces `lost`.
bool watchX11Connection(std::function<void()> lost);

} // namespace backend::sdl
