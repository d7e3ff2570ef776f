#include "Platform/Backend/Sdl/X11ConnectionWatch.h"

#include <dlfcn.h>

#include "Platform/Foundation/EventLog.h"

namespace backend::sdl {

namespace {

// Xlib's types, without its headers: the display is only passed through.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

std::function<void()>& lostHandler() {
    static std::function<void()> handler;
    return handler;
}

int onIOError(void*) {
    static bool reported = false;
    if (reported) return 0;
    reported = true;
    fnd::consoleLog("The connection to the display is gone: saving, then ending.");
    if (auto& lost = lostHandler()) lost();
    return 0;  // Xlib then ends the process
}

} // namespace

bool watchX11Connection(std::function<void()> lost) {
    // SDL loads the library itself; only a library already loaded is looked at.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    if (set) {
        lostHandler() = std::move(lost);
        set(onIOError);
    }
    dlclose(library);  // SDL's own reference keeps it loaded
    return set != nullptr;
}

} // namespace backend::sdl
