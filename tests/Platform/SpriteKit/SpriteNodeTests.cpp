/*
 * Checks sprite nodes: textures found through the main bundle, with their size in points and
 * caching, how a missing texture is reported and drawn, frame geometry, and the colours that tint,
 * grey scale and blend modes give at the centre of headless screenshots. The TextureBundle fixture
 * writes a blue 8 x 6 PNG into a temporary bundle root, then restores the previous roots and
 * purges the texture cache. Tests that build textures from images directly need no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/EventCapture.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"

using namespace sk;
using zmtest::Rgba;

namespace {

// A bundle root holding Textures/Checker.png (8 x 6 pixels) for the test's lifetime.
class TextureBundle : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots_ = fnd::Bundle::main().roots();
        // The image must sit in a Textures folder under the root for a lookup by name to find it.
        std::filesystem::create_directories(dir_.file("Textures"));
        ASSERT_TRUE(zmtest::solidImage(8, 6, Color::blue()).writePNG(dir_.file("Textures/Checker.png")));
        fnd::Bundle::main().setRoots({dir_.path()});
        // Purging keeps a texture cached by an earlier test from standing in for this one.
        Texture::purgeCache();
    }
    void TearDown() override {
        fnd::Bundle::main().setRoots(savedRoots_);
        Texture::purgeCache();
    }
    zmtest::TempDir dir_;
    std::vector<std::string> savedRoots_;
};

// A sprite covering the whole phone screen.
SpriteNodePtr fullScreen(TexturePtr texture) { return SpriteNode::withTexture(std::move(texture), {800, 1100}); }

// Reads the middle pixel, which the full-screen sprites below cover.
Rgba centreOf(const fnd::Image& image) { return zmtest::pixelAt(image, image.width / 2, image.height / 2); }

} // namespace

TEST_F(TextureBundle, NamedTextureIsHalfItsPixelSizeAndCached) {
    auto texture = Texture::named("Checker");
    // 8 x 6 pixels become 4 x 3 points, two pixels per point.
    EXPECT_EQ(texture->size(), Size(4, 3));
    // The name with or without its extension yields the same cached texture object.
    EXPECT_EQ(Texture::named("Checker.png"), texture);
    auto sprite = SpriteNode::withImageNamed("Checker");
    EXPECT_EQ(sprite->size, Size(4, 3));
    // With the default centred anchor, the frame starts at minus half the size: -2, -1.5.
    EXPECT_EQ(sprite->frame(), Rect(-2, -1.5, 4, 3));
}

TEST_F(TextureBundle, MissingTextureReportsOnceAndDrawsNothing) {
    zmtest::EventCapture capture;
    auto sprite = SpriteNode::withImageNamed("NoSuchImage");
    SpriteNode::withImageNamed("NoSuchImage");
    // The second lookup of the same missing name logs nothing more.
    EXPECT_EQ(capture.texts("console").size(), 1u);
    EXPECT_EQ(sprite->size, Size(0, 0));
    ASSERT_TRUE(sprite->texture);
    // The missing texture is an empty texture rather than null.
    EXPECT_TRUE(sprite->texture->isEmpty());

    // A named but absent texture keeps a size given to the node.
    sprite->size = {50, 50};
    zmtest::Headless headless;
    auto scene = Scene::create({768, 1024});
    scene->addChild(sprite);
    headless.present(scene);
    // An empty flattened render means nothing was drawn for the sprite.
    EXPECT_TRUE(headless.render().flatten().empty());
    EXPECT_EQ(sprite->size, Size(50, 50));
}

TEST(SpriteNode, FrameFollowsAnchorScaleAndSizeNotChildren) {
    auto sprite = SpriteNode::withColor(Color::white(), {100, 40});
    sprite->position = {10, 20};
    sprite->anchorPoint = {0, 1};
    sprite->setScale(2);
    // Scale 2 makes the frame 200 x 80; anchor (0, 1) puts the left edge at x 10 and the top at y
    // 20, so the bottom is 20 - 80 = -60.
    EXPECT_EQ(sprite->frame(), Rect(10, -60, 200, 80));
    sprite->addChild(SpriteNode::withColor(Color::white(), {1000, 1000}));
    // A child as large as 1000 x 1000 leaves the frame unchanged.
    EXPECT_EQ(sprite->frame(), Rect(10, -60, 200, 80));

    sprite->texture = Texture::fromImage(zmtest::solidImage(10, 10, Color::red()));
    EXPECT_EQ(sprite->size, Size(100, 40)) << "setting a texture keeps the size";
    sprite->size = {0, 0};
    // A zero size gives an empty frame.
    EXPECT_TRUE(sprite->frame().isEmpty());
}

TEST(SpriteNode, TintGrayScaleAndBlendModesInScreenshots) {
    struct Case {
        const char* name;
        Color texel;
        Color color;
        double factor;
        bool gray;
        BlendMode blend;
        Rgba expected;  // over the scene's black background
    };
    // A half red tint over white halves green and blue to 128; a full tint multiplies yellow by
    // red, leaving red; grey takes 0.299 of red (76) or 0.587 of green (about 150); a half-alpha
    // white texel over black gives 128.
    const Case cases[] = {
        {"untinted", Color::white(), Color::red(), 0, false, BlendMode::Alpha, {255, 255, 255, 255}},
        {"half red tint", Color::white(), Color::red(), 0.5, false, BlendMode::Alpha, {255, 128, 128, 255}},
        {"full tint multiplies", Color::yellow(), Color::red(), 1, false, BlendMode::Alpha, {255, 0, 0, 255}},
        {"grey of red", Color::red(), Color::white(), 0, true, BlendMode::Alpha, {76, 76, 76, 255}},
        {"grey of green", Color::green(), Color::white(), 0, true, BlendMode::Alpha, {150, 150, 150, 255}},
        {"half alpha texel", Color(1, 1, 1, 0.5f), Color::white(), 0, false, BlendMode::Alpha, {128, 128, 128, 255}},
    };
    // Each case gets a new renderer and scene, so nothing carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmtest::Headless headless;
        auto scene = Scene::create({768, 1024});
        scene->backgroundColor = Color::black();
        auto sprite = fullScreen(Texture::fromImage(zmtest::solidImage(4, 4, c.texel)));
        sprite->color = c.color;
        sprite->colorBlendFactor = c.factor;
        sprite->setGrayScale(c.gray);
        sprite->blendMode = c.blend;
        scene->addChild(sprite);
        headless.present(scene);
        // A tolerance of 3 per channel allows for rounding in the blend.
        EXPECT_TRUE(centreOf(headless.screenshot()).near(c.expected, 3)) << centreOf(headless.screenshot());
    }
}

TEST(SpriteNode, AddBlendAddsAndTextureLessSpriteIsItsColour) {
    zmtest::Headless headless;
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::black();
    auto red = SpriteNode::withColor(Color::red(), {800, 1100});
    auto green = fullScreen(Texture::fromImage(zmtest::solidImage(2, 2, Color::green())));
    green->blendMode = BlendMode::Add;
    auto dim = SpriteNode::withColor(Color(0, 0, 0, 0.5f), {800, 1100});
    scene->addChild(red);
    scene->addChild(green);
    headless.present(scene);
    // Additive green over red gives yellow.
    EXPECT_TRUE(centreOf(headless.screenshot()).near({255, 255, 0, 255}, 2));
    // Half-transparent black over the yellow halves red and green to 128, and the screenshot shows
    // it without presenting the scene again.
    scene->addChild(dim);
    EXPECT_TRUE(centreOf(headless.screenshot()).near({128, 128, 0, 255}, 2));
}
