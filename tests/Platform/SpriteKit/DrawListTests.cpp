/*
 * Checks how DrawList::build flattens a scene tree into draw items and vertices. The tests cover
 * draw order by summed z and then tree order, the pruning of hidden and zero-alpha subtrees, alpha
 * multiplied down the tree, the aspect-fill mapping from scene to view, sub-texture UVs, crop
 * nodes drawn as layers with an optional clip rectangle, and the full-view overlay. Each test
 * builds a 768 x 1024 scene into a 450 x 800 view and reads the result through flatten, items,
 * layers and vertices.
 */
#include <gtest/gtest.h>

#include "Support/Headless.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/SpriteNode.h"

using namespace sk;

namespace {

// A 10 x 10 white sprite with a name, so that each draw item can be identified by its node's name.
SpriteNodePtr box(const std::string& name, double z = 0, Point at = {}) {
    auto node = SpriteNode::withColor(Color::white(), {10, 10});
    node->name = name;
    node->zPosition = z;
    node->position = at;
    return node;
}

// Node names in the order flatten returns, with "?" for an item that has no node.
std::vector<std::string> drawnNames(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawItem* item : list.flatten()) names.push_back(item->node ? item->node->name : "?");
    return names;
}

ScenePtr phoneScene() { return Scene::create({768, 1024}); }

} // namespace

// Global z is the sum along the ancestors: a 1, a1 1 − 5 = −4, a2 1 + 0 = 1, b 0, b1 0, c 1.
// Sorting by that and then by tree order gives a1, b, b1, a, a2, c.
TEST(DrawList, OrdersByGlobalZThenTreeOrder) {
    auto scene = phoneScene();
    auto a = box("a", 1);
    auto a1 = box("a1", -5);  // global z -4: below everything
    auto a2 = box("a2", 0);   // global z 1: ties with a and c, after a in tree order
    a->addChild(a1);
    a->addChild(a2);
    auto b = box("b", 0);
    b->addChild(box("b1", 0));
    auto c = box("c", 1);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);

    DrawList list;
    list.build(*scene, {450, 800});
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"a1", "b", "b1", "a", "a2", "c"}));
}

// An alpha of 0 drops the node and its whole subtree, like hidden. Nonzero alphas multiply, so
// quarter ends up at 0.5 × 0.5 = 0.25.
TEST(DrawList, HiddenSubtreesAndZeroAlphaEmitNothing) {
    auto scene = phoneScene();
    auto hidden = box("hidden");
    hidden->hidden = true;
    hidden->addChild(box("underHidden"));
    auto clear = box("clear");
    clear->alpha = 0;
    clear->addChild(box("underClear"));
    auto half = box("half");
    half->alpha = 0.5;
    auto quarter = box("quarter");
    quarter->alpha = 0.5;
    half->addChild(quarter);
    for (auto& n : {hidden, clear, half}) scene->addChild(n);

    DrawList list;
    list.build(*scene, {450, 800});
    ASSERT_EQ(drawnNames(list), (std::vector<std::string>{"half", "quarter"}));
    auto items = list.flatten();
    // The effective alpha is carried in the vertex colour, so one vertex per item is enough to
    // check it.
    EXPECT_FLOAT_EQ(list.vertices[items[0]->firstVertex].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[items[1]->firstVertex].color.a, 0.25f);
}

TEST(DrawList, MapsSceneOntoPhoneScreenAspectFill) {
    auto scene = phoneScene();
    Transform t = DrawList::sceneToViewTransform(*scene, {450, 800});
    // 768 x 1024 in 450 x 800: scale 800/1024, 576 points of width visible.
    Point centre = t.apply({0, 0});
    EXPECT_NEAR(centre.x, 225, 1e-9);
    EXPECT_NEAR(centre.y, 400, 1e-9);
    // Scale 800/1024 = 0.78125, so (288, 512) maps to x 225 + 225 = 450 and y 400 − 400 = 0. View
    // y grows downward.
    Point topRight = t.apply({288, 512});
    EXPECT_NEAR(topRight.x, 450, 1e-9);
    EXPECT_NEAR(topRight.y, 0, 1e-9);
}

