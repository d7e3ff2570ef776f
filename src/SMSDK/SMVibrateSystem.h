#pragma once
#include <string>

// Haptic feedback of the device.
class SMVibrateSystem {
public:
    // Whether the device can give haptic feedback: the device rule below holds for this device
    // and a haptics output (a game controller with rumble) is attached. Worked out at the
    // first call and kept for the rest of the process.
    static bool isSupportHaptic();
    // System 10 or later on a phone whose machine identifier is known and not one of the
    // models without haptic feedback.
    static bool deviceSupportsHaptic(const std::string& systemVersion, bool isPhone, const std::string& machine);
    // Forgets the kept answer (tests).
    static void resetCache();
};
