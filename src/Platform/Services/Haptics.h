#pragma once
#include <optional>

namespace svc {

// Haptic feedback through the rumble of a game controller. Supported only while a controller
// with rumble is attached, and looked for only once the window backend has enabled game
// controllers: a headless program, or a desktop without such a controller, has none.
class Haptics {
public:
    static bool isSupported();
    // A short, strong rumble when supported; reported as event "haptic" (style "heavy", played).
    static void impactHeavy();

    // Lets the program look for game controllers (the window backend at start-up).
    static void enableGameControllers();
    // Replaces the answer of isSupported (tests); nullopt looks at the controllers again.
    static void setSupportedOverride(std::optional<bool> supported);
};

} // namespace svc
