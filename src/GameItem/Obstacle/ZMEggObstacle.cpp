/*
 * Chestnut reward: only when shatter reports a fresh break with a shown scene does it add one to
 * the saved chestnut count, refresh the scene's chestnut label with the new count and play the
 * break sound.
 */
#include "GameItem/Obstacle/ZMEggObstacle.h"

#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Audio/SoundPlayer.h"

void ZMEggObstacle::breakObstacle() {
    auto scene = shatter();
    // Null means no scene or an earlier break, so the chestnut is never paid twice.
    if (!scene) return;
    auto& userData = ZMUserData::shared();
    userData.setEgg(userData.egg() + 1);
    scene->updateEggLabel(userData.egg());
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect("EggBroken.mp3", 1, 1, 0, false);
}