// The 8 x 4 texture's right half is 4 x 4 pixels, which gives the sprite's default size. Its u
// must span 0.5 to 1 instead of 0 to 1.
TEST(DrawList, BuilderMergesOneNodesQuadsAndMapsSubTextureUv) {
    auto texture = Texture::fromImage(zmtest::solidImage(8, 4, Color::red()));
    auto right = Texture::withRect(Rect(0.5, 0, 0.5, 1), texture);
    auto sprite = SpriteNode::withTexture(right);
    EXPECT_EQ(sprite->size, Size(4, 4));
    auto scene = phoneScene();
    scene->addChild(sprite);

    DrawList list;
    list.build(*scene, {450, 800});
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    // One quad makes two triangles, so six vertices.
    EXPECT_EQ(item.vertexCount, 6u);
    // Starting at the opposite ends lets min and max find the real u range over the vertices.
    float u0 = 1, u1 = 0;
    for (uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
        u0 = std::min(u0, list.vertices[i].u);
        u1 = std::max(u1, list.vertices[i].u);
    }
    EXPECT_FLOAT_EQ(u0, 0.5f);
    EXPECT_FLOAT_EQ(u1, 1.0f);
}

// A texture made from an empty image yields no item. A colour sprite has no texture and still
// draws.
TEST(DrawList, EmptyTextureDrawsNothingButNullTextureIsSolid) {
    auto scene = phoneScene();
    auto empty = SpriteNode::withTexture(Texture::fromImage(fnd::Image{}), {20, 20});
    empty->name = "empty";
    auto solid = box("solid");
    scene->addChild(empty);
    scene->addChild(solid);
    DrawList list;
    list.build(*scene, {450, 800});
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"solid"}));
}

// The crop becomes one item that stands for its layer, placed at the crop's own z of 2. Inside's z
// of 10 stays within the layer, so "above" at z 3 still draws after it.
TEST(DrawList, CropNodeBecomesLayerAtItsOwnZ) {
    auto scene = phoneScene();
    auto crop = CropNode::create();
    crop->name = "crop";
    crop->zPosition = 2;
    crop->addChild(box("inside", 10));  // high z stays inside the crop's layer
    auto rect = SpriteNode::withColor(Color::white(), {100, 50});
    rect->position = {10, 20};
    crop->maskNode = rect;
    scene->addChild(crop);
    scene->addChild(box("above", 3));

    DrawList list;
    list.build(*scene, {450, 800});
    ASSERT_EQ(list.items.size(), 2u);
    ASSERT_EQ(list.items[0].layer, 0);
    EXPECT_EQ(list.items[1].node->name, "above");
    const CropLayer& layer = list.layers[0];
    EXPECT_TRUE(layer.masked);
    ASSERT_TRUE(layer.clipRect.has_value());
    // The centred 100 x 50 mask at (10, 20) spans x 10 − 50 = −40 and y 20 − 25 = −5 upward.
    EXPECT_NEAR(layer.clipRect->minX(), -40, 1e-4);
    EXPECT_NEAR(layer.clipRect->minY(), -5, 1e-4);
    EXPECT_NEAR(layer.clipRect->width(), 100, 1e-4);

    // A rotated or textured mask is no plain rectangle; a cleared mask crops nothing.
    rect->zRotation = 0.3;
    // The same list is rebuilt in place. The layer keeps its mask but loses the rectangle
    // shortcut.
    list.build(*scene, {450, 800});
    EXPECT_FALSE(list.layers[0].clipRect.has_value());
    crop->maskNode = nullptr;
    list.build(*scene, {450, 800});
    EXPECT_FALSE(list.layers[0].masked);
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"inside", "above"}));
}

// The overlay's vertices are in scene space. Mapping them through sceneToView must cover all 450 x
// 800 view pixels, even though the scene is wider than the view.
TEST(DrawList, OverlayCoversTheWholeView) {
    auto scene = phoneScene();
    DrawList list;
    list.build(*scene, {450, 800});
    list.addOverlay(Color::black().withAlpha(0.5f));
    ASSERT_EQ(list.items.size(), 1u);
    // An empty rectangle to start from, so the first unite yields just that point.
    Rect covered = Rect::null();
    for (uint32_t i = 0; i < list.items[0].vertexCount; ++i) {
        const DrawVertex& v = list.vertices[list.items[0].firstVertex + i];
        Point p = list.sceneToView.apply({v.x, v.y});
        covered = covered.unite(Rect(p.x, p.y, 0, 0));
    }
    EXPECT_NEAR(covered.width(), 450, 1e-3);
    EXPECT_NEAR(covered.height(), 800, 1e-3);
}
