#pragma once
// A popup class on a scene file, shown in a headless view. The scene has the flash overlay (when
// the file gives it one) and counts the taps that reach it; the shared GameViewController names
// it, so popups show and hide in its flash.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMPopupNode.h"
#include "Scene/ZMSceneClasses.h"
#include "Support/Headless.h"

namespace zmtest {

// Scene files name it "TapCountingScene".
class TapCountingScene : public sk::Scene, public ZMPScene {
public:
    int taps = 0;
    bool runPopups = false;  // whether it says its popups are a run's
    sk::Scene& asScene() override { return *this; }
    bool holdsRunPopups() const override { return runPopups; }
    void prepareToLeave() override {}
    void showGiftReceive(bool, int, std::vector<sk::NodePtr>, bool, std::function<void()>, std::function<void()>) override {}
    void touchesBegan(const sk::Touches&) override { ++taps; }
};

// `Popup` is registered as `popupClass`; the scene file's popup is the node named "Popup".
template <class Popup>
class PopupSceneTest : public ::testing::Test {
protected:
    void load(const char* sceneFile, const char* popupClass) {
        registerSceneClasses();
        auto& registry = sk::ClassRegistry::shared();
        registry.registerClass<TapCountingScene>("TapCountingScene", "scene");
        registry.registerClass<Popup>(popupClass, "node");
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        scene = std::dynamic_pointer_cast<TapCountingScene>(sk::loadSceneFromString(sceneFile, popupClass));
        ASSERT_TRUE(scene);
        popup = sk::nodeCast<Popup>(scene->childNodeWithName("Popup"));
        ASSERT_TRUE(popup);
        controller = std::make_shared<GameViewController>();
        controller->curScene = scene;
        GameViewController::setShared(controller);
        headless.present(scene);
    }
    void TearDown() override { GameViewController::setShared(nullptr); }

    Headless headless;
    std::shared_ptr<TapCountingScene> scene;
    std::shared_ptr<Popup> popup;
    std::shared_ptr<GameViewController> controller;
};

} // namespace zmtest
