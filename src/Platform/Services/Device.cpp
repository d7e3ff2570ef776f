/*
 * Keeps one process-wide Device and compares dotted version strings by their numbers. current()
 * builds the device on its first call from the struct's defaults plus the uname machine
 * identifier. reset() replaces it with a new default, and applyPreset changes only the screen
 * size. versionAtLeast reads both strings into numeric parts and compares them part by part.
 */
#include "Platform/Services/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Platform/Core/Platform.h"

namespace svc {

namespace {

std::string unameMachine() {
    utsname info{};
    // When uname fails, machine stays empty.
    if (uname(&info) != 0) return {};
    return info.machine;
}

Device makeDefault() {
    Device d;
    d.machine = unameMachine();
    return d;
}

// Reads numbers joined by dots and stops at the first part that is not a number: "17.0.1" gives
// {17,0,1}, "10.a" gives {10}, and "" gives {}.
std::vector<long> versionParts(const std::string& text) {
    std::vector<long> parts;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) break;
        parts.push_back(v);
        p = end;
        if (*p != '.') break;
        ++p;
    }
    return parts;
}

} // namespace

Device& Device::current() {
    static Device device = makeDefault();
    return device;
}

void Device::reset() { current() = makeDefault(); }

void Device::applyPreset(const sk::DevicePreset& preset) { screenSize = preset.screen; }

bool Device::versionAtLeast(const std::string& version, const std::string& minimum) {
    std::vector<long> have = versionParts(version), want = versionParts(minimum);
    size_t n = std::max(have.size(), want.size());
    for (size_t i = 0; i < n; ++i) {
        // A missing part counts as zero, so "17" against "17.0.0" is equal and answers true.
        long a = i < have.size() ? have[i] : 0, b = i < want.size() ? want[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

} // namespace svc
