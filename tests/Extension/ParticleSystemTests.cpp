/*
 * Tests for building particle effects: emitters from a named particle file, node trees loaded from
 * a JSON scene file, and a shadow node that cuts a white fill to an image's shape. Timed removal
 * is checked by stepping the tree's actions with `run`, and the shadow's look is checked in a
 * headless screenshot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Extension/ParticleSystem.h"
#include "Extension/ZMMainCircleShadow.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/EventCapture.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"

namespace {

// Runs the actions of a tree for `seconds` in 1/60 s frames.
void run(sk::Node& root, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) root.updateActionsInTree(1.0 / 60);
}

TEST(ParticleSystem, EmitterRemovesItselfOnlyForAPositiveTime) {
    struct Case { double removeAfter; bool removed; };
    // With a removal time of 1, the emitter is still attached at 0.9 s and gone after 1.1 s. With
    // zero or a negative time it is never removed.
    for (const auto& c : {Case{1, true}, Case{0, false}, Case{-1, false}}) {
        auto emitter = ParticleSystem::makeEmitter("ZM_Particle_ZealMarkEffect", 5, -6, 2.1, c.removeAfter);
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->parent(), nullptr);
        EXPECT_EQ(emitter->position, sk::Point(5, -6));
        EXPECT_EQ(emitter->zPosition, 2.1);
        EXPECT_FALSE(emitter->isPaused);
        EXPECT_FALSE(emitter->userInteractionEnabled);
        auto parent = sk::Node::create();
        parent->addChild(emitter);
        run(*parent, 0.9);
        EXPECT_EQ(emitter->parent(), parent.get());
        run(*parent, 0.2);
        EXPECT_EQ(emitter->parent() == nullptr, c.removed) << c.removeAfter;
    }
}

TEST(ParticleSystem, MissingParticleFileGivesNone) {
    zmtest::EventCapture events;
    EXPECT_EQ(ParticleSystem::makeEmitter("ZM_Particle_NoSuchEffect", 0, 0, 0, 1), nullptr);
}

class NodesFromScene : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& json) {
        std::string path = dir.file(name);
        // The stream is a temporary that closes at the end of this statement, so the JSON is on
        // disk before the path is returned.
        std::ofstream(path) << json;
        return path;
    }
    zmtest::TempDir dir;
};

TEST_F(NodesFromScene, AllChildrenOrOneNamedChild) {
    std::string path = write("Effect.json", R"({ "children": [
        { "name": "a", "paused": true, "position": [1, 2] },
        { "name": "b", "kind": "sprite", "size": [4, 4], "children": [ { "name": "c" } ] } ] })");

    // An empty name gives a new holder node that takes every top-level child. The children end up
    // unpaused even though "a" says "paused": true. With 2 as the last argument, the holder leaves
    // its parent within 2.05 s.
    auto all = ParticleSystem::nodesFromScene(path, "", 0, 10, 1, 2);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->parent(), nullptr);
    EXPECT_EQ(all->position, sk::Point(0, 10));
    EXPECT_EQ(all->zPosition, 1);
    ASSERT_EQ(all->children().size(), 2u);
    EXPECT_EQ(all->children()[0]->name, "a");
    EXPECT_FALSE(all->children()[0]->isPaused);
    EXPECT_EQ(all->children()[0]->position, sk::Point(1, 2));
    auto holder = sk::Node::create();
    holder->addChild(all);
    run(*holder, 2.05);
    EXPECT_EQ(all->parent(), nullptr);

    // A named direct child comes back itself, detached and moved to the given position. With 0 as
    // the last argument, it carries no actions at all.
    auto b = ParticleSystem::nodesFromScene(path, "b", 3, 4, 0.5, 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "b");
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->position, sk::Point(3, 4));
    EXPECT_FALSE(b->hasActions());

    // "c" is a grandchild, so it is not found. A missing file also gives null.
    EXPECT_EQ(ParticleSystem::nodesFromScene(path, "c", 0, 0, 0, 0), nullptr);  // not a direct child
    EXPECT_EQ(ParticleSystem::nodesFromScene(dir.file("Missing.json"), "", 0, 0, 0, 0), nullptr);
}

TEST_F(NodesFromScene, EmptySceneGivesAnEmptyNode) {
    // A scene with no children still gives a node, not null.
    auto node = ParticleSystem::nodesFromScene(write("Empty.json", "{}"), "", 0, 0, 0, 0);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->children().empty());
}

TEST(ZMMainCircleShadow, WhiteFillCutToTheImage) {
    auto shadow = ZMMainCircleShadow::create("ZM_Gameplay_Chestnut1");
    // The shadow starts fully transparent.
    EXPECT_EQ(shadow->alpha, 0);
    ASSERT_TRUE(shadow->cropNode);
    EXPECT_EQ(shadow->cropNode->parent(), shadow.get());
    auto mask = sk::nodeCast<sk::SpriteNode>(shadow->cropNode->maskNode);
    ASSERT_TRUE(mask);
    ASSERT_EQ(shadow->cropNode->children().size(), 1u);
    auto fill = sk::nodeCast<sk::SpriteNode>(shadow->cropNode->children()[0]);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->texture, nullptr);
    EXPECT_EQ(fill->color, sk::Color::white());
    EXPECT_GT(mask->size.width, 0);
    EXPECT_EQ(fill->size, mask->size);

    // Shown: white where the chestnut is opaque, the background outside its outline.
    zmtest::Headless headless({768, 1024});
    auto scene = sk::Scene::create({768, 1024});
    scene->backgroundColor = sk::Color::black();
    shadow->alpha = 1;
    shadow->setScale(8);
    scene->addChild(shadow);
    headless.present(scene);
    headless.step();
    auto image = headless.screenshot();
    int cx = image.width / 2, cy = image.height / 2;
    EXPECT_TRUE(zmtest::pixelAt(image, cx, cy).near({255, 255, 255, 255}, 12)) << zmtest::pixelAt(image, cx, cy);
    // Converts points to screenshot pixels, so the offsets follow whatever resolution the headless
    // renderer uses.
    double px = image.width / 768.0;  // pixels per point
    int cornerX = cx - int(mask->size.width * 8 / 2 * px) + 2;
    int cornerY = cy - int(mask->size.height * 8 / 2 * px) + 2;
    EXPECT_TRUE(zmtest::pixelAt(image, cornerX, cornerY).near({0, 0, 0, 255}, 12)) << zmtest::pixelAt(image, cornerX, cornerY);
}

} // namespace
