#pragma once
#include <string>

// The keys the program answers beside the input map's commands: F2 opens the level editor on
// the home scene, and the scenes' own keys (L, the level chooser in the game scene).
class AppKeys {
public:
    AppKeys() = delete;

    // A key pressed, by name ("F2", "L"; any case); true when it was used.
    static bool handleKey(const std::string& name);
};
