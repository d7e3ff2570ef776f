#pragma once
#include "Platform/Desktop/InputMap.h"

// Where the game takes the input map's commands (keys and controller buttons the application's
// views left alone): the topmost popup of the scene shown takes them all; on the game scene
// without one, Press throws (a tap in the middle of the screen) and Back or Pause opens the
// pause popup; the home menu moves its focus and presses its buttons; on other scenes Press
// taps the middle and Back does nothing.
class ZMInputRouter {
public:
    // Makes this the input map's responder.
    static void install();
    // What a command does now; true when something took it.
    static bool handle(input::Command command);
};
