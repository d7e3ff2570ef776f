#pragma once

// Haptic feedback of the device.
class SMVibrateSystem {
public:
    // Whether the device can give haptic feedback. On the desktop only a game controller with
    // rumble can; without the platform's haptics service none is attached.
    static bool isSupportHaptic();
};
