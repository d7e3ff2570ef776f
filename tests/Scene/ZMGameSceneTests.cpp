/*
 * Drives the game scene through runs on the GameRunTest fixture: throwing and sticking knives,
 * hits on stuck knives, spikes and chestnuts, level completion, the flash transition, the knife
 * icons and chestnut label, left-hand layout, and leaving the scene. Most tests start through
 * play(), which serves one level for every index, waits out the target's grow-in and clears the
 * recorded events, so later checks see only what the test caused. Time moves by frames with
 * view->step or by seconds with advance.
 */
#include <algorithm>
#include <cmath>

#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Scene/GameRunFixture.h"

namespace {

// Knives thrown into the target (placed knives have no blade).
int stuckKnives(const ZMGameNode& node) {
    // Counts knife obstacles on the target that carry a blade physics object, so placed knives are
    // skipped; the count is 0 while there is no main circle.
    int count = 0;
    if (node.mainCircle)
        for (const auto& child : node.mainCircle->children())
            if (auto knife = sk::nodeCast<ZMKnifeObstacle>(child); knife && knife->bladePhysicObject) ++count;
    return count;
}

// Adds one obstacle to a simpleLevel with the given knife count; in these tests an obstacle at
// angle 270 is met by the first throw, and one at 90 is not.
ZMLevel levelWithObstacle(int type, double angle, int knives) {
    ZMLevel level = CodeLevelNode::simpleLevel(knives);
    ZMLevelObstacle obstacle;
    obstacle.type = type;
    obstacle.angle = angle;
    obstacle.ratio = 100;
    level.obstacles.push_back(obstacle);
    return level;
}

} // namespace

class GameSceneTest : public GameRunTest {
protected:
    // The level is copied into the lambda and served for every level index; clearing events after
    // the 0.25 s grow-in drops everything recorded at start-up.
    std::shared_ptr<CodeLevelNode> play(ZMLevel level) {
        auto node = startWithLevels([level](int) { return level; });
        advance(0.25);  // the target has grown in
        events.clear();
        return node;
    }

    std::vector<std::string> popups() const {
        return events.names("popup");
    }
};

TEST_F(GameSceneTest, ATapSticksTheKnifeAfterAFlightAndScoresAtTheAfterHitStep) {
    auto node = play(CodeLevelNode::simpleLevel(5));
    tap();
    view->step(1);  // the tap's frame: the knife leaves the row
    EXPECT_TRUE(played(ZMGameScene::throwSound));
    EXPECT_TRUE(scene->childNodeWithName(ZMQueu::thrownKnifeName));
    // Frames are 1/60 s each: 3 frames make 0.05 s, 6 make 0.1 s, 9 make 0.15 s and 10 make about
    // 0.167 s.
    view->step(2);  // 0.05 s
    EXPECT_EQ(stuckKnives(*node), 0);

    view->step(3);  // 0.1 s: on the rim, hit effect and sound
    ASSERT_EQ(stuckKnives(*node), 1);
    EXPECT_TRUE(played("Zeal_Mark_Wood.mp3"));
    // Keeps the last ZMKnifeObstacle among the target's children, which is the knife that just
    // stuck.
    auto knife = node->mainCircle->children().back();
    for (const auto& child : node->mainCircle->children())
        if (sk::nodeCast<ZMKnifeObstacle>(child)) knife = child;
    EXPECT_NEAR(knife->position.x, 0, 1e-6);
    EXPECT_NEAR(knife->position.y, -node->extraCircleDistance, 1e-6);

    view->step(3);  // 0.15 s: not yet counted
    EXPECT_EQ(node->currentScore(), 0);
    EXPECT_EQ(queues()[0]->knifeCount(), 5);
    // The after-hit step runs at 0.1 + 0.06 = 0.16 s, after frame 9 and before frame 10, so only
    // now does the score go from 0 to 1 and the queue from 5 to 4.
    view->step(1);  // 0.167 s: the after-hit step (0.1 + 0.06) has run
    EXPECT_EQ(node->currentScore(), 1);
    EXPECT_EQ(queues()[0]->knifeCount(), 4);
    EXPECT_EQ(scene->scoreLabel->text, "1");
}

// A thrown knife shows as the first queue dropping from 5 children to 4; a tap before the start,
// while paused or after game over leaves it at 5.
TEST_F(GameSceneTest, TapsThrowOnlyWhileTheRunIsPlayed) {
    auto node = startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
    tap();
    view->step(1);  // the target is still growing in
    EXPECT_FALSE(node->gameStarted);
    EXPECT_EQ(queues()[0]->children().size(), 5u);
    advance(0.25);

    node->isPause = true;
    tap();
    view->step(1);
    EXPECT_EQ(queues()[0]->children().size(), 5u);
    node->isPause = false;
    node->isGameOver = true;
    tap();
    view->step(1);
    EXPECT_EQ(queues()[0]->children().size(), 5u);
    node->isGameOver = false;

    // isChecked does not block the throw, and the throw clears it.
    node->isChecked = true;
    tap();
    view->step(1);
    EXPECT_EQ(queues()[0]->children().size(), 4u);
    EXPECT_FALSE(node->isChecked);
}

