/*
 * Tests the node tree and its geometry. Covered are parenting and insertion order, rejection of a
 * second parent or a cycle, enumeration that removes nodes, name search paths, and moves that keep
 * the on-screen pose. Also covered are shared user data, content and accumulated frames, point
 * conversion with inherited alpha and hiding, front-first hit testing, deep copies, and a scene's
 * aspect-fill visible rect. The small helpers build named nodes and compare trees by child names.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "Support/BoxNode.h"
#include "Support/EventCapture.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"

using namespace sk;
using zmtest::BoxNode;

namespace {

// Plain nodes with names only; the tests check tree order through these names.
NodePtr named(const std::string& name) {
    auto n = Node::create();
    n->name = name;
    return n;
}

std::vector<std::string> namesOf(const std::vector<NodePtr>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->name);
    return out;
}

// Compares coordinate by coordinate with a tolerance, since transforms with rotation give inexact
// results.
void expectNear(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace

// MARK: - Tree

TEST(NodeTree, AddAndInsertOrderChildrenAndRefuseSecondParents) {
    zmtest::EventCapture capture;
    auto root = named("root"), a = named("a"), b = named("b"), c = named("c");
    root->addChild(a);
    root->addChild(b);
    // Inserting at index 1 places c between a and b.
    root->insertChild(c, 1);
    EXPECT_EQ(namesOf(root->children()), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(c->parent(), root.get());

    auto other = named("other");
    other->addChild(a);  // already has a parent: reported, ignored
    other->addChild(root);
    a->addChild(other);  // would make a cycle: reported, ignored
    EXPECT_TRUE(other->children().size() == 1 && other->children()[0] == root);
    EXPECT_EQ(a->parent(), root.get());
    EXPECT_TRUE(a->children().empty());
    // Exactly two console reports: one for a's second parent and one for the cycle. Adding root to
    // other succeeds because root had no parent.
    EXPECT_EQ(capture.texts("console").size(), 2u);

    // An index past the end appends instead of failing.
    root->insertChild(named("last"), 99);
    EXPECT_EQ(root->children().back()->name, "last");
}

TEST(NodeTree, RemovalDuringEnumerationIsSafe) {
    auto root = named("root");
    for (const char* n : {"x", "y", "x", "z", "x"}) root->addChild(named(n));
    int visited = 0;
    root->enumerateChildNodes("x", [&](const NodePtr& n, bool&) {
        ++visited;
        // Clearing every child inside the first callback does not cut the walk short. All three x
        // nodes are still visited, each already detached, so enumeration runs over the children as
        // they were when it began.
        root->removeAllChildren();
        EXPECT_EQ(n->parent(), nullptr);
    });
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(root->children().empty());

    for (const char* n : {"x", "x", "x"}) root->addChild(named(n));
    visited = 0;
    // Setting stop on the second visit ends the walk before the third x.
    root->enumerateChildNodes("x", [&](const NodePtr&, bool& stop) { stop = ++visited == 2; });
    EXPECT_EQ(visited, 2);
}

TEST(NodeTree, NameSearchPaths) {
    // root
    //   a (b, c (b))
    //   b
    //   panel (deep (b))
    auto root = named("root"), a = named("a"), ab = named("b"), ac = named("c"), acb = named("b");
    auto b = named("b"), panel = named("panel"), deep = named("deep"), deepb = named("b");
    root->addChild(a);
    a->addChild(ab);
    a->addChild(ac);
    ac->addChild(acb);
    root->addChild(b);
    root->addChild(panel);
    panel->addChild(deep);
    deep->addChild(deepb);

    struct Case {
        std::string path;
        NodePtr first;
        size_t count;
    };
    std::vector<Case> cases = {
        {"b", b, 1},         {"a", a, 1},          {"a/b", ab, 1},    {"a/c/b", acb, 1},
        {"//b", ab, 4},      {"//deep", deep, 1},  {"//c/b", acb, 1}, {"*", a, 3},
        {"a/*", ab, 2},      {"pa*", panel, 1},    {"missing", nullptr, 0},
        {"//missing", nullptr, 0},                 {"a/missing", nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->childNodeWithName(c.path), c.first) << c.path;
        EXPECT_EQ(root->childrenWithName(c.path).size(), c.count) << c.path;
    }
    // "//" searches the subtree of the node asked; "/" starts at the root.
    EXPECT_EQ(panel->childNodeWithName("//b"), deepb);
    // A leading "/" resolves from the root even when asked of a deep node.
    EXPECT_EQ(deep->childNodeWithName("/a/c"), ac);
    // The subscript operator finds a direct child by name.
    EXPECT_EQ((*root)["panel"], panel);
    EXPECT_EQ(namesOf(root->childrenWithName("//b")), (std::vector<std::string>(4, "b")));
    EXPECT_EQ(root->childrenWithName("//b")[3], deepb) << "depth first, in tree order";
}

TEST(NodeTree, MoveToParentKeepsTheOnScreenPlace) {
    auto scene = Scene::create({768, 1024});
    auto from = Node::create(), to = Node::create();
    from->position = {100, 50};
    from->zRotation = 0.5;
    from->setScale(2);
    to->position = {-30, 200};
    to->zRotation = -1.2;
    to->xScale = 0.5;
    to->yScale = 0.5;
    scene->addChild(from);
    scene->addChild(to);
    auto node = BoxNode::make(10, 20, {7, -3});
    node->zRotation = 0.25;
    node->xScale = -1;  // mirrored
    from->addChild(node);

    Point corner{5, 10};
    // Records where the corner lies in the scene before the move, to compare after it.
    Point before = node->convertPointToNode(corner, *scene);
    double rotationBefore = node->sceneRotation();
    node->moveToParent(to);
    EXPECT_EQ(node->parent(), to.get());
    expectNear(node->convertPointToNode(corner, *scene), before);
    // The node's origin stays where from had put it, at its local (7, -3).
    expectNear(node->convertPointToNode({0, 0}, *scene), from->convertPointToNode({7, -3}, *scene));
    EXPECT_NEAR(node->sceneRotation(), rotationBefore, 1e-9);
    EXPECT_LT(node->xScale, 0) << "a mirrored node stays mirrored";
    // In the scene the node is scaled by -1 × 2 = -2 in x and 2 in y; under to's 0.5 scale the
    // local scales become -2 / 0.5 = -4 and 2 / 0.5 = 4.
    EXPECT_NEAR(node->xScale, -4, 1e-9);
    EXPECT_NEAR(node->yScale, 4, 1e-9);
}

TEST(NodeTree, UserDataIsSharedByReference) {
    auto a = Node::create(), b = Node::create();
    // An unset key reads as a null value.
    EXPECT_TRUE(a->userValue("k").isNull());
    a->setUserValue("k", 3);
    // Assigning userData shares one dictionary, so b's write shows through a.
    b->userData = a->userData;
    b->setUserValue("k", "changed");
    EXPECT_EQ(a->userValue("k").stringOr(""), "changed");
}

// MARK: - Geometry

TEST(NodeGeometry, AccumulatedFrameUnitesChildrenInParentSpace) {
    auto group = Node::create();
    group->position = {100, 0};
    group->setScale(2);
    group->addChild(BoxNode::make(10, 10, {0, 0}));
    group->addChild(BoxNode::make(4, 4, {20, 20}));
    // A plain node's frame is a zero-size rect at its position.
    EXPECT_EQ(group->frame(), Rect(100, 0, 0, 0)) << "a plain node has no content";
    // Children span (-5,-5)...(22,22) in the group; doubled and moved by (100, 0).
    EXPECT_EQ(group->calculateAccumulatedFrame(), Rect(90, -10, 54, 54));

    // (140, 40) lies inside the accumulated frame, which spans x 90–144 and y -10–44; (80, 0) lies
    // left of it.
    EXPECT_TRUE(group->containsPoint({140, 40}));
    EXPECT_FALSE(group->containsPoint({80, 0}));
    auto empty = Node::create();
    EXPECT_FALSE(empty->containsPoint({0, 0})) << "no content, nothing to touch";
}

TEST(NodeGeometry, ConversionsAndInheritedState) {
    auto scene = Scene::create({768, 1024});
    auto parent = Node::create(), child = Node::create();
    parent->position = {10, 20};
    parent->zRotation = std::numbers::pi / 2;
    parent->alpha = 0.5;
    child->position = {5, 0};
    child->alpha = 0.4;
    scene->addChild(parent);
    parent->addChild(child);

    // The 90° parent turns the child's (5, 0) into (0, 5), and adding the parent's position (10,
    // 20) gives (10, 25).
    expectNear(child->convertPointToNode({0, 0}, *scene), {10, 25});
    expectNear(scene->convertPointToNode({10, 25}, *child), {0, 0});
    expectNear(child->convertPointFromNode({10, 25}, *scene), {0, 0});
    EXPECT_EQ(child->scene(), scene.get());
    // Alpha multiplies down the tree: 0.5 × 0.4 = 0.2.
    EXPECT_NEAR(child->effectiveAlpha(), 0.2, 1e-12);
    EXPECT_FALSE(child->isHiddenInTree());
    parent->hidden = true;
    EXPECT_TRUE(child->isHiddenInTree());
    EXPECT_TRUE(child->inParentHierarchy(*scene));
    EXPECT_FALSE(scene->inParentHierarchy(*child));
}

TEST(NodeGeometry, NodesAtPointFrontFirst) {
    auto root = Node::create();
    auto low = BoxNode::make(100, 100), high = BoxNode::make(100, 100), later = BoxNode::make(100, 100);
    low->name = "low";
    high->name = "high";
    later->name = "later";
    high->zPosition = 5;
    root->addChild(low);
    root->addChild(high);
    root->addChild(later);
    root->addChild(BoxNode::make(10, 10, {200, 200}));
    // high comes first for its zPosition of 5, then later ahead of low as the later sibling at
    // equal z. The small box at (200, 200) does not cover the point.
    EXPECT_EQ(namesOf(root->nodesAtPoint({10, 10})), (std::vector<std::string>{"high", "later", "low"}));
}

// MARK: - Copies

TEST(NodeCopy, DeepCopyKeepsClassesPropertiesAndOwnUserData) {
    auto root = named("root");
    root->position = {1, 2};
    root->zRotation = 0.3;
    root->alpha = 0.7;
    root->isPaused = true;
    auto list = std::make_shared<fnd::Array>();
    list->push_back(1);
    list->push_back(2);
    root->setUserValue("list", list);
    auto box = BoxNode::make(10, 20, {5, 5});
    box->name = "box";
    root->addChild(box);
    box->addChild(named("leaf"));

    NodePtr copy = root->copy();
    EXPECT_EQ(copy->name, "root");
    EXPECT_EQ(copy->position, Point(1, 2));
    EXPECT_DOUBLE_EQ(copy->zRotation, 0.3);
    EXPECT_DOUBLE_EQ(copy->alpha, 0.7);
    EXPECT_TRUE(copy->isPaused);
    EXPECT_EQ(copy->parent(), nullptr);
    // A cast that succeeds shows the copy kept the BoxNode class, not just Node.
    auto boxCopy = nodeCast<BoxNode>(copy->childNodeWithName("box"));
    ASSERT_NE(boxCopy, nullptr) << "subclass kept through makeCopy";
    EXPECT_NE(boxCopy, box);
    EXPECT_EQ(boxCopy->frame(), box->frame());
    EXPECT_NE(copy->childNodeWithName("box/leaf"), nullptr);

    ASSERT_NE(copy->userData, nullptr);
    // The copy gets its own dictionary with equal values. Its list is a separate array too, so
    // appending to it leaves the original's two elements.
    EXPECT_NE(copy->userData, root->userData);
    EXPECT_EQ(copy->userValue("list"), root->userValue("list"));
    copy->userValue("list").asArray()->push_back(3);
    EXPECT_EQ(root->userValue("list").asArray()->size(), 2u);
}

// MARK: - Scene

TEST(SceneGeometry, VisibleRectIsTheAspectFillPartOfTheScene) {
    auto scene = Scene::create({768, 1024});
    // The default anchor centres the scene, so its frame starts at minus half its size.
    EXPECT_EQ(scene->frame(), Rect(-384, -512, 768, 1024));
    EXPECT_EQ(scene->visibleRect(), scene->frame()) << "without a view: the whole scene";
    ASSERT_NE(scene->physicsWorld, nullptr);

    struct Case {
        Size screen;
        Rect visible;
    };
    // Aspect fill keeps the dimension that fits. A 450×800 screen has ratio 0.5625, so the full
    // height of 1024 shows with 1024 × 0.5625 = 576 of width, from -288. A 1024×512 screen shows
    // the full width of 768 and 768 / 2 = 384 of height, from -192.
    for (const Case& c : {Case{{450, 800}, Rect(-288, -512, 576, 1024)}, Case{{768, 1024}, Rect(-384, -512, 768, 1024)},
                          Case{{1024, 512}, Rect(-384, -192, 768, 384)}}) {
        View view(c.screen);
        view.presentScene(scene);
        Rect r = scene->visibleRect();
        EXPECT_NEAR(r.minX(), c.visible.minX(), 1e-9);
        EXPECT_NEAR(r.minY(), c.visible.minY(), 1e-9);
        EXPECT_NEAR(r.width(), c.visible.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.visible.height(), 1e-9);
    }

    auto corner = Scene::create({100, 200});
    // An anchor of (0, 0) puts the frame's origin at the scene's lower-left corner.
    corner->anchorPoint = {0, 0};
    EXPECT_EQ(corner->frame(), Rect(0, 0, 100, 200));
}
