#pragma once
#include <optional>

namespace svc {

// Haptic feedback through the rumble of a game controller, by the back-end's driver. Supported
// only while a controller with rumble is attached, and looked for only once the program has
// enabled game controllers: the Null back-end, or a desktop without such a controller, has none.
class Haptics {
public:
    static bool isSupported();
    // A short, strong rumble when supported; reported as event "haptic" (style "heavy", played).
    static void impactHeavy();

    // Lets the program look for game controllers (the game at start-up).
    static void enableGameControllers();
    // Replaces the answer of isSupported (tests); nullopt looks at the controllers again.
    static void setSupportedOverride(std::optional<bool> supported);
};

} // namespace svc