TEST_F(GameSceneTest, HittingAStuckKnifeKnocksTheThrownKnifeOffAndEndsTheRun) {
    // The first knife sticks and scores; the second throw meets a stuck knife and ends the run
    // within 0.1 s.
    auto node = play(CodeLevelNode::simpleLevel(2));
    tap();
    advance(0.3);
    ASSERT_EQ(node->currentScore(), 1);
    tap();
    advance(0.1);
    EXPECT_TRUE(node->isGameOver);
    EXPECT_TRUE(played("sword_hit_impact.mp3"));
    // The thrown knife tumbles down in the scene and is not counted.
    std::shared_ptr<ZMObstacle> falling;
    for (const auto& child : scene->children())
        if (auto knife = sk::nodeCast<ZMObstacle>(child); knife && knife->hasBroken) falling = knife;
    ASSERT_TRUE(falling);
    ASSERT_TRUE(falling->physicsBody);
    EXPECT_LT(falling->physicsBody->velocity.y, 0);
    // The broken knife is never counted: the queue keeps its 1, the score stays 1 and the queue is
    // hidden.
    EXPECT_EQ(queues()[0]->knifeCount(), 1);
    EXPECT_EQ(node->currentScore(), 1);
    EXPECT_TRUE(queues()[0]->hidden);
    advance(2.1);
    EXPECT_FALSE(falling->parent());
    EXPECT_EQ(ZMPopupLog::last().name, "ZMFreeContinueNode");
}

TEST_F(GameSceneTest, ASpikeEndsTheRunWithAFlare) {
    auto node = play(levelWithObstacle(ZMLevelObstacle::spike, 270, 3));
    tap();
    advance(0.1);
    EXPECT_TRUE(node->isGameOver);
    bool flare = false;
    for (const auto& child : scene->children())
        if (sk::nodeCast<sk::EmitterNode>(child) && child->zPosition == 5) flare = true;
    EXPECT_TRUE(flare);
    EXPECT_EQ(stuckKnives(*node), 0);
}

TEST_F(GameSceneTest, AChestnutPaysOneAndTheKnifeFliesOn) {
    auto node = play(levelWithObstacle(ZMLevelObstacle::chestnut, 270, 3));
    const int before = ZMUserData::shared().egg();
    tap();
    advance(0.3);
    EXPECT_FALSE(node->isGameOver);
    EXPECT_EQ(ZMUserData::shared().egg(), before + 1);
    EXPECT_EQ(scene->eggLabel->text, std::to_string(before + 1));
    EXPECT_TRUE(played("EggBroken.mp3"));
    EXPECT_EQ(stuckKnives(*node), 1);
    EXPECT_EQ(node->currentScore(), 1);
}

TEST_F(GameSceneTest, OneTapThatEmptiesTwoQueuesCompletesTheLevel) {
    ZMLevel level;
    // Two queues of one knife each: one tap empties both, scores 2 and pauses the run until level
    // 2 begins within 1.5 s.
    level.targets = {{230, 1}, {310, 1}};
    auto node = play(level);
    tap();
    advance(0.3);
    EXPECT_EQ(node->currentScore(), 2);
    EXPECT_TRUE(node->isPause);
    advance(1.5);
    EXPECT_EQ(node->currentLevel, 2);
    EXPECT_FALSE(node->isPause);
}

TEST_F(GameSceneTest, BladeHitsCountOnlyWhileAQueueHoldsKnives) {
    // With the only queue empty, a blade touching a spike does nothing.
    auto node = play(levelWithObstacle(ZMLevelObstacle::spike, 90, 1));
    tap();
    advance(0.3);
    ASSERT_EQ(queues()[0]->knifeCount(), 0);
    auto blade = std::make_shared<sk::Node>();
    blade->name = kBladeObName;
    auto knife = makeKnifeObstacle(ZMKnifeType::normal);
    knife->addChild(blade);
    scene->addChild(knife);
    sk::NodePtr spike;
    for (const auto& child : node->mainCircle->children())
        if (child->name == kMainObName) spike = child;
    ASSERT_TRUE(spike);
    // The contact carries only the blade node and the spike node.
    scene->handleContact({nullptr, nullptr, blade, spike, {}});
    EXPECT_FALSE(knife->hasBroken);
}

TEST_F(GameSceneTest, StickKnifeKeepsTheKnifesPlaceOnScreen) {
    auto node = play(CodeLevelNode::simpleLevel(1));
    node->mainCircle->zRotation = 0.5;
    auto knife = makeKnifeObstacle(ZMKnifeType::normal);
    knife->position = {30, -40};
    knife->zRotation = 0.2;
    scene->addChild(knife);
    // With the circle turned 0.5 and the knife at (30, -40) turned 0.2, the knife's scene position
    // must survive the reparenting.
    const sk::Point before = knife->sceneTransform().apply({0, 0});
    scene->stickKnife(node->mainCircle, knife);
    EXPECT_EQ(knife->parent(), node->mainCircle.get());
    const sk::Point after = knife->sceneTransform().apply({0, 0});
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    // Rotation becomes relative to the circle: 0.2 - 0.5 = -0.3, which adds back to 0.2 on screen.
    EXPECT_NEAR(knife->zRotation, 0.2 - 0.5, 1e-12);
    EXPECT_TRUE(knife->hasPunc);
    EXPECT_EQ(knife->zPosition, -1);
    EXPECT_TRUE(knife->childNodeWithName(kBladeObName));
}

