/*
 * Tests the ZMQueu knife row on the PlayField fixture, from building rows of knives through a
 * throw, its flight, the pin on the target and the count afterwards. Knives in a row are named by
 * position, with "0" at the front, and are renamed as the front one leaves. A thrown knife becomes
 * "Knife" in the scene and is reparented to the target once pinned. Fixture helpers tap, advance
 * time, place stuck knives or obstacles, and record score, checks, game overs, sounds and knife
 * icons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "GameItem/Obstacle/PlayFieldFixture.h"
#include "Platform/SpriteKit/EmitterNode.h"

namespace {

constexpr double pi = std::numbers::pi;

using Queue = PlayField;

// Returns null when no child has that name or the child is not a ZMObstacle.
std::shared_ptr<ZMObstacle> rowKnife(const ZMQueu& queue, const std::string& name) {
    return sk::nodeCast<ZMObstacle>(queue.childNodeWithName(name));
}

// Distance of a knife from the target's centre, measured on screen.
double distanceFromCentre(const ZMObstacle& knife, const sk::Node& target) {
    // Converts the knife's origin into the target's coordinates, so the target's rotation and
    // position don't change the distance.
    return target.convertPointFromNode({0, 0}, knife).length();
}

TEST_F(Queue, RowPointsAtTheTarget) {
    // Knife k sits 430·k along the queue's angle. Each knife's zRotation is that angle plus 90
    // degrees in radians, so 270 gives 2π.
    auto queue = addQueue(3, 270);
    EXPECT_EQ(queue->name, "Queu");
    EXPECT_EQ(queue->distancePerExtra, 430);
    EXPECT_EQ(queue->knifeCount(), 3);
    for (int k = 0; k < 3; ++k) {
        auto knife = rowKnife(*queue, std::to_string(k));
        ASSERT_TRUE(knife) << k;
        EXPECT_NEAR(knife->position.x, 0, 1e-9);
        EXPECT_NEAR(knife->position.y, -430.0 * k, 1e-9);
        EXPECT_DOUBLE_EQ(knife->zRotation, 2 * pi);
        EXPECT_EQ(knife->texture->name(), ZMKnifeType(ZMKnifeType::normal).textureName());
    }
    auto side = addQueue(1, 30);
    // Angle 30 gives a zRotation of 120°, and the second knife lands at 430·(cos 30°, sin 30°), so
    // its y is 215.
    EXPECT_DOUBLE_EQ(rowKnife(*side, "0")->zRotation, 120 * pi / 180);
    side->addKnife();
    EXPECT_NEAR(rowKnife(*side, "1")->position.x, 430 * std::cos(pi / 6), 1e-9);
    EXPECT_NEAR(rowKnife(*side, "1")->position.y, 215, 1e-9);
}

// A level's queue gets its knives at once: the row is the one added knife by knife.
TEST_F(Queue, KnivesAddedAtOnceMakeTheRowAddedOneByOne) {
    // Counts 1, 3 and 7 compare the children in order by name, position and rotation. Both queues
    // are removed afterwards so the next count starts with an empty field.
    for (int count : {1, 3, 7}) {
        auto oneByOne = addQueue(0, 250);
        for (int i = 0; i < count; ++i) oneByOne->addKnife();
        auto atOnce = addQueue(0, 250);
        atOnce->addKnives(count);
        ASSERT_EQ(atOnce->children().size(), oneByOne->children().size()) << count;
        EXPECT_EQ(atOnce->knifeCount(), oneByOne->knifeCount()) << count;
        for (size_t k = 0; k < atOnce->children().size(); ++k) {
            const auto &a = *atOnce->children()[k], &b = *oneByOne->children()[k];
            EXPECT_EQ(a.name, b.name) << count << " " << k;
            EXPECT_EQ(a.position, b.position) << count << " " << k;
            EXPECT_EQ(a.zRotation, b.zRotation) << count << " " << k;
        }
        atOnce->removeFromParent();
        oneByOne->removeFromParent();
    }
}

TEST_F(Queue, SkinsFollowTheUseAllSetting) {
    auto& user = ZMUserData::shared();
    auto skinsOf = [](const ZMQueu& queue) {
        std::set<std::string> names;
        for (const auto& child : queue.children()) names.insert(sk::nodeCast<ZMObstacle>(child)->texture->name());
        return names;
    };
    // With useAll off, every knife takes the current knife's texture. With it on, textures come
    // from knifeArr, and an empty knifeArr falls back to normal.
    ZMUserSetting::shared().setUseAll(false);
    user.setCurrentKnife(ZMKnifeType::katana);
    EXPECT_EQ(skinsOf(*addQueue(4, 270)), std::set<std::string>{ZMKnifeType(ZMKnifeType::katana).textureName()});

    ZMUserSetting::shared().setUseAll(true);
    user.setKnifeArr({ZMKnifeType::normal});
    EXPECT_EQ(skinsOf(*addQueue(4, 90)), std::set<std::string>{ZMKnifeType(ZMKnifeType::normal).textureName()});

    user.setKnifeArr({ZMKnifeType::gold, ZMKnifeType::ice, ZMKnifeType::axe});
    std::set<std::string> owned{ZMKnifeType(ZMKnifeType::gold).textureName(), ZMKnifeType(ZMKnifeType::ice).textureName(),
                                ZMKnifeType(ZMKnifeType::axe).textureName()};
    auto skins = skinsOf(*addQueue(20, 0));
    // Twenty knives drawn from three owned skins are expected to show more than one; all twenty
    // alike has odds of 3 in 3^20.
    EXPECT_GT(skins.size(), 1u);
    for (const auto& skin : skins) EXPECT_TRUE(owned.contains(skin)) << skin;

    user.setKnifeArr({});
    EXPECT_EQ(skinsOf(*addQueue(2, 180)), std::set<std::string>{ZMKnifeType(ZMKnifeType::normal).textureName()});
}

TEST_F(Queue, EmptyQueueThrowsNothing) {
    auto queue = addQueue(0, 270);
    EXPECT_EQ(queue->knifeCount(), 0);
    // A tap on an empty queue throws nothing, shakes nothing and scores nothing.
    tap();
    advance(0.3);
    EXPECT_TRUE(sceneKnives().empty());
    EXPECT_EQ(node->shakeCalls, 0);
    EXPECT_EQ(node->score, 0);
}

TEST_F(Queue, OneThrowFromTapToPin) {
    node->allKnifeCount = 3;
    auto queue = addQueue(3, 270);
    auto front = rowKnife(*queue, "0");
    tap();
    // The thrown knife leaves the row for the scene at full alpha under the name "Knife". The next
    // knife is renamed "0" at alpha 0.1, so the name "2" disappears from the row.
    EXPECT_EQ(front->name, "Knife");
    EXPECT_EQ(front->parent(), scene.get());
    EXPECT_EQ(front->alpha, 1);
    EXPECT_EQ(node->shakeCalls, 1);
    auto next = rowKnife(*queue, "0");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->alpha, 0.1);
    EXPECT_TRUE(rowKnife(*queue, "1"));
    EXPECT_FALSE(rowKnife(*queue, "2"));

    advance(0.05);  // halfway: on the straight line to the rim point below the target
    EXPECT_NEAR(front->position.x, 0, 1e-9);
    // Both bounds are in scene coordinates with the target's centre at y 150: the knife is past
    // the queue's start and short of the rim.
    EXPECT_GT(front->position.y, 150 - queuDistance);
    EXPECT_LT(front->position.y, 150 - extra);

    advance(0.1);  // flight over and hit effect shown, not yet counted
    EXPECT_EQ(sounds(), std::vector<std::string>{"Zeal_Mark_Wood.mp3"});
    // The hit is heard before it is counted: knifeCount is still 3 while the next knife has
    // finished sliding to y 0 at full alpha.
    EXPECT_EQ(queue->knifeCount(), 3);
    EXPECT_EQ(next->alpha, 1);
    EXPECT_NEAR(next->position.y, 0, 1e-9);
    bool emitted = false;
    target->enumerateChildNodes("*", [&](const sk::NodePtr& child, bool&) {
        if (auto emitter = sk::nodeCast<sk::EmitterNode>(child)) {
            emitted = true;
            // Hit particles take the default type's colour, fully blended with no colour sequence.
            // They are emitted into the scene rather than the target, so they don't turn with it.
            EXPECT_EQ(emitter->particleColor, ZMMainCircleType().particleColor());
            EXPECT_EQ(emitter->particleColorBlendFactor, 1);
            EXPECT_TRUE(emitter->particleColorSequence.empty());
            EXPECT_EQ(emitter->targetNode.lock(), scene);
        }
    });
    EXPECT_TRUE(emitted);  // the blade reached the target and pinned the knife

    advance(0.05);
    // 0.2 s after the tap the throw is counted: one knife fewer, one point and icons at 1 of 3.
    // There is no check because the queue still holds knives.
    EXPECT_EQ(queue->knifeCount(), 2);
    EXPECT_EQ(node->score, 1);
    EXPECT_EQ(node->checkCalls, 0);
    EXPECT_EQ(icons(), std::make_pair(1, 3));
    EXPECT_EQ(front->parent(), target.get());
    EXPECT_TRUE(front->hasPunc);
    // The knife is pinned under the target at zPosition -1 and sits at (0, -extra) in the target's
    // coordinates, the rim point below the centre.
    EXPECT_EQ(front->zPosition, -1);
    EXPECT_NEAR(front->position.x, 0, 1e-9);
    EXPECT_NEAR(front->position.y, -extra, 1e-9);
}

TEST_F(Queue, PinnedKnifeEndsOnItsRimPointWhileTheTargetTurns) {
    target->runAction(sk::Action::repeatForever(sk::Action::rotateByAngle(pi, 1)));
    auto queue = addQueue(2, 270);
    auto knife = rowKnife(*queue, "0");
    tap();
    bool pinnedEarly = false;
    // Steps frame by frame until the knife's stored flight ratio reaches 1, recording whether it
    // was already pinned before that.
    for (int frame = 0; knife->userValue(ZMQueu::oldRatioTimeKey).doubleOr(0) < 1; ++frame) {
        ASSERT_LT(frame, 60) << "the knife has not reached its rim point in a second";
        headless.step();
        pinnedEarly = pinnedEarly || (knife->hasPunc && knife->userValue(ZMQueu::oldRatioTimeKey).doubleOr(0) < 1);
    }
    // The knife is pinned while its flight is still finishing. It must end on the rim point along
    // zRotation − 90° at distance extra, and stay there.
    EXPECT_TRUE(pinnedEarly);
    ASSERT_EQ(knife->parent(), target.get());
    double direction = knife->zRotation - pi / 2;
    sk::Point rim(std::cos(direction) * extra, std::sin(direction) * extra);
    EXPECT_NEAR(knife->position.x, rim.x, 1e-9);
    EXPECT_NEAR(knife->position.y, rim.y, 1e-9);
    EXPECT_NEAR(distanceFromCentre(*knife, *target), extra, 1e-6);

    advance(0.1);
    EXPECT_EQ(node->score, 1);
    EXPECT_NEAR(knife->position.x, rim.x, 1e-9);
    EXPECT_NEAR(knife->position.y, rim.y, 1e-9);

    // A flight step after the last one (ratio 1 stored) keeps it there instead of dividing by 0.
    ZMQueu::stepKnifeFlight(*knife, ZMQueu::flightDuration, {}, {});
    EXPECT_NEAR(knife->position.x, rim.x, 1e-9);
}

TEST_F(Queue, KnockedOffInFlightIsNotCounted) {
    node->allKnifeCount = 3;
    auto queue = addQueue(3, 270);
    auto stuck = stickAt(90);
    tap();
    advance(0.05);
    auto knife = sceneKnives().at(0);
    // The stuck knife knocks the thrown one off 0.05 s into its flight, before the count.
    stuck->knockOff(knife);
    advance(0.3);
    EXPECT_EQ(node->gameOverCalls, 1);
    EXPECT_EQ(node->score, 0);
    EXPECT_EQ(node->checkCalls, 0);
    // The knock-off leaves knifeCount at 3 with only two row children, so the thrown knife is owed
    // back. The only sound is the hit on the stuck knife.
    EXPECT_EQ(queue->knifeCount(), 3);
    EXPECT_EQ(queue->children().size(), 2u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sword_hit_impact.mp3"});

    queue->addKnife();  // the continue puts exactly that knife back
    EXPECT_EQ(queue->knifeCount(), 3);
    EXPECT_TRUE(rowKnife(*queue, "2"));
}

TEST_F(Queue, BladeHittingAStuckKnifeEndsTheRun) {
    addQueue(2, 270);
    // A stuck knife at 270 lies on the path of a knife thrown from a queue at 270.
    stickAt(270);
    tap();
    advance(0.3);
    EXPECT_EQ(node->gameOverCalls, 1);
    EXPECT_EQ(node->score, 0);
    auto knives = sceneKnives();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_TRUE(knives[0]->hasBroken);
}

TEST_F(Queue, ChestnutPaysAndTheKnifeFliesOn) {
    int eggs = ZMUserData::shared().egg();
    // An egg on the path pays one egg, breaks once and is removed, while the knife goes on to pin
    // and score.
    auto egg = placeAt(270, ZMLevelObstacle::chestnut);
    ASSERT_TRUE(egg);
    auto queue = addQueue(2, 270);
    auto knife = rowKnife(*queue, "0");
    tap();
    advance(0.3);
    EXPECT_EQ(egg->parent(), nullptr);
    EXPECT_EQ(ZMUserData::shared().egg(), eggs + 1);
    EXPECT_EQ(node->gameOverCalls, 0);
    EXPECT_FALSE(knife->hasBroken);
    EXPECT_EQ(knife->parent(), target.get());
    EXPECT_EQ(node->score, 1);
    EXPECT_EQ(queue->knifeCount(), 1);
    auto all = sounds();
    EXPECT_EQ(std::count(all.begin(), all.end(), "EggBroken.mp3"), 1);
}

TEST_F(Queue, SecondTapThrowsTheSlidingKnifeFromWhereItIs) {
    target->runAction(sk::Action::repeatForever(sk::Action::rotateByAngle(2 * pi, 1)));
    auto queue = addQueue(3, 270);
    tap();
    advance(0.05);  // the next knife is sliding in, still dimmed
    auto sliding = rowKnife(*queue, "0");
    // Scene position of the sliding knife before the second tap, showing that the throw starts
    // from there instead of from the row front.
    sk::Point onScreen = queue->convertPointToNode(sliding->position, *scene);
    EXPECT_LT(sliding->alpha, 1);
    EXPECT_LT(sliding->position.y, 0);
    tap();
    EXPECT_EQ(sliding->parent(), scene.get());
    EXPECT_EQ(sliding->alpha, 1);
    EXPECT_NEAR(sliding->position.x, onScreen.x, 1e-9);
    EXPECT_NEAR(sliding->position.y, onScreen.y, 1e-9);
    advance(0.3);
    EXPECT_EQ(node->gameOverCalls, 0);
    EXPECT_EQ(node->score, 2);
    EXPECT_EQ(queue->knifeCount(), 1);
}

TEST_F(Queue, SeveralQueuesCountTogetherAndOnlyTheEmptiedOneChecks) {
    node->allKnifeCount = 5;
    auto below = addQueue(2, 270);
    auto above = addQueue(3, 90);
    scene->updateKnifeIcons(0, 5);
    struct Step { int below, above, thrown, checks; };
    // Each tap throws one knife from every queue with knives left. The first tap throws two, the
    // second empties below, and the third throws only from above; checkCalls grows once per queue
    // that runs empty.
    const Step steps[] = {{1, 2, 2, 0}, {0, 1, 4, 1}, {0, 0, 5, 2}};
    for (const auto& step : steps) {
        tap();
        advance(0.3);
        EXPECT_EQ(below->knifeCount(), step.below);
        EXPECT_EQ(above->knifeCount(), step.above);
        EXPECT_EQ(icons(), std::make_pair(step.thrown, 5));  // thrown from both queues
        EXPECT_EQ(node->checkCalls, step.checks);            // asked by a queue that ran empty
        target->zRotation += pi / 3;  // the stuck knives turn away from the next knives' paths
    }

    // Setting a count below zero or above the total keeps the thrown number on the icons within 0
    // to 5.
    above->setKnifeCount(-4);
    EXPECT_EQ(icons(), std::make_pair(5, 5));
    above->setKnifeCount(7);
    EXPECT_EQ(icons(), std::make_pair(0, 5));
}

TEST_F(Queue, AfterHitStepNeedsTheQueue) {
    // Removes the queue after the hit is shown but before the count. The count step then gives no
    // score and no check.
    auto queue = addQueue(2, 270);
    tap();
    advance(0.12);  // hit effect shown
    queue->removeFromParent();
    queue.reset();
    advance(0.1);
    EXPECT_EQ(node->score, 0);
    EXPECT_EQ(node->checkCalls, 0);
}

} // namespace
