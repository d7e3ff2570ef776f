#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "Support/Headless.h"

using namespace sk;

namespace {

// An image whose four quarters have different colours: red, green (top), blue, yellow (bottom).
fnd::Image quarters(int width, int height) {
    fnd::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    }
    return image;
}

// Red grows left to right and green top to bottom, so every texel tells where it came from.
fnd::Image gradient(int width, int height) {
    fnd::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / (width - 1)), p[1] = uint8_t(y * 255 / (height - 1)), p[2] = 0, p[3] = 255;
        }
    }
    return image;
}

} // namespace

// A sprite nearly as large as the screen, from a texture larger than the screenshot, lands
// whole and once: the triangles of such a quad used to sample sheared, wrapped texels.
TEST(SoftwareRasterizer, LargeTexturedSpriteRendersWholeAndOnce) {
    auto platform = Backend::current().createPlatform(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform);
    Size view = platform->view().size();
    auto scene = std::make_shared<Scene>(view);  // centred origin, one point per view point
    scene->backgroundColor = Color::black();
    Size board(view.width - 10, view.height * 0.85);
    for (Size pixels : {Size(1200, 1400), Size(1400, 1200)}) {
        scene->removeAllChildren();
        auto sprite = SpriteNode::withTexture(Texture::fromImage(quarters(int(pixels.width), int(pixels.height)), 2.0),
                                              board);
        scene->addChild(sprite);
        platform->view().presentScene(scene);
        fnd::Image shot = platform->view().screenshot(2.0);
        ASSERT_EQ(shot.width, int(std::lround(view.width * 2)));

        int x0 = int(std::lround(view.width - board.width)), x1 = int(std::lround(view.width + board.width));
        int y0 = int(std::lround(view.height - board.height)), y1 = int(std::lround(view.height + board.height));
        const int in = 12;
        SCOPED_TRACE(testing::Message() << "texture " << pixels.width << "x" << pixels.height);
        EXPECT_EQ(zmtest::pixelAt(shot, x0 + in, y0 + in), zmtest::Rgba({255, 0, 0, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, x1 - in, y0 + in), zmtest::Rgba({0, 255, 0, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, x0 + in, y1 - in), zmtest::Rgba({0, 0, 255, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, x1 - in, y1 - in), zmtest::Rgba({255, 255, 0, 255}));
        // The middle of each quarter too, where a sheared half shows along the quad's diagonal.
        const int qx0 = (3 * x0 + x1) / 4, qx1 = (x0 + 3 * x1) / 4, qy0 = (3 * y0 + y1) / 4, qy1 = (y0 + 3 * y1) / 4;
        EXPECT_EQ(zmtest::pixelAt(shot, qx0, qy0), zmtest::Rgba({255, 0, 0, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, qx1, qy0), zmtest::Rgba({0, 255, 0, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, qx0, qy1), zmtest::Rgba({0, 0, 255, 255}));
        EXPECT_EQ(zmtest::pixelAt(shot, qx1, qy1), zmtest::Rgba({255, 255, 0, 255}));
        const zmtest::Rgba black{0, 0, 0, 255};
        EXPECT_EQ(zmtest::pixelAt(shot, x0 - 4, shot.height / 2), black);
        EXPECT_EQ(zmtest::pixelAt(shot, x1 + 4, shot.height / 2), black);
        EXPECT_EQ(zmtest::pixelAt(shot, shot.width / 2, y0 - in), black);
        EXPECT_EQ(zmtest::pixelAt(shot, shot.width / 2, y1 + in), black);
    }
}

// A board wider than the screen (a popup on the phone's narrow visible width): its visible
// part must still sample the right texels on both sides of the quad's diagonal.
TEST(SoftwareRasterizer, SpriteWiderThanTheScreenKeepsItsTexels) {
    auto platform = Backend::current().createPlatform(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform);
    Size view = platform->view().size();
    auto scene = std::make_shared<Scene>(view);
    Size board(view.width * 1.3, view.height * 0.85);
    scene->addChild(SpriteNode::withTexture(Texture::fromImage(quarters(1200, 1400), 2.0), board));
    platform->view().presentScene(scene);
    fnd::Image shot = platform->view().screenshot(2.0);
    const int cx = shot.width / 2, cy = shot.height / 2;
    const int dx = int(board.width / 2), dy = int(board.height / 2);  // a quarter of the board, in pixels
    EXPECT_EQ(zmtest::pixelAt(shot, cx - dx, cy - dy), zmtest::Rgba({255, 0, 0, 255}));
    EXPECT_EQ(zmtest::pixelAt(shot, cx + dx, cy - dy), zmtest::Rgba({0, 255, 0, 255}));
    EXPECT_EQ(zmtest::pixelAt(shot, cx - dx, cy + dy), zmtest::Rgba({0, 0, 255, 255}));
    EXPECT_EQ(zmtest::pixelAt(shot, cx + dx, cy + dy), zmtest::Rgba({255, 255, 0, 255}));
}

// The game-over board: a 600 x 700 board from a 1200 x 1400 texture under a popup scaled by
// 0.86, in an aspect-filled 768 x 1024 scene; every sampled pixel comes from its own texel.
TEST(SoftwareRasterizer, ScaledPopupBoardKeepsItsTexels) {
    auto platform = Backend::current().createPlatform(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform);
    auto scene = std::make_shared<Scene>(Size(768, 1024));
    auto popup = Node::create();
    const double scale = 0.86;
    popup->setScale(scale);
    popup->addChild(SpriteNode::withTexture(Texture::fromImage(gradient(1200, 1400), 2.0), Size(600, 700)));
    scene->addChild(popup);
    platform->view().presentScene(scene);
    fnd::Image shot = platform->view().screenshot(2.0);
    const double pixelsPerPoint = double(shot.height) / 1024;
    const double halfWidth = 300 * scale * pixelsPerPoint, halfHeight = 350 * scale * pixelsPerPoint;
    int wrong = 0;
    for (double fy = 0.05; fy < 1; fy += 0.1) {
        for (double fx = 0.05; fx < 1; fx += 0.1) {
            const int x = int(shot.width / 2 - halfWidth + fx * 2 * halfWidth);
            const int y = int(shot.height / 2 - halfHeight + fy * 2 * halfHeight);
            const uint8_t* p = shot.pixel(x, y);
            wrong += std::abs(p[0] - int(fx * 255)) > 16 || std::abs(p[1] - int(fy * 255)) > 16;
        }
    }
    EXPECT_EQ(wrong, 0);
}
