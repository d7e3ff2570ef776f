// What our two scene files choose for the look of every screen: button scales, the flash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMSceneClasses.h"

namespace {

const char* const kSceneFiles[] = {"ZMGameScene", "ZMHomeScene"};

sk::ScenePtr load(const char* file) {
    registerSceneClasses();
    return sk::loadScene(file);
}

} // namespace

// The press look sets absolute scales (0.9, then 1), so our scene files lay out every button
// without a pressed texture ("hoverName") at scale 1: one press leaves it as it was.
TEST(ZMSceneFileTest, EveryButtonWithoutAPressedTextureIsLaidOutAtScaleOne) {
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        int plain = 0;
        std::function<void(const sk::Node&, const std::string&)> walk = [&](const sk::Node& node,
                                                                            const std::string& path) {
            if (dynamic_cast<const ZMButton*>(&node) && !node.userValue("hoverName").asString()) {
                ++plain;
                EXPECT_EQ(node.xScale, 1) << file << path;
                EXPECT_EQ(node.yScale, 1) << file << path;
            }
            for (const auto& child : node.children()) walk(*child, path + "/" + child->name);
        };
        walk(*scene, "");
        EXPECT_GT(plain, 0) << file;
    }
}

// The flash overlay fades in over the screen at every popup and scene switch: a light one over
// the game's dark screens reads as a glare, so it is a dark colour.
TEST(ZMSceneFileTest, TheFlashOverlayIsDark) {
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        auto overlay = sk::nodeCast<sk::SpriteNode>(scene->childNodeWithName("bgTop"));
        ASSERT_TRUE(overlay) << file;
        const sk::Color c = overlay->color;
        EXPECT_LT(0.299 * c.r + 0.587 * c.g + 0.114 * c.b, 0.2) << file;
    }
}
