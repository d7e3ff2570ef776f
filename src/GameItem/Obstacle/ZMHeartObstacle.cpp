/*
 * Heart reward: only after a fresh break with a shown scene does it add one saved heart, refresh
 * the scene's heart label and play "drop.mp3".
 */
#include "GameItem/Obstacle/ZMHeartObstacle.h"

#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Audio/SoundPlayer.h"

void ZMHeartObstacle::breakObstacle() {
    auto scene = shatter();
    // Null means no scene or an earlier break, so the heart is paid at most once.
    if (!scene) return;
    auto& userData = ZMUserData::shared();
    userData.setHeart(userData.heart() + 1);
    scene->updateHeartLabel();
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect("drop.mp3", 1, 1, 0, false);
}
