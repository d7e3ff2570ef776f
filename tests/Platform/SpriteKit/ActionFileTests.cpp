/*
 * Tests building actions from a JSON object of named action descriptions. It covers each type's
 * effect on a node, timing curves, stretching a named action to a new duration, the errors
 * reported for bad entries and unusable files, the shared file behind Action::named, and reading
 * mangled or truncated copies of the bundled file. Errors are read back as captured "error"
 * events, each prefixed with the label passed in. Actions are driven directly on single nodes in
 * 1/60 s steps, with no tree walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/ActionFile.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/EventCapture.h"
#include "Support/JsonMutations.h"

using namespace sk;

namespace {

// Runs the action on the node in 1/60 s steps for `seconds`.
void runFor(Node& node, const ActionPtr& action, double seconds) {
    // The 1e-9 margin keeps float drift in the running sum from adding a frame: for 1.0 s, t after
    // 60 steps can sit just below 1.0, and without the margin a 61st step would run.
    node.runAction(action);
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) node.updateActions(1.0 / 60);
}

bool near(Point a, Point b) { return (a - b).length() < 1e-9; }

// The label prefixes the reader's error messages, as the expected texts below show.
std::shared_ptr<const ActionFile> fileOf(const std::string& text, const std::string& label = "Test.json") {
    return ActionFile::fromString(text, label);
}

// The bundled file must load without any error event, and every name it lists must build an
// action.
TEST(ActionFileTest, TheBundledFileIsClean) {
    zmtest::EventCapture events;
    auto file = ActionFile::load(std::string(ZM_SOURCE_DIR) + "/resources/Actions.json");
    EXPECT_TRUE(events.texts("error").empty()) << ::testing::PrintToString(events.texts("error"));
    ASSERT_FALSE(file->names().empty());
    for (const auto& name : file->names()) EXPECT_TRUE(file->action(name)) << name;
}

// Each type, run to its end on a sprite, leaves the node as the type promises.
TEST(ActionFileTest, EveryTypeActsOnTheNode) {
    struct Case {
        const char* json;
        std::function<bool(const SpriteNode&)> check;
    };
    // Each case runs for 1 s from position (1, 2), rotation 0.5, scale 2, alpha 0.5 and size 10 by
    // 20. So moveBy (10, -5) ends at (11, -3), rotateBy 1 at 1.5, scaleBy 2 at 4, fadeAlphaBy
    // -0.25 at 0.25, and three repeats of moveBy 1 at x 4.
    const Case cases[] = {
        {R"({"type": "moveBy", "x": 10, "y": -5, "duration": 0.2})", [](auto& n) { return near(n.position, {11, -3}); }},
        {R"({"type": "moveTo", "x": 7, "y": 8, "duration": 0.1})", [](auto& n) { return n.position == Point(7, 8); }},
        {R"({"type": "moveToX", "x": 7})", [](auto& n) { return n.position == Point(7, 2); }},
        {R"({"type": "moveToY", "y": 7})", [](auto& n) { return n.position == Point(1, 7); }},
        {R"({"type": "rotateBy", "angle": 1, "duration": 0.1})", [](auto& n) { return std::abs(n.zRotation - 1.5) < 1e-9; }},
        {R"({"type": "rotateTo", "angle": -1})", [](auto& n) { return std::abs(n.zRotation + 1) < 1e-9; }},
        {R"({"type": "scaleTo", "scale": 3})", [](auto& n) { return n.xScale == 3 && n.yScale == 3; }},
        {R"({"type": "scaleTo", "x": 3, "y": 4})", [](auto& n) { return n.xScale == 3 && n.yScale == 4; }},
        {R"({"type": "scaleBy", "scale": 2})", [](auto& n) { return n.xScale == 4 && n.yScale == 4; }},
        {R"({"type": "scaleXTo", "x": 5})", [](auto& n) { return n.xScale == 5 && n.yScale == 2; }},
        {R"({"type": "scaleYTo", "y": 5})", [](auto& n) { return n.xScale == 2 && n.yScale == 5; }},
        {R"({"type": "resizeToWidth", "width": 40})", [](auto& n) { return n.size == Size(40, 20); }},
        {R"({"type": "resizeToHeight", "height": 40})", [](auto& n) { return n.size == Size(10, 40); }},
        {R"({"type": "fadeOut", "duration": 0.1})", [](auto& n) { return n.alpha == 0; }},
        {R"({"type": "fadeIn", "duration": 0.1})", [](auto& n) { return n.alpha == 1; }},
        {R"({"type": "fadeAlphaTo", "alpha": 0.25})", [](auto& n) { return n.alpha == 0.25; }},
        {R"({"type": "fadeAlphaBy", "alpha": -0.25})", [](auto& n) { return n.alpha == 0.25; }},
        {R"({"type": "colorize", "color": "#FF0000", "blendFactor": 0.5})",
         [](auto& n) { return n.color == Color::red() && n.colorBlendFactor == 0.5; }},
        {R"({"type": "hide"})", [](auto& n) { return n.hidden; }},
        {R"({"type": "sequence", "actions": [{"type": "hide"}, {"type": "unhide"}]})", [](auto& n) { return !n.hidden; }},
        {R"({"type": "group", "actions": [{"type": "moveToX", "x": 9}, {"type": "fadeAlphaTo", "alpha": 0}]})",
         [](auto& n) { return n.position.x == 9 && n.alpha == 0; }},
        {R"({"type": "repeat", "count": 3, "action": {"type": "moveBy", "x": 1, "duration": 0.1}})",
         [](auto& n) { return near(n.position, {4, 2}); }},
        {R"({"type": "wait", "duration": 0.1, "range": 0.05})", [](auto& n) { return n.position == Point(1, 2); }},
        {R"({"type": "speedTo", "speed": 0.5})", [](auto& n) { return n.speed == 0.5; }},
        {R"({"type": "setTexture", "texture": "NoSuchImage"})",
         [](auto& n) { return n.texture && n.texture->name() == "NoSuchImage"; }},
        {R"({"type": "animate", "textures": ["A", "B"], "timePerFrame": 0.05})",
         [](auto& n) { return n.texture && n.texture->name() == "B"; }},
    };
    zmtest::EventCapture events;  // missing images print console lines
    for (const auto& c : cases) {
        // Wraps the case as the only entry, named "a", of a one-action file.
        auto file = fileOf(std::string(R"({"a": )") + c.json + "}");
        auto action = file->action("a");
        ASSERT_TRUE(action) << c.json;
        auto node = SpriteNode::withColor(Color::white(), Size(10, 20));
        node->position = {1, 2};
        node->zRotation = 0.5;
        node->setScale(2);
        node->alpha = 0.5;
        runFor(*node, action, 1.0);
        EXPECT_TRUE(c.check(*node)) << c.json;
        // Every case, the 0.3 s repeat included, must have finished within the second.
        EXPECT_FALSE(node->hasActions()) << c.json;
    }
    // Those console lines are not of kind "error", so this list stays empty.
    EXPECT_TRUE(events.texts("error").empty());
}

// removeFromParent detaches the node within a tenth of a second. repeatForever of a 1-radian turn
// per 0.5 s gives 4 radians after 2 s, keeps running, and reports an infinite duration.
TEST(ActionFileTest, RemoveFromParentAndRepeatForever) {
    auto file = fileOf(R"({"gone": {"type": "removeFromParent"},
                           "spin": {"type": "repeatForever", "action": {"type": "rotateBy", "angle": 1, "duration": 0.5}}})");
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    runFor(*child, file->action("gone"), 0.1);
    EXPECT_FALSE(child->parent());

    auto spinner = Node::create();
    runFor(*spinner, file->action("spin"), 2.0);
    EXPECT_NEAR(spinner->zRotation, 4, 1e-6);
    EXPECT_TRUE(spinner->hasActions());
    EXPECT_TRUE(std::isinf(file->action("spin")->duration));
}

// Half a second into a 1 s move of 100, linear is at 50 and easeIn under 45. easeOut on the
// sequence is over 55, whereas each child alone would have reached exactly 50 by then, so the
// curve acts on the sequence's whole time.
TEST(ActionFileTest, TimingShapesTheCurve) {
    auto file = fileOf(R"({"linear": {"type": "moveBy", "x": 100, "duration": 1},
                           "easeIn": {"type": "moveBy", "x": 100, "duration": 1, "timing": "easeIn"},
                           "easeOutSeq": {"type": "sequence", "timing": "easeOut", "actions": [
                               {"type": "moveBy", "x": 50, "duration": 0.5}, {"type": "moveBy", "x": 50, "duration": 0.5}]}})");
    auto linear = Node::create(), easeIn = Node::create(), easeOut = Node::create();
    runFor(*linear, file->action("linear"), 0.5);
    runFor(*easeIn, file->action("easeIn"), 0.5);
    runFor(*easeOut, file->action("easeOutSeq"), 0.5);
    EXPECT_NEAR(linear->position.x, 50, 1e-6);
    EXPECT_LT(easeIn->position.x, 45);
    EXPECT_GT(easeOut->position.x, 55) << "timing applies to a composite's time";
}

// Stretching scales every part by the same factor. The 0.2 + 0.1 + 0.2 = 0.5 s sequence asked for
// 1.0 s becomes 0.4 + 0.2 + 0.4, and 36 more frames (0.6 s) after the first move finish it at x
// 20.
TEST(ActionFileTest, NamedWithDurationStretchesEveryPart) {
    auto file = fileOf(R"({"pop": {"type": "sequence", "actions": [
                               {"type": "moveBy", "x": 10, "duration": 0.2},
                               {"type": "wait", "duration": 0.1},
                               {"type": "moveBy", "x": 10, "duration": 0.2}]},
                           "now": {"type": "hide"}})");
    auto base = file->action("pop");
    ASSERT_TRUE(base);
    EXPECT_NEAR(base->duration, 0.5, 1e-9);
    auto slow = file->action("pop", 1.0);
    ASSERT_TRUE(slow);
    EXPECT_NEAR(slow->duration, 1.0, 1e-9);
    auto node = Node::create();
    runFor(*node, slow, 0.4);
    EXPECT_NEAR(node->position.x, 10, 1e-6) << "the first move now takes 0.4 s";
    for (int i = 0; i < 36; ++i) node->updateActions(1.0 / 60);
    EXPECT_NEAR(node->position.x, 20, 1e-6);
    EXPECT_FALSE(node->hasActions());

    EXPECT_EQ(file->action("now", 3.0), file->action("now")) << "an instant action has nothing to stretch";
    // An unknown name gives nothing even when a duration is asked for.
    EXPECT_FALSE(file->action("absent", 1.0));
}

// An entry with any error, even deep inside a sequence or repeat, is left out whole, so only
// "good" survives. The expected messages are sorted by entry name and give the path down to the
// bad field. Types are not converted: the string "1" for an angle is refused, and an instant type
// such as hide refuses a duration field.
TEST(ActionFileTest, BadEntriesAreReportedAndLeftOut) {
    zmtest::EventCapture events;
    auto file = fileOf(R"({
        "good": {"type": "fadeIn", "duration": 0.2},
        "typo": {"type": "scaleToo", "scale": 1},
        "missing": {"type": "scaleBy", "duration": 1},
        "nested": {"type": "sequence", "actions": [{"type": "hide"}, {"type": "rotateBy", "angle": "1"}]},
        "inner": {"type": "repeat", "count": -1, "action": {"type": "wait", "duration": -2}},
        "extra": {"type": "hide", "duration": 1},
        "bad": 5})",
                       "Bad.json");
    EXPECT_EQ(file->names(), std::vector<std::string>{"good"});
    EXPECT_TRUE(file->action("good"));
    EXPECT_FALSE(file->action("typo"));
    EXPECT_EQ(events.texts("error"),
              (std::vector<std::string>{
                  "Bad.json: 'bad': an action must be an object, not a number",
                  "Bad.json: 'extra': unknown field 'duration'",
                  "Bad.json: 'inner'.action: field 'duration' must not be negative",
                  "Bad.json: 'inner': field 'count' must not be negative",
                  "Bad.json: 'missing': missing field 'scale'",
                  "Bad.json: 'nested'.actions[1]: field 'angle' must be a number, not a string",
                  "Bad.json: 'typo': unknown action type 'scaleToo'",
              }));
}

// Each unusable text gives no names and exactly one error beginning with the listed text; rfind at
// position 0 is a starts-with test. An empty object is usable and reports nothing.
TEST(ActionFileTest, UnusableFilesGiveNoActions) {
    struct Case {
        const char* text;
        const char* error;  // "" for none
    };
    const Case cases[] = {
        {"", "Broken.json: not valid JSON"},
        {R"({"a": {"type": "hide"})", "Broken.json: not valid JSON"},
        {"[1, 2]", "Broken.json: the action file must be an object of named actions, not an array"},
        {"{}", ""},
    };
    for (const auto& c : cases) {
        zmtest::EventCapture events;
        auto file = fileOf(c.text, "Broken.json");
        EXPECT_TRUE(file->names().empty()) << c.text;
        auto errors = events.texts("error");
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.text;
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.text;
        }
    }
    // Captures whatever the failed read reports; only the empty result is checked.
    zmtest::EventCapture events;
    EXPECT_TRUE(ActionFile::load("/nonexistent/Actions.json")->names().empty());
}

// Action::named reads the shared file and keeps the built action, returning the same object again;
// a duration stretches it, here to 2 s. Setting null goes back to the bundled file, where the kept
// "blink" is no longer found.
TEST(ActionFileTest, NamedActionsComeFromTheSharedFile) {
    ActionFile::setShared(fileOf(R"({"blink": {"type": "sequence", "actions": [{"type": "hide"}, {"type": "wait", "duration": 0.5}]}})"));
    auto blink = Action::named("blink");
    ASSERT_TRUE(blink);
    EXPECT_EQ(Action::named("blink"), blink) << "built once and kept";
    EXPECT_NEAR(Action::named("blink", 2)->duration, 2, 1e-9);
    EXPECT_FALSE(Action::named("nothing"));
    EXPECT_FALSE(Action::named("nothing", 1));

    ActionFile::setShared(nullptr);  // back to the bundle's file
    EXPECT_TRUE(Action::named("PopupAppear"));
    EXPECT_FALSE(Action::named("blink"));
}

// Wrong values anywhere in the bundled file never crash the reader.
TEST(ActionFileTest, SurvivesMangledEntries) {
    auto text = fnd::Files::readText(std::string(ZM_SOURCE_DIR) + "/resources/Actions.json");
    ASSERT_TRUE(text);
    zmtest::EventCapture events;
    // Each mutated text is read, and every name it still yields is built at 0.5 s and run past its
    // end; passing means no crash.
    for (const auto& mangled : zmtest::jsonMutations(*text)) {
        auto file = fileOf(mangled, "Mangled.json");
        for (const auto& name : file->names()) {
            auto node = SpriteNode::create();
            runFor(*node, file->action(name, 0.5), 0.6);
        }
    }
    // A truncated copy is invalid JSON, so none may yield a partial set of names.
    for (const auto& cut : zmtest::truncations(*text, 11)) EXPECT_TRUE(fileOf(cut, "Cut.json")->names().empty());
}

} // namespace
