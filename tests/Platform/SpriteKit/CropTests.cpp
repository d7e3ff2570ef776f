#include <gtest/gtest.h>

#include <cmath>

#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/Headless.h"

using namespace sk;
using zmtest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kBackground{0, 0, 0, 255};

// A w x h image: opaque inside the circle inscribed in it, transparent outside.
fnd::Image circleMask(int size) {
    fnd::Image image = zmtest::solidImage(size, size, Color::white());
    double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) > r) image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = 0;
    return image;
}

// The phone screen shows scene x in [-288, 288], y in [-512, 512] at 800/1024 pixels per point
// (scale 1 screenshots). Scene point -> screenshot pixel.
Rgba sceneColour(const fnd::Image& image, Point p) {
    double s = 800.0 / 1024.0;
    return zmtest::pixelAt(image, int(std::floor(225 + p.x * s)), int(std::floor(400 - p.y * s)));
}

struct CropScene {
    ScenePtr scene = Scene::create({768, 1024});
    std::shared_ptr<CropNode> crop = CropNode::create();
    CropScene() {
        scene->backgroundColor = Color::black();
        crop->position = {100, 50};
        crop->addChild(SpriteNode::withColor(Color::red(), {2000, 2000}));  // content everywhere
        scene->addChild(crop);
    }
};

} // namespace

TEST(Crop, RectangleMaskWithPositionAndAnchor) {
    CropScene s;
    auto mask = SpriteNode::withColor(Color::white(), {200, 100});
    mask->anchorPoint = {0, 0};
    mask->position = {-50, -20};  // in crop space: x 50...250, y 30...130 in the scene
    s.crop->maskNode = mask;
    zmtest::Headless headless;
    headless.present(s.scene);
    auto image = headless.screenshot();
    headless.saveScreenshot("crop-rectangle");

    EXPECT_EQ(sceneColour(image, {150, 80}), kRed);
    for (Point outside : {Point(40, 80), Point(260, 80), Point(150, 20), Point(150, 140), Point(-200, -300)})
        EXPECT_EQ(sceneColour(image, outside), kBackground) << outside.x << ", " << outside.y;
}

TEST(Crop, ImageMaskCropsToItsAlpha) {
    CropScene s;
    auto mask = SpriteNode::withTexture(Texture::fromImage(circleMask(64)), {200, 200});
    mask->position = {0, 0};  // circle of radius 100 around scene (100, 50)
    s.crop->maskNode = mask;
    zmtest::Headless headless;
    headless.present(s.scene);
    auto image = headless.screenshot();
    headless.saveScreenshot("crop-circle");

    EXPECT_TRUE(sceneColour(image, {100, 50}).near(kRed, 2));
    EXPECT_TRUE(sceneColour(image, {170, 50}).near(kRed, 2));
    // Inside the mask's rectangle but outside its circle, and outside the mask altogether.
    for (Point outside : {Point(10, -40), Point(190, 140), Point(250, 50), Point(-100, 50)})
        EXPECT_EQ(sceneColour(image, outside), kBackground) << outside.x << ", " << outside.y;
}

TEST(Crop, RotatedMaskNestedCropAndClearedMask) {
    CropScene s;
    auto mask = SpriteNode::withColor(Color::white(), {200, 200});
    mask->zRotation = M_PI / 4;  // a diamond around (100, 50)
    s.crop->maskNode = mask;
    // A nested crop keeps only the right half of what the outer one shows.
    auto inner = CropNode::create();
    auto innerMask = SpriteNode::withColor(Color::white(), {1000, 1000});
    innerMask->anchorPoint = {0, 0.5};
    inner->maskNode = innerMask;
    inner->addChild(SpriteNode::withColor(Color::green(), {2000, 2000}));
    inner->zPosition = 1;
    s.crop->addChild(inner);

    zmtest::Headless headless;
    headless.present(s.scene);
    auto image = headless.screenshot();
    headless.saveScreenshot("crop-nested");
    EXPECT_TRUE(sceneColour(image, {60, 50}).near(kRed, 2)) << sceneColour(image, {60, 50});
    EXPECT_TRUE(sceneColour(image, {140, 50}).near({0, 255, 0, 255}, 2)) << sceneColour(image, {140, 50});
    // The diamond's corners are cut: the bounding square's corner is outside.
    EXPECT_EQ(sceneColour(image, {185, 135}), kBackground);
    EXPECT_EQ(sceneColour(image, {15, -35}), kBackground);

    s.crop->maskNode = nullptr;
    image = headless.screenshot();
    EXPECT_EQ(sceneColour(image, {-200, -300}), kRed) << "no mask, no cropping";
}

TEST(Crop, AlphaAndFadeOfCroppedContentCompose) {
    CropScene s;
    s.crop->maskNode = SpriteNode::withTexture(Texture::fromImage(circleMask(32)), {200, 200});
    s.crop->alpha = 0.5;
    zmtest::Headless headless;
    headless.present(s.scene);
    EXPECT_TRUE(sceneColour(headless.screenshot(), {100, 50}).near({128, 0, 0, 255}, 3))
        << sceneColour(headless.screenshot(), {100, 50});
}
