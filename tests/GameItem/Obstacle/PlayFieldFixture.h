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
// wooden type at (0, 150) as a level build leaves it, a knife icon holder and a sound player.
class PlayField : public GameItemTest {
protected:
    static constexpr double radius = 143.33333333333334;
    static constexpr double extra = radius - 12;
    static constexpr double queuDistance = radius + 283;

    void SetUp() override {
        GameItemTest::SetUp();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        scene = std::make_shared<ZMGameScene>();
        node = std::make_shared<SpyGameNode>();
        scene->gameNode = node;
        node->mainCircleRadius = radius;
        node->extraCircleDistance = extra;
        node->queuDistance = queuDistance;
        node->mainNode = sk::Node::create();
        node->mainNode->position = {0, node->mainPosY};
        node->mainNode->zPosition = 50;
        scene->addChild(node->mainNode);

        target = sk::SpriteNode::withImageNamed(ZMMainCircleType().textureName());
        target->name = ZMGameNode::mainPlanetName;
        target->zPosition = 1;
        auto body = sk::PhysicsBody::circle(radius);
        body->categoryBitMask = ZMGameConstant::planetCategory;
        body->contactTestBitMask = ZMGameConstant::bladeCategory;
        body->collisionBitMask = 0;
        body->affectedByGravity = false;
        target->physicsBody = body;
        node->mainNode->addChild(target);
        node->mainCircle = target;

        scene->knifeIconNode = sk::Node::create();
        scene->addChild(scene->knifeIconNode);
        headless.present(scene);
        events.clear();
    }

    void TearDown() override {
        headless.present(sk::Scene::create({768, 1024}));
        GameItemTest::TearDown();
    }

    // A queue as the level builder makes one: on the ray at `angle` degrees, z 10, filled.
    std::shared_ptr<ZMQueu> addQueue(int count, double angle) {
        auto queue = ZMQueu::create(angle);
        double a = angle * std::numbers::pi / 180;
        queue->position = node->mainNode->position + sk::Point(std::cos(a), std::sin(a)) * queuDistance;
        queue->zPosition = 10;
        scene->addChild(queue);
        for (int i = 0; i < count; ++i) queue->addKnife();
        return queue;
    }

    // A knife stuck in the target at `angle` degrees, as the level builder places one.
    std::shared_ptr<ZMKnifeObstacle> stickAt(double angle) {
        auto knife = makeKnifeObstacle(ZMKnifeType::normal);
        double a = angle * std::numbers::pi / 180;
        knife->hasPunc = true;
        knife->zRotation = a + std::numbers::pi / 2;
        knife->position = sk::Point(std::cos(a), std::sin(a)) * extra;
        target->addChild(knife);
        return knife;
    }

    // Every tap throws from every queue, as the scene's tap handler does.
    void tap() {
        auto children = scene->children();  // throws add knives to the scene
        for (const auto& child : children)
            if (auto queue = sk::nodeCast<ZMQueu>(child)) queue->throwKnife();
    }

    void advance(double seconds) { headless.step(int(std::lround(seconds * 60))); }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& e : events.events())
            if (e.kind == "sound") names.push_back(fnd::Value(e.fields)["name"].stringOr(""));
        return names;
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
