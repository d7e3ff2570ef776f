#include <gtest/gtest.h>

#include "Support/BoxNode.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/HitTest.h"
#include "Platform/SpriteKit/Scene.h"

using namespace sk;
using zmtest::BoxNode;

namespace {

std::shared_ptr<BoxNode> button(Scene& scene, const std::string& name, double z = 0) {
    auto b = BoxNode::make(100, 100);
    b->name = name;
    b->zPosition = z;
    b->userInteractionEnabled = true;
    scene.addChild(b);
    return b;
}

std::string hitName(Scene& scene, Point p = {0, 0}) {
    NodePtr hit = hitTest(scene, p);
    return hit.get() == &scene ? "scene" : hit->name;
}

} // namespace

TEST(HitTest, HighestGlobalZWinsThenLaterInTreeOrder) {
    auto scene = Scene::create({768, 1024});
    button(*scene, "front", 2);
    button(*scene, "back", 1);
    EXPECT_EQ(hitName(*scene), "front");

    // z adds up along the ancestors: a child at z 1 in a parent at z 1.5 stands at 2.5.
    auto holder = Node::create();
    holder->zPosition = 1.5;
    scene->addChild(holder);
    auto nested = BoxNode::make(100, 100);
    nested->name = "nested";
    nested->zPosition = 1;
    nested->userInteractionEnabled = true;
    holder->addChild(nested);
    EXPECT_EQ(hitName(*scene), "nested");

    auto tie = Scene::create({768, 1024});
    button(*tie, "first", 3);
    button(*tie, "second", 3);
    EXPECT_EQ(hitName(*tie), "second");
    EXPECT_EQ(hitName(*tie, {300, 300}), "scene");
}

TEST(HitTest, HiddenAndTransparentSubtreesAreSkipped) {
    auto scene = Scene::create({768, 1024});
    button(*scene, "under", 0);
    auto hidden = button(*scene, "hidden", 5);
    auto clear = button(*scene, "clear", 6);
    hidden->hidden = true;
    clear->alpha = 0;
    EXPECT_EQ(hitName(*scene), "under");

    // A child of a transparent parent has an effective alpha of 0 too.
    auto ghostParent = Node::create();
    ghostParent->alpha = 0;
    scene->addChild(ghostParent);
    auto ghost = BoxNode::make(100, 100);
    ghost->zPosition = 9;
    ghost->userInteractionEnabled = true;
    ghostParent->addChild(ghost);
    EXPECT_EQ(hitName(*scene), "under");

    clear->alpha = 0.01;
    EXPECT_EQ(hitName(*scene), "clear");
}

TEST(HitTest, WalksUpToTheFirstInteractiveNode) {
    auto scene = Scene::create({768, 1024});
    // An interactive plain node is hit through its content children.
    auto panel = Node::create();
    panel->name = "panel";
    panel->userInteractionEnabled = true;
    scene->addChild(panel);
    auto label = BoxNode::make(40, 40, {200, 0});
    label->name = "label";
    panel->addChild(label);
    EXPECT_EQ(hitName(*scene, {200, 0}), "panel");
    EXPECT_EQ(hitName(*scene, {0, 0}), "scene") << "a plain node has no area of its own";

    // A non-interactive sprite with no interactive ancestor sends the touch to the scene,
    // even over a button: the front node decides.
    button(*scene, "button", 1);
    auto decoration = BoxNode::make(20, 20);
    decoration->zPosition = 2;
    scene->addChild(decoration);
    EXPECT_EQ(hitName(*scene, {0, 0}), "scene");
    EXPECT_EQ(hitName(*scene, {30, 30}), "button");
}

TEST(HitTest, AbsorbingNodeStopsTapsToWhatLiesUnderIt) {
    auto scene = Scene::create({768, 1024});
    button(*scene, "playButton", 1);
    auto blocker = BoxNode::make(768, 1024);
    blocker->name = "blocker";
    blocker->zPosition = 10;
    blocker->userInteractionEnabled = true;  // handlers do nothing
    scene->addChild(blocker);
    EXPECT_EQ(hitName(*scene), "blocker");
    blocker->removeFromParent();
    EXPECT_EQ(hitName(*scene), "playButton");
}

// What a crop node masks out takes no taps: not its content, nor, by nodesAtPoint, anything in
// it. Within the mask, and everywhere without one, the content is hit as usual.
TEST(HitTest, ACropNodesMaskedOutAreaTakesNoTaps) {
    auto scene = Scene::create({768, 1024});
    auto under = BoxNode::make(300, 300);  // y -150...150
    under->name = "under";
    under->userInteractionEnabled = true;
    scene->addChild(under);
    auto crop = CropNode::create();
    crop->position = {0, 100};
    crop->zPosition = 5;
    auto mask = BoxNode::make(200, 100);
    mask->position = {0, 50};  // crop space: x -100...100, y 0...100; scene y 100...200
    crop->maskNode = mask;
    auto holder = Node::create();
    holder->position = {0, -100};
    crop->addChild(holder);
    // One cell across the window's lower edge (scene y 80...220), one masked out over "under".
    for (double y : {150.0, 0.0}) {
        auto cell = BoxNode::make(100, 140, {0, y});
        cell->name = "cell" + std::to_string(int(y));
        cell->userInteractionEnabled = true;
        holder->addChild(cell);
    }
    scene->addChild(crop);

    EXPECT_EQ(hitName(*scene, {0, 150}), "cell150");
    EXPECT_EQ(hitName(*scene, {0, 101}), "cell150");
    EXPECT_EQ(hitName(*scene, {0, 90}), "under");
    EXPECT_EQ(hitName(*scene, {0, 0}), "under");
    EXPECT_EQ(scene->nodesAtPoint({0, 0}).front()->name, "under");
    EXPECT_EQ(scene->nodesAtPoint({0, 150}).front()->name, "cell150");

    crop->maskNode = nullptr;  // without a mask nothing is cropped
    EXPECT_EQ(hitName(*scene, {0, 0}), "cell0");
    EXPECT_EQ(scene->nodesAtPoint({0, 0}).front()->name, "cell0");
}
