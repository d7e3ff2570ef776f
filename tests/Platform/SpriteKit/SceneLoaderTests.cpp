/*
 * Exercises loading JSON scene files into node trees: every node kind and its fields, how user
 * data is typed, when load hooks run, how files are found by name or path, error messages that
 * name the file and the node's path, and survival of mangled or deeply nested input. The fixture
 * registers two game-like classes with the shared class registry and points the main bundle at the
 * fixture root and at a temporary directory holding a generated texture. It restores the bundle
 * roots and purges the texture cache afterwards. The two classes count their constructions and log
 * each didLoadFromSceneFile call into shared lists that SetUp empties.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/ShapeNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/EventCapture.h"
#include "Support/JsonMutations.h"
#include "Support/TempDir.h"

using namespace sk;

namespace {

// A function-local static outlives each test, so SetUp has to clear it before every test.
std::vector<std::string>& hookOrder() {
    static std::vector<std::string> order;
    return order;
}
// A test uses this count to show that a file which fails to load builds none of its nodes.
int& constructed() {
    static int count = 0;
    return count;
}

// Game-like classes: they count their construction and record the load hook with what they
// could see at that moment.
class TestPanel : public Node, public SceneFileNode {
public:
    TestPanel() { ++constructed(); }
    std::string className() const override { return "TestPanel"; }
    void didLoadFromSceneFile() override {
        // Logging the child count and the "anim" user value shows whether children were attached
        // and user data set before the hook ran.
        hookOrder().push_back("panel:" + std::to_string(children().size()) + ":" + userValue("anim").stringOr(""));
    }
};

class TestButton : public SpriteNode, public SceneFileNode {
public:
    TestButton() { ++constructed(); }
    std::string className() const override { return "TestButton"; }
    void didLoadFromSceneFile() override {
        // Logs the hover name and whether the button already has a parent (1 or 0) when its hook
        // runs.
        hookOrder().push_back("button:" + userValue("hoverName").stringOr("") + ":" + std::to_string(parent() != nullptr));
    }
};

// Fixture files are found under ZM_TEST_FIXTURES, the same root SetUp hands to the bundle.
std::string fixture(const std::string& name) { return std::string(ZM_TEST_FIXTURES) + "/Scenes/" + name; }

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each class is registered with its kind; the loader checks a node's declared kind against
        // it, as the kind-mismatch case below shows.
        ClassRegistry::shared().registerClass<TestPanel>("TestPanel", "node");
        ClassRegistry::shared().registerClass<TestButton>("TestButton", "sprite");
        hookOrder().clear();
        constructed() = 0;
        // A 40 x 20 pixel image: 20 x 10 points.
        fnd::Image dot{40, 20, std::vector<uint8_t>(40 * 20 * 4, 255)};
        // Written under the temporary root as Textures/Dot.png, so the texture named "Dot" in the
        // fixture resolves through the bundle.
        ASSERT_TRUE(dot.writePNG(textures_.file("Textures/Dot.png")));
        savedRoots_ = fnd::Bundle::main().roots();
        // The fixture root serves the scene files and the temporary root the texture; the previous
        // roots are saved so TearDown can put them back.
        fnd::Bundle::main().setRoots({ZM_TEST_FIXTURES, textures_.path()});
        // Purging makes textures load from the new roots rather than from entries cached by an
        // earlier test.
        Texture::purgeCache();
    }
    void TearDown() override {
        fnd::Bundle::main().setRoots(savedRoots_);
        Texture::purgeCache();
    }

    zmtest::EventCapture quiet_;  // console lines of missing resources
    zmtest::TempDir textures_;
    std::vector<std::string> savedRoots_;
};

TEST_F(SceneLoaderTest, BuildsEveryKindWithItsFields) {
    zmtest::EventCapture events;
    auto scene = loadSceneFile(fixture("LoaderGood.json"));
    // Printing the captured errors makes a failed load explain itself in the test output.
    ASSERT_TRUE(scene) << ::testing::PrintToString(events.texts("error"));
    EXPECT_TRUE(events.texts("error").empty());
    EXPECT_EQ(events.texts("console").size(), 1u) << "the missing particle file, once";

    EXPECT_EQ(scene->name, "good");
    EXPECT_EQ(scene->size, Size(768, 1248));
    EXPECT_EQ(scene->anchorPoint, Point(0.5, 0.25));
    EXPECT_EQ(scene->backgroundColor, *Color::fromHex("#102030"));
    // The six are the panel, ring, line, sparks, fizzle and window nodes looked up below.
    ASSERT_EQ(scene->children().size(), 6u);

    // The cast yields null for a node of another class, so this also proves the registered class
    // was constructed.
    auto panel = nodeCast<TestPanel>(scene->childNodeWithName("panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->position, Point(10, -20));
    EXPECT_EQ(panel->zPosition, 5);
    EXPECT_EQ(panel->zRotation, 0.5);
    EXPECT_EQ(panel->xScale, 2);
    EXPECT_EQ(panel->yScale, 3);
    EXPECT_EQ(panel->alpha, 0.5);
    EXPECT_TRUE(panel->hidden);
    EXPECT_TRUE(panel->isPaused);
    EXPECT_EQ(panel->speed, 2);
    EXPECT_TRUE(panel->userInteractionEnabled);

    auto button = nodeCast<TestButton>(panel->childNodeWithName("playBtn"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->texture);
    EXPECT_EQ(button->texture->name(), "Dot");
    EXPECT_EQ(button->size, Size(20, 10)) << "a sprite without a size takes its texture's";
    EXPECT_EQ(button->anchorPoint, Point(0, 1));
    EXPECT_EQ(button->color, Color::red());
    EXPECT_EQ(button->colorBlendFactor, 0.25);
    EXPECT_EQ(button->blendMode, BlendMode::Add);
    auto sized = nodeCast<SpriteNode>(panel->childNodeWithName("sized"));
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->size, Size(30, 40));

    auto title = nodeCast<LabelNode>(panel->childNodeWithName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->fontName, "Aachen-Regular");
    EXPECT_EQ(title->fontSize, 25);
    EXPECT_EQ(title->fontColor, Color::green());
    EXPECT_EQ(title->horizontalAlignmentMode, LabelHorizontalAlignment::Left);
    EXPECT_EQ(title->verticalAlignmentMode, LabelVerticalAlignment::Top);
    EXPECT_EQ(title->numberOfLines, 2);
    EXPECT_EQ(title->preferredMaxLayoutWidth, 200);

    auto ring = nodeCast<ShapeNode>(scene->childNodeWithName("ring"));
    ASSERT_TRUE(ring && ring->path);
    // A width of 100 centred on 0 means a circle of radius 50 about the node's origin; the 0.5
    // tolerance leaves room for rounding in the box.
    Rect box = ring->path->boundingBox();
    EXPECT_NEAR(box.width(), 100, 0.5);
    EXPECT_NEAR(box.midX(), 0, 0.5);
    EXPECT_EQ(ring->fillColor, Color::blue());
    EXPECT_EQ(ring->lineWidth, 3);
    EXPECT_EQ(ring->lineCap, LineCap::Round);
    auto line = nodeCast<ShapeNode>(scene->childNodeWithName("line"));
    ASSERT_TRUE(line && line->path);
    // The line is one open subpath through three points.
    ASSERT_EQ(line->path->subpaths().size(), 1u);
    EXPECT_FALSE(line->path->subpaths()[0].closed);
    EXPECT_EQ(line->path->subpaths()[0].points.size(), 3u);

    auto sparks = nodeCast<EmitterNode>(scene->childNodeWithName("sparks"));
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->particleBirthRate, 40);
    EXPECT_EQ(sparks->numParticlesToEmit, 12);
    EXPECT_EQ(sparks->particleColor, *Color::fromHex("#FFCC00"));
    auto fizzle = nodeCast<EmitterNode>(scene->childNodeWithName("fizzle"));
    ASSERT_TRUE(fizzle);
    EXPECT_EQ(fizzle->particleBirthRate, 0) << "a missing particle file leaves the emitter silent";

    auto window = nodeCast<CropNode>(scene->childNodeWithName("window"));
    ASSERT_TRUE(window);
    // The mask is built by the loader but kept off the child list, so it has no parent.
    auto mask = nodeCast<SpriteNode>(window->maskNode);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->size, Size(100, 50));
    EXPECT_FALSE(mask->parent()) << "the mask is not part of the tree";
    EXPECT_EQ(window->children().size(), 2u);
    EXPECT_EQ(nodeCast<SpriteNode>(window->childNodeWithName("inside"))->color, Color::yellow());
}

TEST_F(SceneLoaderTest, UserDataKeepsIntegersAndFractionsApart) {
    auto scene = loadSceneFile(fixture("LoaderGood.json"));
    ASSERT_TRUE(scene && scene->userData);
    // Wrapping userData in a Value gives indexed access for checking how each JSON number was
    // typed.
    const fnd::Value data(scene->userData);
    EXPECT_TRUE(data["autoConvertDropShadow"].isBool());
    EXPECT_TRUE(data["count"].isInteger());
    EXPECT_TRUE(data["ratio"].isDouble());
    EXPECT_TRUE(data["whole"].isDouble()) << "2.0 stays a fraction";
    EXPECT_EQ(data["nested"]["k"], fnd::Value("v"));
    auto tags = data["tags"].asArray();
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->size(), 5u);
    EXPECT_TRUE((*tags)[1].isInteger());
    EXPECT_TRUE((*tags)[2].isDouble());
    EXPECT_TRUE((*tags)[3].isBool());
    EXPECT_TRUE((*tags)[4].isNull());

    // A leading "//" searches the whole tree, which is how the button under the panel is reached
    // from the scene.
    auto button = scene->childNodeWithName("//playBtn");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->userValue("offsetY").isInteger());
    // A negative whole number is still typed as an integer.
    EXPECT_EQ(button->userValue("offsetY").intOr(0), -4);
}

// The panel's entry comes after its button's, and the panel already counts three children, so
// hooks run children first once the tree is complete.
TEST_F(SceneLoaderTest, HooksRunOnceTheTreeIsBuiltChildrenFirst) {
    auto scene = loadSceneFile(fixture("LoaderGood.json"));
    ASSERT_TRUE(scene);
    // The button sees its user data and its parent; the panel sees its three children.
    EXPECT_EQ(hookOrder(), (std::vector<std::string>{"button:Dot_Hover:1", "panel:3:PopupAppear"}));
}

TEST_F(SceneLoaderTest, FindsSceneFilesByNameOrPath) {
    zmtest::EventCapture events;
    // A bare name, the name with .sks or .json, and a full path all resolve to the same scene.
    for (const std::string& name :
         std::vector<std::string>{"LoaderGood", "LoaderGood.sks", "LoaderGood.json", fixture("LoaderGood.json")}) {
        auto scene = loadScene(name);
        ASSERT_TRUE(scene) << name;
        EXPECT_EQ(scene->name, "good") << name;
    }
    EXPECT_FALSE(loadScene("NoSuchScene"));
    EXPECT_FALSE(loadScene(""));
    EXPECT_FALSE(loadScene(fixture("NoSuchScene.json")));
    // A name that climbs with ".." finds nothing.
    EXPECT_FALSE(loadScene("../Scenes/LoaderGood"));
    EXPECT_TRUE(events.texts("error").empty()) << "a missing file is the caller's to report";
}

TEST_F(SceneLoaderTest, BadFilesFailNamingFileAndNodePath) {
    struct Case {
        const char* file;
        const char* message;
    };
    // Each message is only the expected start of the error text.
    const Case cases[] = {
        {"BadTruncated.json", "BadTruncated.json: not valid JSON (parse error at line 2"},
        {"BadUnknownClass.json", "BadUnknownClass.json: children[1] 'playBtn' (sprite): unknown class 'TestButon'"},
        {"BadKindMismatch.json",
         "BadKindMismatch.json: children[0] 'playBtn' (label): class 'TestButton' is of kind sprite, not label"},
        {"BadWrongType.json",
         "BadWrongType.json: children[0].children[0] 'title' (label): field 'fontSize' must be a number, not a string"},
        {"BadUnknownField.json", "BadUnknownField.json: children[0] 'bg' (sprite): unknown field 'positon'"},
        {"BadRoot.json", "BadRoot.json: scene: a node must be an object, not an array"},
        {"BadChildScene.json", "BadChildScene.json: children[0] 'inner' (scene): a scene cannot be a child node"},
        {"BadMask.json", "BadMask.json: children[0].mask (sprite): field 'size' must be [width, height]"},
        {"BadPath.json", "BadPath.json: children[0] 'ring' (shape): path: a path needs exactly one of"},
    };
    for (const auto& c : cases) {
        zmtest::EventCapture events;
        EXPECT_FALSE(loadSceneFile(fixture(c.file))) << c.file;
        auto errors = events.texts("error");
        ASSERT_EQ(errors.size(), 1u) << c.file << ": " << ::testing::PrintToString(errors);
        // rfind(message, 0) == 0 holds only when the error starts with the expected text, so
        // details after that prefix, such as the rest of a parse error, may vary.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
        // The file name also travels as a structured field of the error event, not only in its
        // text.
        EXPECT_EQ(events.events()[0].fields.at("file"), fnd::Value(c.file));
    }
    // This is summed over all nine files, some of which name TestButton.
    EXPECT_EQ(constructed(), 0) << "a bad file makes none of its nodes";
}

TEST_F(SceneLoaderTest, ReportsEveryFaultOfAFile) {
    zmtest::EventCapture events;
    // Three faults in one file: loading does not stop at the first, and each is reported in
    // document order.
    EXPECT_FALSE(loadSceneFromString(R"({"size": "big", "children": [{"kind": "blob"}, {"alpha": true}]})", "Many.json"));
    EXPECT_EQ(events.texts("error"), (std::vector<std::string>{
                                         "Many.json: scene (scene): field 'size' must be [width, height] (two "
                                         "numbers, not negative), not a string",
                                         "Many.json: children[0] (blob): unknown kind 'blob'",
                                         "Many.json: children[1] (node): field 'alpha' must be a number, not a Boolean",
                                     }));
}

TEST_F(SceneLoaderTest, NodesFromSceneTakesOneNamedNodeOut) {
    // The named node comes back detached from its scene.
    auto panel = nodesFromScene("LoaderGood", "panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(nodeCast<TestPanel>(panel)) << "a direct child comes before a deeper namesake";
    EXPECT_FALSE(panel->parent());

    auto inside = nodesFromScene("LoaderGood", "inside");
    ASSERT_TRUE(inside);
    EXPECT_FALSE(inside->parent());
    // A slash-separated path reaches a node nested under window.
    EXPECT_TRUE(nodesFromScene("LoaderGood", "window/deep"));

    EXPECT_FALSE(nodesFromScene("LoaderGood", "nothing"));
    // An empty name finds nothing.
    EXPECT_FALSE(nodesFromScene("LoaderGood", ""));
    EXPECT_FALSE(nodesFromScene("NoSuchScene", "panel"));
}

TEST_F(SceneLoaderTest, RegistryChecksKindsAndFactories) {
    auto& registry = ClassRegistry::shared();
    {
        zmtest::EventCapture events;
        // "widget" is not a known kind, so registration is refused with one error and the name
        // stays unregistered.
        registry.registerClass<Node>("TestOddKind", "widget");
        EXPECT_FALSE(registry.hasClass("TestOddKind"));
        EXPECT_EQ(events.texts("error").size(), 1u);
    }
    // Built-in class names map to their kinds.
    EXPECT_EQ(registry.kindOf("SKSpriteNode"), "sprite");
    EXPECT_EQ(registry.kindOf("SKEmitterNode"), "emitter");
    EXPECT_EQ(registry.kindOf("SKScene"), "scene");
    // An unregistered class name yields no node.
    EXPECT_FALSE(registry.create("NoSuchClass"));

    // A factory that makes the wrong type fails the load instead of being cast blindly.
    registry.registerClass("TestFakeSprite", "sprite", [] { return Node::create(); });
    zmtest::EventCapture events;
    // The declared kind matches the registration, so only the check on what the factory made can
    // fail this load.
    EXPECT_FALSE(loadSceneFromString(R"({"children": [{"kind": "sprite", "class": "TestFakeSprite"}]})", "Fake.json"));
    EXPECT_EQ(events.texts("error"),
              std::vector<std::string>{
                  "Fake.json: children[0] (sprite): class 'TestFakeSprite' did not make a node of kind sprite"});
}

TEST_F(SceneLoaderTest, ClassNamesTheKindWhenKindIsLeftOut) {
    // The first child has no kind, so it takes sprite from TestButton's registration; the second
    // has neither kind nor class and becomes a plain node.
    auto scene = loadSceneFromString(R"({"children": [{"class": "TestButton", "size": [4, 4]}, {"name": "plain"}]})",
                                     "Implicit.json");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(nodeCast<TestButton>(scene->children()[0]));
    EXPECT_EQ(scene->children()[1]->kind(), "node");
}

// Wrong types, truncations and deep nesting anywhere give a clean failure, never a crash.
TEST_F(SceneLoaderTest, SurvivesMangledInput) {
    auto text = fnd::Files::readText(fixture("LoaderGood.json"));
    ASSERT_TRUE(text);
    zmtest::EventCapture events;
    // Every truncation of the good file must fail to load.
    for (const auto& cut : zmtest::truncations(*text, 7)) EXPECT_FALSE(loadSceneFromString(cut, "Cut.json"));

    int loaded = 0, failed = 0;
    // A mutation may still yield a valid file, so either outcome is allowed, but every failure
    // must come with at least one error.
    for (const auto& mangled : zmtest::jsonMutations(*text)) {
        events.clear();
        if (loadSceneFromString(mangled, "Mangled.json")) {
            ++loaded;
        } else {
            ++failed;
            EXPECT_FALSE(events.texts("error").empty()) << mangled;
        }
    }
    // Both counts above zero show the mutations reach both the success and the failure paths.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);

    std::string deep = R"({"children": [)";
    // Five thousand nested child objects must fail the load with exactly one error.
    for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    deep += "]}";
    events.clear();
    EXPECT_FALSE(loadSceneFromString(deep, "Deep.json"));
    EXPECT_EQ(events.texts("error").size(), 1u);

    std::string deepData = R"({"userData": {"a": )";
    // Deep nesting inside user data must fail the load too.
    for (int i = 0; i < 5000; ++i) deepData += "[";
    for (int i = 0; i < 5000; ++i) deepData += "]";
    deepData += "}}";
    EXPECT_FALSE(loadSceneFromString(deepData, "DeepData.json"));
}

} // namespace
