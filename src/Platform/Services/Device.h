#pragma once
#include <string>

#include "Platform/Core/Geometry.h"

namespace sk {
struct DevicePreset;
}

namespace svc {

enum class UserInterfaceIdiom { Phone, Pad };
enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, Unknown };

// The device the program plays on: a phone held upright whose screen is the logical screen of
// the chosen device preset. Values can be set (start-up from the preset; tests).
struct Device {
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    sk::Size screenSize{450, 800};  // the main screen's bounds, points
    double scale = 2;               // pixels per point of the main screen
    std::string model = "iPhone";
    std::string systemName = "iOS";
    std::string systemVersion = "17.0";
    std::string machine;  // the machine field of the system's uname information
    InterfaceOrientation statusBarOrientation = InterfaceOrientation::Portrait;

    static Device& current();
    // Back to the defaults (the phone preset) with this machine's identifier.
    static void reset();
    // The screen of a device preset.
    void applyPreset(const sk::DevicePreset& preset);

    bool isPhone() const { return idiom == UserInterfaceIdiom::Phone; }
    // The main screen's bounds at the origin.
    sk::Rect screenBounds() const { return {0, 0, screenSize.width, screenSize.height}; }
    // systemVersion compared with a dotted version ("10.0.0"), numerically part by part.
    bool systemVersionAtLeast(const std::string& minimum) const { return versionAtLeast(systemVersion, minimum); }
    static bool versionAtLeast(const std::string& version, const std::string& minimum);
};

} // namespace svc
