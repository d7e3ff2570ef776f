// The game's buttons and touch-absorbing nodes: the hit rectangle fixed at set-up, the press
// look, the cancel rule, the press sound and the disabled looks.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SKNodeGrayScale.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMUntouchedBackground.h"
#include "Scene/ZMUntouchedNode.h"
#include "Support/Headless.h"

namespace {

using zmtest::touchAt;

// A 100 x 60 button at (50, 20) in a group at (0, 100) of a scene; the group's space is the
// button's parent space.
class ZMButtonTest : public ::testing::Test {
protected:
    // The select-sound hook stands in for the press sound by writing "click" to the journal. The
    // button is set up only after its size and place are final, because set-up fixes the hit
    // rectangle.
    void SetUp() override {
        selectSoundHook = [this](SMButton*) { journal("click"); };
        group->position = {0, 100};
        scene->addChild(group);
        button->size = {100, 60};
        button->position = {50, 20};
        group->addChild(button);
        button->setupButtonWithSound(std::nullopt, true, [this] { journal("action"); });
    }
    // The hook is global, so it is cleared here; otherwise a later test would call into this
    // fixture's destroyed journal.
    void TearDown() override { selectSoundHook = nullptr; }

    // A touch at a point of the group's space.
    sk::Touches at(double x, double y) const { return touchAt({x, y + 100}); }

    sk::ScenePtr scene = sk::Scene::create({768, 1024});
    sk::NodePtr group = sk::Node::create();
    std::shared_ptr<ZMButton> button = std::make_shared<ZMButton>();
    zmtest::Journal journal;
};

} // namespace

// The rectangle is centred on the button's position (50, 20), so with the 100 x 60 size it spans x
// 0 to 100 and y -10 to 50. Edge points count as inside, and points 0.01 beyond are outside. Each
// case also presses at the centre and releases at the point, so the action runs only for an inside
// release.
TEST_F(ZMButtonTest, TheHitRectangleIsTheSetUpSizeWithItsEdgesWhateverTheScale) {
    EXPECT_EQ(button->buttonSize, sk::Size(100, 60));
    struct Case {
        sk::Point point;
        bool inside;
    };
    const Case cases[] = {{{0, -10}, true},  {{100, 50}, true},   {{0, 50}, true},   {{100, -10}, true},
                          {{-0.01, 20}, false}, {{100.01, 20}, false}, {{50, 50.01}, false}, {{50, -10.01}, false}};
    button->setScale(0.5);  // a later scale changes nothing
    for (const auto& c : cases) {
        EXPECT_EQ(button->hitRectContains(c.point), c.inside) << c.point.x << "," << c.point.y;
        journal.entries.clear();
        button->touchesBegan(at(50, 20));
        button->touchesEnded(at(c.point.x, c.point.y));
        EXPECT_EQ(journal.count("action"), c.inside ? 1u : 0u) << c.point.x << "," << c.point.y;
    }
    // The size at set-up counts its scale.
    auto scaled = std::make_shared<ZMButton>();
    // Scaled by 2 before set-up, the 100 x 60 size is stored as 200 x 120.
    scaled->size = {100, 60};
    scaled->setScale(2);
    scaled->setupButton(std::nullopt, [] {});
    EXPECT_EQ(scaled->buttonSize, sk::Size(200, 120));
}

// Pressing scales the button to 0.9 and clicks. Sliding off restores scale 1, and sliding back on
// presses again with a second click, so the journal holds two clicks. A cancel, or a release
// outside, restores the look without running the action.
TEST_F(ZMButtonTest, PressingShrinksSlidingOffRestoresAndACancelNeverRunsTheAction) {
    button->touchesBegan(at(50, 20));
    EXPECT_DOUBLE_EQ(button->xScale, 0.9);
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);  // no alpha change while pressed
    button->touchesMoved(at(60, 25));       // moving inside: no second click
    button->touchesMoved(at(300, 300));
    EXPECT_DOUBLE_EQ(button->xScale, 1.0);
    button->touchesMoved(at(50, 20));       // back on: pressed again, with a click
    EXPECT_DOUBLE_EQ(button->xScale, 0.9);
    button->touchesCancelled(at(50, 20));
    EXPECT_DOUBLE_EQ(button->xScale, 1.0);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"click", "click"}));

    button->touchesBegan(at(50, 20));
    button->touchesMoved(at(300, 300));
    button->touchesEnded(at(300, 300));  // released outside
    EXPECT_EQ(journal.count("action"), 0u);
}

