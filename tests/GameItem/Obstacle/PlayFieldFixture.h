#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "GameItem/GameItemTestSupport.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMLevel.h"
#include "GameItem/ZMMainCircleType.h"
#include "GameItem/ZMQueu.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Scene/ZMGameScene.h"
#include "Support/Headless.h"

// A run controller that records what the obstacles and queues ask of it instead of acting.
class SpyGameNode : public ZMGameNode {
public:
    int gameOverCalls = 0;
    int checkCalls = 0;
    int shakeCalls = 0;
    int score = 0;

    void gameOver() override {
        ++gameOverCalls;
        isGameOver = true;
    }
    void addScore(int points) override { score += points; }
    void checkLevelCompleted() override { ++checkCalls; }
    void shakeMainCircle() override { ++shakeCalls; }
};

// A shown game scene whose game node is a spy, with a still target "MainPlanet" of the first
// wooden type at (0, 150) and the geometry of a level of scale 1, a knife icon holder and a
// sound player. The target, the queues and what stands on the rim are built by the game node's
// level builder, as a level file's entries are.
class PlayField : public GameItemTest {
protected:
    static inline const double radius = ZMLevel().mainCircleRadius();
    static inline const double extra = ZMLevel().extraCircleDistance();
    static inline const double queuDistance = ZMLevel().queuDistance();

    void SetUp() override {
        GameItemTest::SetUp();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        scene = std::make_shared<ZMGameScene>();
        node = std::make_shared<SpyGameNode>();
        scene->gameNode = node;
        scene->knifeIconNode = sk::Node::create();
        scene->addChild(scene->knifeIconNode);
        headless.present(scene);

        node->mainCircleRadius = radius;
        node->extraCircleDistance = extra;
        node->queuDistance = queuDistance;
        node->mainNode = sk::Node::create();
        node->mainNode->position = {0, node->mainPosY};
        node->mainNode->zPosition = 50;
        scene->addChild(node->mainNode);
        node->createMainCircle(ZMMainCircleType(), {});
        target = node->mainCircle;
        events.clear();
    }

    void TearDown() override {
        headless.present(sk::Scene::create({768, 1024}));
        GameItemTest::TearDown();
    }

    // A queue of `count` knives at `angle` degrees, as a level's target entry makes one.
    std::shared_ptr<ZMQueu> addQueue(int count, double angle) {
        node->addQueue(count, angle);
        std::shared_ptr<ZMQueu> added;
        for (const auto& child : scene->children())
            if (auto queue = sk::nodeCast<ZMQueu>(child)) added = queue;
        return added;
    }

    // An obstacle of a level's type at `angle` degrees on the rim, as a level's obstacle entry
    // places one (still fading in).
    std::shared_ptr<ZMObstacle> placeAt(double angle, int type) {
        const size_t before = target->children().size();
        ZMLevelObstacle entry;
        entry.angle = angle;
        entry.type = type;
        node->createObstacles({entry});
        return target->children().size() > before ? sk::nodeCast<ZMObstacle>(target->children().back()) : nullptr;
    }

    // A knife placed by the level at `angle` degrees.
    std::shared_ptr<ZMKnifeObstacle> stickAt(double angle) {
        return std::dynamic_pointer_cast<ZMKnifeObstacle>(placeAt(angle, ZMLevelObstacle::knife));
    }

    // Every tap throws from every queue, as the scene's tap handler does.
    void tap() {
        auto children = scene->children();  // throws add knives to the scene
        for (const auto& child : children)
            if (auto queue = sk::nodeCast<ZMQueu>(child)) queue->throwKnife();
    }

    void advance(double seconds) { headless.step(int(std::lround(seconds * 60))); }

    std::vector<std::string> sounds() const {
        return events.names("sound");
    }

    // Icons lit as thrown, and icons shown, under the scene's knife icon holder.
    std::pair<int, int> icons() const {
        int thrown = 0, shown = 0;
        for (const auto& icon : scene->knifeIconNode->children()) {
            if (icon->hidden) continue;
            ++shown;
            if (auto active = icon->childNodeWithName("active"); active && !active->hidden) ++thrown;
        }
        return {thrown, shown};
    }

    std::vector<std::shared_ptr<ZMObstacle>> sceneKnives() const {
        std::vector<std::shared_ptr<ZMObstacle>> knives;
        for (const auto& child : scene->children())
            if (auto knife = sk::nodeCast<ZMObstacle>(child); knife && knife->name == ZMQueu::thrownKnifeName)
                knives.push_back(knife);
        return knives;
    }

    zmtest::Headless headless{{450, 800}};
    std::shared_ptr<ZMGameScene> scene;
    std::shared_ptr<SpyGameNode> node;
    sk::SpriteNodePtr target;
};
