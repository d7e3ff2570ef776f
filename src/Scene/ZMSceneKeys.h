#pragma once
#include <string>

// The keys the two scenes answer themselves: Escape closes the topmost popup of the scene
// shown (the pause popup or the level chooser in the game scene; settings or the resume prompt
// at home), L opens the level chooser while the game scene shows with no popup open.
class ZMSceneKeys {
public:
    ZMSceneKeys() = delete;

    // A key pressed, by name ("Escape", "L"; any case); true when a scene used it.
    static bool handleKey(const std::string& name);
};
