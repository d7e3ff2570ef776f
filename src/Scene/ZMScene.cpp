/*
 * Points the music fades at whichever scene is showing, reading the flag anew on every fade.
 */
#include "Scene/ZMScene.h"

#include "GameItem/ZMGameSound.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"

void ZMScene::installMusicFades() {
    ZMGameSound::fadeScene() = []() -> std::shared_ptr<sk::Node> {
        if (isGameSceneShowing) return ZMGameScene::current();
        return ZMHomeScene::current();
    };
}