// With a highlight texture, a press swaps textures and leaves the scale at 1. Passing false for
// the sound makes muted true, so only "action" reaches the journal. Release puts the normal
// texture back.
TEST_F(ZMButtonTest, AHighlightTextureSwapsTheLookInsteadOfTheScaleAndMutedButtonsMakeNoSound) {
    auto normal = sk::Texture::named("ZM_Button_Green");
    auto textured = std::make_shared<ZMButton>();
    textured->texture = normal;
    textured->size = normal->size();
    scene->addChild(textured);
    textured->setupButtonWithSound("ZM_Button_Green_Hover", false, [this] { journal("action"); });
    EXPECT_TRUE(textured->muted);
    textured->touchesBegan(touchAt({0, 0}));
    EXPECT_DOUBLE_EQ(textured->xScale, 1.0);
    EXPECT_EQ(textured->texture, textured->textureHighlight);
    textured->touchesEnded(touchAt({0, 0}));
    EXPECT_EQ(textured->texture, normal);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"action"}));
}

// The "disableType" user value picks the disabled look: 1 sets alpha 0 and 2 sets 0.5. Both 7 and
// no value keep the starting alpha of 0.8 and turn gray. Every case turns user interaction off.
TEST_F(ZMButtonTest, DisablingTakesTheTouchesAwayAndLooksAsTheDisableTypeSays) {
    struct Case {
        fnd::Value type;
        double alpha;
        bool gray;
    };
    const Case cases[] = {{fnd::Value(1), 0.0, false}, {fnd::Value(2), 0.5, false}, {fnd::Value(7), 0.8, true},
                          {fnd::Value(), 0.8, true}};
    for (const auto& c : cases) {
        auto b = std::make_shared<ZMButton>();
        b->size = {10, 10};
        b->alpha = 0.8;
        if (!c.type.isNull()) b->setUserValue("disableType", c.type);
        b->setupButton(std::nullopt, [] {});
        b->disable();
        EXPECT_FALSE(b->userInteractionEnabled);
        EXPECT_DOUBLE_EQ(b->alpha, c.alpha);
        EXPECT_EQ(b->isGrayScale(), c.gray);
    }
}

// The background button keeps alpha 1 when pressed and never clicks. It runs its action on an end
// and on a cancel inside, which gives two "action" entries.
TEST(ZMBackgroundButtonTest, NeverChangesItsLookOrClicksAndRunsItsActionOnAnEndOrACancelInside) {
    zmtest::Journal journal;
    selectSoundHook = [&](SMButton*) { journal("click"); };
    auto scene = sk::Scene::create({768, 1024});
    auto shade = std::make_shared<ZMBackgroundButton>();
    shade->size = {768, 1024};
    scene->addChild(shade);
    shade->setupButton(std::nullopt, [&] { journal("action"); });
    shade->touchesBegan(touchAt({10, 10}));
    EXPECT_DOUBLE_EQ(shade->alpha, 1.0);
    shade->touchesEnded(touchAt({10, 10}));
    shade->touchesBegan(touchAt({10, 10}));
    shade->touchesCancelled(touchAt({10, 10}));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"action", "action"}));
    // The hook is cleared by hand because this test has no fixture TearDown.
    selectSoundHook = nullptr;
}

// A scene that records the taps reaching it.
class TapScene : public sk::Scene {
public:
    using sk::Scene::Scene;
    // Counts the touchesBegan calls that reach the scene itself, meaning touches no child took.
    int taps = 0;
    void touchesBegan(const sk::Touches&) override { ++taps; }
};

// With interaction off, both nodes let taps through to the scene. Switched on, the background
// takes a tap on its own area, and the panel takes one on its child sprite at (200, 0). A tap at
// (0, 300), on neither node, still reaches the scene.
TEST(ZMUntouchedTest, SwitchedOnTheyTakeEveryTouchOnTheirArea) {
    zmtest::Headless headless;
    auto scene = std::make_shared<TapScene>(sk::Size{768, 1024});
    auto shade = std::make_shared<ZMUntouchedBackground>();
    shade->size = {200, 200};
    shade->position = {-200, 0};
    auto panel = std::make_shared<ZMUntouchedNode>();
    auto face = sk::SpriteNode::withColor(sk::Color::white(), {100, 100});
    face->position = {200, 0};
    panel->addChild(face);
    scene->addChild(shade);
    scene->addChild(panel);
    headless.present(scene);

    headless.tapAtScene({-200, 0});
    headless.tapAtScene({200, 0});
    EXPECT_EQ(scene->taps, 2);  // touches off: they pass
    shade->userInteractionEnabled = panel->userInteractionEnabled = true;
    headless.tapAtScene({-200, 0});
    headless.tapAtScene({200, 0});  // the panel's child is part of its area
    EXPECT_EQ(scene->taps, 2);
    headless.tapAtScene({0, 300});
    EXPECT_EQ(scene->taps, 3);
}
