#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameItem/GameItemTestSupport.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMQueu.h"
#include "Libs/GCHub.h"
#include "Platform/Audio/SoundPlayer.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMPopupLog.h"
#include "Support/Headless.h"

// A run on the game scene in a headless view: fresh player state and settings (see
// GameItemTest), a recording sound player, the rewarded-video client, popups forgotten.
class GameRunTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        QPAppClient::createShared();
        ZMPopupLog::clear();
        continueEggCost = 100;
        currentBackgroundName.reset();
        GameViewController::shared().playAsEditor = false;
        GCHub::networkReachable = GCHub::playerAuthenticated = true;
    }

    void TearDown() override {
        view.reset();
        QPAppClient::destroyShared();
        GameItemTest::TearDown();
    }

    // Loads the game scene and presents it, which starts a run (of `make`'s node when given).
    std::shared_ptr<ZMGameScene> start(std::function<std::shared_ptr<ZMGameNode>()> make = nullptr) {
        scene = ZMGameScene::loadFromFile();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        scene->makeGameNode = std::move(make);
        view->present(scene);
        return scene;
    }

    ZMGameNode& node() { return *scene->gameNode; }

    std::vector<std::shared_ptr<ZMQueu>> queues() const {
        std::vector<std::shared_ptr<ZMQueu>> found;
        for (const auto& child : scene->children())
            if (auto q = sk::nodeCast<ZMQueu>(child)) found.push_back(q);
        return found;
    }

    // Frames covering the seconds (1/60 s each).
    void advance(double seconds) { view->advance(seconds + 1e-9); }

    // A tap anywhere on the scene, delivered at the next frame.
    void tap() {
        view->view().touchDownAtScene({0, -300});
        view->view().touchUpAtScene({0, -300});
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& e : events.events())
            if (e.kind == "sound") names.push_back(fnd::Value(e.fields)["name"].stringOr(""));
        return names;
    }

    std::unique_ptr<zmtest::Headless> view = std::make_unique<zmtest::Headless>();
    std::shared_ptr<ZMGameScene> scene;
};
