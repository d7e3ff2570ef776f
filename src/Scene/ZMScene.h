#pragma once

// Which of the two scenes is shown. The game scene sets the flag when it moves into the view and
// the home scene clears it.
class ZMScene {
public:
    ZMScene() = delete;

    static inline bool isGameSceneShowing = false;

    // Lets the music fades run on the scene the flag names: the current game scene while it is
    // showing, else the current home scene.
    static void installMusicFades();
};
