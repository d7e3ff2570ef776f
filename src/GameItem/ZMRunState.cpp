/*
 * Makes the single run state on first use; reset() overwrites every field with a freshly
 * constructed instance.
 */
#include "GameItem/ZMRunState.h"

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameSound.h"

ZMRunState::ZMRunState()
    : currentMusic(ZMGameSound::musicList().front()), currentPackage(ZMChallengeMode::packages().front()) {}

ZMRunState& ZMRunState::shared() {
    static ZMRunState state;
    return state;
}

void ZMRunState::reset() { *this = ZMRunState(); }
