#pragma once
#include <algorithm>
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
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMPopupLog.h"
#include "Support/Headless.h"

// A run whose levels are built from code: `levelFor` gives each level (a plain one-queue level
// of 5 knives when unset). Every read is recorded with the level and the boss flag.
class CodeLevelNode : public ZMGameNode {
public:
    std::function<ZMLevel(int level)> levelFor;
    struct Read {
        int level;
        bool isBoss;
    };
    std::vector<Read> reads;

    void readLevelFile(int level, bool isBoss) override {
        if (!ZMGameScene::current()) return;
        reads.push_back({level, isBoss});
        resetLevelGeometry();
        buildLevel(levelFor ? levelFor(level) : simpleLevel(5));
    }

    // One queue of `knives` below a target that does not turn, no obstacles.
    static ZMLevel simpleLevel(int knives) {
        ZMLevel level;
        level.targets.push_back({270, knives});
        return level;
    }
};

// A run on the game scene in a headless view: fresh player state and settings (see
// GameItemTest), a recording sound player, the rewarded-video client, popups forgotten.
class GameRunTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        QPAppClient::createShared();
        QPAppClient::shared()->loadRewardVideo();  // as a presented scene asks; ready half a second in
        ZMPopupLog::clear();
        controller = std::make_shared<GameViewController>();
        GameViewController::setShared(controller);
    }

    void TearDown() override {
        view.reset();
        GameViewController::setShared(nullptr);
        QPAppClient::destroyShared();
        GameItemTest::TearDown();
    }

    // Loads the game scene and presents it, which starts a run (of `make`'s node when given).
    std::shared_ptr<ZMGameScene> start(std::function<std::shared_ptr<ZMGameNode>()> make = nullptr) {
        scene = ZMGameScene::loadFromFile();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        scene->makeGameNode = std::move(make);
        // The controller names the scene, so popups show and hide in its flash.
        controller->curScene = scene;
        SMViewController::presentSizedScene(scene, view->view());
        return scene;
    }

    // A run of CodeLevelNode with the levels of `levelFor`.
    std::shared_ptr<CodeLevelNode> startWithLevels(std::function<ZMLevel(int)> levelFor) {
        std::shared_ptr<CodeLevelNode> made;
        start([&made, levelFor] {
            auto node = std::make_shared<CodeLevelNode>();
            node->levelFor = levelFor;
            made = node;
            node->setupGame();
            return std::static_pointer_cast<ZMGameNode>(node);
        });
        if (scene) scene->makeGameNode = nullptr;  // it refers to this frame
        return made;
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
        return events.names("sound");
    }

    bool played(const std::string& sound) const {
        auto all = sounds();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }

    std::unique_ptr<zmtest::Headless> view = std::make_unique<zmtest::Headless>();
    std::shared_ptr<ZMGameScene> scene;
    std::shared_ptr<GameViewController> controller;
};
