/*
 * Decides once per process whether haptic feedback is available. The device rule on system
 * version, phone kind and machine identifier is combined with the haptics service on the first
 * isSupportHaptic call. The answer is kept in a function-local optional until resetCache empties
 * it.
 */
#include "SMSDK/SMVibrateSystem.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "Platform/Services/Device.h"
#include "Platform/Services/Haptics.h"

namespace {

constexpr std::array<std::string_view, 13> kWithoutHaptics = {
    "iPhone3,1", "iPhone3,2", "iPhone3,3", "iPhone4,1", "iPhone5,1", "iPhone5,2", "iPhone5,3",
    "iPhone5,4", "iPhone6,1", "iPhone6,2", "iPhone7,1", "iPhone7,2", "iPhone8,4"};

std::optional<bool>& cached() {
    static std::optional<bool> answer;
    return answer;
}

} // namespace

bool SMVibrateSystem::deviceSupportsHaptic(const std::string& systemVersion, bool isPhone, const std::string& machine) {
    // An empty machine identifier counts as unknown and answers false before the table is
    // searched.
    if (!svc::Device::versionAtLeast(systemVersion, "10.0.0") || !isPhone || machine.empty()) return false;
    return std::find(kWithoutHaptics.begin(), kWithoutHaptics.end(), machine) == kWithoutHaptics.end();
}

bool SMVibrateSystem::isSupportHaptic() {
    if (!cached()) {
        const svc::Device& device = svc::Device::current();
        cached() = deviceSupportsHaptic(device.systemVersion, device.isPhone(), device.machine) &&
                   svc::Haptics::isSupported();
    }
    return *cached();
}

void SMVibrateSystem::resetCache() { cached().reset(); }
