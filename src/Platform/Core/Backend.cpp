/*
 * Keeps the single installed back-end in a function-local static. current() prints a message and
 * aborts when none has been installed.
 */
#include "Platform/Core/Backend.h"

#include <cstdio>
#include <cstdlib>

namespace sk {

namespace {
std::shared_ptr<Backend>& installed() {
    static std::shared_ptr<Backend> backend;
    return backend;
}
} // namespace

Backend& Backend::current() {
    if (!installed()) {
        std::fprintf(stderr, "No back-end is installed: the executable installs one before using the platform\n");
        std::abort();
    }
    return *installed();
}

bool Backend::isInstalled() { return installed() != nullptr; }

// Installing null leaves none installed, so a later current() aborts.
void Backend::install(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

} // namespace sk
