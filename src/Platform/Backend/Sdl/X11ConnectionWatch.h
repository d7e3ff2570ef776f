#pragma once
#include <functional>

namespace backend::sdl {

// When SDL draws through X11, what the X server does to the program instead of Xlib's default
// (which ends the process at once, without its save):
// - `lost` (once) when the connection to the X server breaks (the server ended, the link
//   dropped). Xlib ends the process as soon as `lost` returns, so it is the program's last chance
//   to save; it must not draw or touch the window.
// - `refused` (once, with one console line) when the server refuses a request of the program,
//   as when another program destroyed its window; later refusals are passed over. It is called
//   from inside Xlib: it only marks that the program is to end, which it then does through its
//   ordinary close (and its save).
// Returns false (and watches nothing) when X11's library is not loaded. A later call replaces
// both; empty ones leave refusals passed over and a broken connection to Xlib's end.
bool watchX11Connection(std::function<void()> lost, std::function<void()> refused);

// After a refusal, before SDL closes the display: waits until the X server has answered every
// request sent so far, so that the refusals of the ending (destroying a window that is gone)
// reach the watch and are passed over, not Xlib's default handler, which SDL puts back as it
// closes the display. Does nothing when nothing was refused.
void settleX11Refusals();

} // namespace backend::sdl
