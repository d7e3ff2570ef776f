#pragma once
#include <string>

// What the two scenes answer themselves: "back" closes the topmost popup of the scene shown (the
// pause popup or the level chooser in the game scene; settings or the resume prompt at home);
// L opens the level chooser while the game scene shows with no popup open.
class ZMSceneKeys {
public:
    ZMSceneKeys() = delete;

    // A key pressed, by name ("L"; any case); true when a scene used it.
    static bool handleKey(const std::string& name);
    // The input map's "back" (Escape, a controller's B); true when a scene used it.
    static bool handleBack();
    // The window lost the focus: a run in play with no popup or chooser open is paused, as
    // Escape does; true when the pause popup opened.
    static bool handleFocusLost();
};
