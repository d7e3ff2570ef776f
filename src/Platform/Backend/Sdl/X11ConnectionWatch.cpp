#include "Platform/Backend/Sdl/X11ConnectionWatch.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "Platform/Foundation/EventLog.h"

namespace backend::sdl {

namespace {

// Xlib's types, without its headers (whose macros would reach the files compiled with this
// one): the display is only passed through; an error event is read as Xlib lays it out.
struct ErrorEvent {
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);
using ErrorHandler = int (*)(void* display, ErrorEvent* event);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);

std::function<void()>& lostHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& refusedHandler() {
    static std::function<void()> handler;
    return handler;
}

void* refusingDisplay = nullptr;  // the connection of the first refusal

int onIOError(void*) {
    static bool reported = false;
    if (reported) return 0;
    reported = true;
    fnd::consoleLog("The connection to the display is gone: saving, then ending.");
    if (auto& lost = lostHandler()) lost();
    return 0;  // Xlib then ends the process
}

// Nothing here asks the server anything: Xlib forbids requests from inside this handler.
int onError(void*, ErrorEvent* event) {
    static bool reported = false;
    auto& refused = refusedHandler();
    if (reported || !refused || !event) return 0;
    reported = true;
    refusingDisplay = event->display;
    char line[160];
    std::snprintf(line, sizeof line,
                  "The display refused a request (X error %u, request %u.%u, resource 0x%lx): saving, then ending.",
                  unsigned(event->errorCode), unsigned(event->requestCode), unsigned(event->minorCode),
                  event->resourceId);
    fnd::consoleLog(line);
    refused();
    return 0;  // the program goes on to its ordinary end
}

} // namespace

bool watchX11Connection(std::function<void()> lost, std::function<void()> refused) {
    // SDL loads the library itself; only a library already loaded is looked at.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    auto setIO = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    if (setIO && set) {
        lostHandler() = std::move(lost);
        refusedHandler() = std::move(refused);
        setIO(onIOError);
        set(onError);  // in place of SDL's, which ends in Xlib's default
    }
    dlclose(library);  // SDL's own reference keeps it loaded
    return setIO && set;
}

void settleX11Refusals() {
    if (!refusingDisplay) return;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    if (auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(library, "XSync"))) sync(refusingDisplay, 0);
    dlclose(library);
}

} // namespace backend::sdl