TEST_F(GameSceneTest, FlashTransitionRunsEveryBlockOnce) {
    start();
    int first = 0, second = 0;
    scene->flashTransition([&] { ++first; });
    advance(0.2);
    EXPECT_EQ(first, 0);
    // A second transition before the first has run its block runs that block at once.
    scene->flashTransition([&] { ++second; });
    EXPECT_EQ(first, 1);
    // At 0.51 s from the first call, the second block has run and bgTop is near full alpha; 0.4 s
    // later it has faded to 0 and neither block has run twice.
    advance(0.31);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(scene->childNodeWithName("bgTop")->alpha, 1, 0.1);
    advance(0.4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(scene->childNodeWithName("bgTop")->alpha, 0, 1e-9);

    scene->childNodeWithName("bgTop")->removeFromParent();
    int third = 0;
    scene->flashTransition([&] { ++third; });
    advance(1);
    EXPECT_EQ(third, 0);
}

TEST_F(GameSceneTest, KnifeIconsShowTheLevelsKnivesAndLightTheThrownOnes) {
    start();
    scene->updateKnifeIcons(2, 5);
    auto icons = scene->knifeIconNode->children();
    ASSERT_GE(icons.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // updateKnifeIcons(2, 5) stacks the icons 25 apart in y (0, 25, 50, 75, 100), and only the
        // first 2, the thrown knives, show their active child.
        EXPECT_EQ(icons[size_t(i)]->position.y, 25 * i);
        EXPECT_FALSE(icons[size_t(i)]->hidden);
        EXPECT_EQ(icons[size_t(i)]->childNodeWithName("active")->hidden, i >= 2) << i;
    }
    scene->updateKnifeIcons(0, 3);
    icons = scene->knifeIconNode->children();
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->hidden, i >= 3) << i;
        EXPECT_TRUE(icons[i]->childNodeWithName("active")->hidden);
    }
}

TEST_F(GameSceneTest, ChestnutLabelFitsItsWidthAndIgnoresNegativeCounts) {
    start();
    scene->updateEggLabel(7);
    EXPECT_EQ(scene->eggLabel->text, "7");
    EXPECT_EQ(scene->eggLabel->xScale, 1);
    scene->updateEggLabel(1234567890);
    // Ten digits overflow limitWidth, so xScale drops below 1 until the frame is that width within
    // 0.5; a negative count then leaves the text unchanged.
    const double limit = scene->eggLabel->userValue("limitWidth").doubleOr(0);
    ASSERT_GT(limit, 0);
    EXPECT_LT(scene->eggLabel->xScale, 1);
    EXPECT_NEAR(scene->eggLabel->frame().width(), limit, 0.5);
    scene->updateEggLabel(-1);
    EXPECT_EQ(scene->eggLabel->text, "1234567890");
}

TEST_F(GameSceneTest, TheKnifeColumnFollowsThePlayersHandAndComesBackExactly) {
    start();
    ASSERT_TRUE(scene->leftNode);
    const double right = scene->leftNodePosX;
    // By default leftNode sits left of centre and the icon column at x 30; the left-hand setting
    // mirrors both, and turning it off returns exactly to leftNodePosX.
    EXPECT_LT(right, 0);
    EXPECT_EQ(scene->knifeIconNode->position.x, 30);
    ZMUserSetting::shared().setLeftHandOn(true);
    scene->layoutForHandedness();
    EXPECT_EQ(scene->leftNode->position.x, -right);
    EXPECT_EQ(scene->knifeIconNode->position.x, -30);
    ZMUserSetting::shared().setLeftHandOn(false);
    scene->layoutForHandedness();
    EXPECT_EQ(scene->leftNode->position.x, right);
    EXPECT_EQ(scene->knifeIconNode->position.x, 30);
}

TEST_F(GameSceneTest, LeavingTheSceneDropsTheRunAndItsDelayedSteps) {
    auto node = play(levelWithObstacle(ZMLevelObstacle::spike, 270, 3));
    tap();
    advance(0.1);
    ASSERT_TRUE(node->isGameOver);
    std::weak_ptr<ZMGameNode> weakNode = scene->gameNode;
    // Drops the test's own reference, so weakNode expires only if the scene and its delayed steps
    // let the node go.
    node.reset();
    view->present(sk::Scene::create({768, 1024}));
    EXPECT_FALSE(ZMGameScene::current());
    EXPECT_FALSE(scene->gameNode);
    EXPECT_TRUE(ZMUserData::shared().eggDelegate.events.empty());
    EXPECT_TRUE(weakNode.expired());
    // The free-continue popup that a game over shows near 2 s must not appear once the scene is
    // gone.
    advance(2);
    EXPECT_TRUE(popups().empty());
}
