/*
 * Keeps the shown scene as a weak reference, so current() yields null once that scene is
 * destroyed.
 */
#include "GameItem/ZMRunScene.h"

namespace {

std::weak_ptr<ZMRunScene>& shownScene() {
    static std::weak_ptr<ZMRunScene> scene;
    return scene;
}

} // namespace

std::shared_ptr<ZMRunScene> ZMRunScene::current() { return shownScene().lock(); }

void ZMRunScene::setCurrent(const std::shared_ptr<ZMRunScene>& scene) { shownScene() = scene; }
