#pragma once
#include "Platform/Desktop/InputMap.h"

namespace sk {
class Scene;
class View;
}

// Where the game takes the input map's commands (keys and controller buttons the application's
// views left alone): the level chooser while it shows, else the topmost popup of the scene
// shown takes them all; on the game scene
// without one, Press and Throw throw (a tap in the middle of the screen) and Back or Pause opens
// the pause popup; the home menu moves its focus and presses its buttons; on other scenes Press
// and Throw tap the middle and Back does nothing.
//
// No key used for throwing spends what comes up during play: a popup's buttons take Enter,
// Escape, Tab and the arrows only once the popup has finished showing (its flash and its own
// entrance are over), never Space; and on a run's popups a key presses a button that spends or
// starts a video only once the player moved the focus onto it (ZMPopupFocus).
class ZMInputRouter {
public:
    // Makes this the input map's responder, and has the window's focus loss pause a run
    // (ZMSceneKeys::handleFocusLost).
    static void install();
    // What a command does now; true when something took it.
    static bool handle(input::Command command);

private:
    static bool route(input::Command command, sk::Scene& scene, sk::View& view);
};
