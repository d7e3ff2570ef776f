#pragma once
#include "GameItem/ZMGameNode.h"

// The run of a play-test: a game node that starts on the editor model's level, builds every
// level from the model (reloaded from the level's file in the documents folder) and, after a
// cleared level, goes on with the next number of the editor's saved list (the same level when
// it is the last one or not listed). Everything else is the game node's own.
class ZMEGameNode : public ZMGameNode {
public:
    // Seconds between a cleared level and the next one's set-up.
    static constexpr double nextLevelWait = 1.0;

    // Makes game scenes build play-test nodes while editor play is on, unless a maker of
    // play-test nodes is in place already (a tool's subclass).
    static void install();

    // No resume, no challenge start, no free second chance, no play counted: the run begins
    // on the model's level.
    void setupGame() override;
    // Builds the level from the model at once (the fight banner, when asked, plays over it).
    void beginLevel(int level, bool isBoss) override;
    // The next number of the saved list, then after 1 s the level's set-up.
    void nextLevel() override;
};
