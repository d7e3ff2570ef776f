/*
 * Renders shape nodes headlessly over a black scene and checks chosen screenshot pixels: a concave
 * fill, a stroked circle, butt against round caps, and a quarter arc. shot() presents a node in a
 * fresh 768 x 1024 scene, saves the screenshot under the given name and returns it. at() maps a
 * scene point to that screenshot's pixel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/SpriteKit/ShapeNode.h"
#include "Support/Headless.h"

using namespace sk;
using zmtest::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};

// Screenshot (scale 1, phone) pixel of a scene point; 800/1024 pixels per point.
Rgba at(const fnd::Image& image, Point p) {
    // For example, scene point (0, 0) lands on pixel (225, 400), and (100, 0) on 225 + 78.125,
    // which floors to 303.
    double s = 800.0 / 1024.0;
    // y is subtracted because image rows grow downward while scene y grows upward.
    return zmtest::pixelAt(image, int(std::floor(225 + p.x * s)), int(std::floor(400 - p.y * s)));
}

fnd::Image shot(const NodePtr& node, const std::string& name) {
    zmtest::Headless headless;
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::black();
    scene->addChild(node);
    headless.present(scene);
    headless.saveScreenshot(name);
    return headless.screenshot();
}

} // namespace

TEST(ShapeNode, FillsConcavePathsAndStrokesOutlines) {
    // An L: the notch at the top right stays empty.
    Path l;
    l.moveTo({-100, -100});
    l.lineTo({100, -100});
    l.lineTo({100, 0});
    l.lineTo({0, 0});
    l.lineTo({0, 100});
    l.lineTo({-100, 100});
    l.close();
    auto shape = ShapeNode::withPath(l);
    shape->fillColor = Color::red();
    shape->strokeColor = Color::clear();
    auto image = shot(shape, "shape-concave");
    EXPECT_EQ(at(image, {-50, 50}), Rgba({255, 0, 0, 255}));
    EXPECT_EQ(at(image, {50, -50}), Rgba({255, 0, 0, 255}));
    // (50, 50) lies in the notch, outside the outline, so it keeps the black background.
    EXPECT_EQ(at(image, {50, 50}), kBlack);

    auto ring = ShapeNode::withCircleOfRadius(150);
    ring->strokeColor = Color::green();
    ring->lineWidth = 20;
    image = shot(ring, "shape-ring");
    for (double angle : {0.0, 1.0, 2.5, 4.0}) {
        Point p(150 * std::cos(angle), 150 * std::sin(angle));
        // Each point lies on the radius of 150, inside the 20-wide stroke.
        EXPECT_EQ(at(image, p), Rgba({0, 255, 0, 255})) << angle;
    }
    EXPECT_EQ(at(image, {0, 0}), kBlack);
    // (0, 175) is 15 points beyond the stroke's outer edge at 160.
    EXPECT_EQ(at(image, {0, 175}), kBlack);
    // The frame includes half the line width: 150 + 10 = 160 on each side, so it is 320 wide.
    EXPECT_EQ(ring->frame(), Rect(-160, -160, 320, 320));
}

TEST(ShapeNode, RoundCapsExtendOpenLinesAndArcsFollowTheirSpan) {
    Path line;
    line.moveTo({-100, 0});
    line.lineTo({100, 0});
    auto shape = ShapeNode::withPath(line);
    shape->lineWidth = 40;
    shape->strokeColor = Color::white();
    auto butt = shot(shape, "shape-butt");
    EXPECT_EQ(at(butt, {0, 0}), Rgba({255, 255, 255, 255}));
    // x 112 lies past the line's end at 100, which a butt cap does not cover.
    EXPECT_EQ(at(butt, {112, 0}), kBlack);
    shape->lineCap = LineCap::Round;
    auto round = shot(shape, "shape-round");
    // A round cap of radius 20 reaches x 120; (112, 18) is about 21.6 from the end point (100, 0),
    // so it stays outside.
    EXPECT_EQ(at(round, {112, 0}), Rgba({255, 255, 255, 255}));
    EXPECT_EQ(at(round, {112, 18}), kBlack);

    // A quarter arc, as a progress ring draws it: only the first quadrant is inked.
    Path arc;
    arc.addArc({0, 0}, 200, 0, M_PI / 2, true);
    auto progress = ShapeNode::withPath(arc);
    progress->lineWidth = 30;
    progress->strokeColor = Color::yellow();
    progress->lineCap = LineCap::Round;
    auto image = shot(progress, "shape-arc");
    // Angle 0.7 lies inside 0 to pi/2, while (-200, 0) and (0, -200) lie at pi and 3pi/2.
    EXPECT_EQ(at(image, {200 * std::cos(0.7), 200 * std::sin(0.7)}), Rgba({255, 255, 0, 255}));
    EXPECT_EQ(at(image, {-200, 0}), kBlack);
    EXPECT_EQ(at(image, {0, -200}), kBlack);
}
