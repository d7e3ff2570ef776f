#pragma once

#include "GameItem/ZMRunState.h"

// The game's one view controller, reachable process-wide. Only what the run needs of it:
// whether the level being played comes from the level editor.
class GameViewController {
public:
    static GameViewController& shared();

    // True while a level is played from the level editor. Held in the run state, where the
    // game core reads it.
    bool& playAsEditor = ZMRunState::shared().playAsEditor;
};
