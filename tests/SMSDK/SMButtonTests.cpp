// The kit's button: press and release through touches, the click sound, marked children, and
// the conversion of scene-file sprites.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMSceneClasses.h"
#include "Support/BoxNode.h"
#include "Support/Headless.h"

namespace {

using zmtest::touchAt;

// A 100 x 60 button at the centre of a scene, its closures writing to a journal.
class SMButtonTest : public ::testing::Test {
protected:
    // The sound hook is set before any touch, so each click is journaled. It is a global, so
    // TearDown clears it again.
    void SetUp() override {
        selectSoundHook = [this](SMButton*) { journal("click"); };
        // The button sits at the scene's origin. inside (10, 5) lies within its 50 by 30
        // half-size; outside (300, 300) does not.
        button = SMButton::create(nullptr, sk::Color::green(), {100, 60});
        scene->addChild(button);
        button->actionBegan = [this] { journal("began"); };
        button->actionEnd = [this] { journal("end"); };
        // Without a highlight texture, the pressed look falls back to alpha.
        button->setupButton(std::nullopt, [this] { journal("action"); });
    }
    // Clears the global hook so it cannot write to this fixture's journal after the fixture is
    // gone.
    void TearDown() override { selectSoundHook = nullptr; }

    sk::ScenePtr scene = sk::Scene::create({768, 1024});
    std::shared_ptr<SMButton> button;
    zmtest::Journal journal;
    const sk::Point inside{10, 5}, outside{300, 300};
};

TEST_F(SMButtonTest, SlidingOffAndBackPressesAgainAndTheActionRunsOnceAfterTheRelease) {
    button->touchesBegan(touchAt(inside));
    button->touchesMoved(touchAt({20, 10}));
    button->touchesMoved(touchAt({30, 0}));  // moving about inside repeats nothing
    // Leaving the button releases it ("end"), and coming back presses it again ("click", "began").
    button->touchesMoved(touchAt(outside));
    button->touchesMoved(touchAt(inside));
    button->touchesEnded(touchAt(inside));
    // The action runs once, and only after the release inside.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"click", "began", "end", "click", "began", "end", "action"}));
    EXPECT_FALSE(button->isSelected);
}

TEST_F(SMButtonTest, ReleasingOutsideRunsNoActionAndACancelInsideRunsIt) {
    button->touchesBegan(touchAt(inside));
    button->touchesMoved(touchAt(outside));
    // A release outside ends the press without running the action.
    button->touchesEnded(touchAt(outside));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"click", "began", "end"}));

    journal.entries.clear();
    button->touchesBegan(touchAt(inside));
    // A cancel inside counts as a release and runs the action.
    button->touchesCancelled(touchAt(inside));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"click", "began", "end", "action"}));
}

TEST_F(SMButtonTest, ThePressedLookIsTheHighlightTextureOrElseAnAlpha) {
    button->touchesBegan(touchAt(inside));
    // Without a highlight texture, the press sets alpha to 0.7 and the release sets it back to 1.
    EXPECT_DOUBLE_EQ(button->alpha, 0.7);
    button->touchesEnded(touchAt(inside));
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);

    auto normal = sk::Texture::named("ZM_Button_Green");
    auto textured = SMButton::create(normal, sk::Color::white(), normal->size());
    scene->addChild(textured);
    textured->setupButton("ZM_Button_Green_Hover", [] {});
    textured->touchesBegan(touchAt({0, 0}));
    // With a highlight texture, the texture is swapped while pressed and alpha stays at 1.
    EXPECT_EQ(textured->texture, textured->textureHighlight);
    EXPECT_EQ(textured->textureHighlight->name(), "ZM_Button_Green_Hover");
    EXPECT_DOUBLE_EQ(textured->alpha, 1.0);
    textured->touchesEnded(touchAt({0, 0}));
    EXPECT_EQ(textured->texture, normal);
}

TEST_F(SMButtonTest, MutingSilencesOnlyTheHookAndDidSelectedReplacesIt) {
    // Muting skips only the click sound; the began closure still runs.
    button->muted = true;
    button->touchesBegan(touchAt(inside));
    button->touchesEnded(touchAt(inside));
    EXPECT_EQ(journal.count("click"), 0u);
    EXPECT_EQ(journal.count("began"), 1u);

    // Once didSelected is set, it is called instead of the hook, so unmuting still journals no
    // click.
    button->didSelected = [this](SMButton&) { journal("selected"); };
    button->touchesBegan(touchAt(inside));
    EXPECT_EQ(journal.count("selected"), 1u);
    button->muted = false;
    button->touchesBegan(touchAt(inside));  // a touch-down presses anew
    EXPECT_EQ(journal.count("selected"), 2u);
    EXPECT_EQ(journal.count("click"), 0u);
}

TEST_F(SMButtonTest, MarkedChildrenMoveByOffsetYWhilePressed) {
    auto marked = zmtest::BoxNode::make(10, 10, {5, 10});
    // The originalY value marks the child. Pressed, it moves to 10 + (-6) = 4, while the unmarked
    // child stays put.
    marked->setUserValue("originalY", 10.0);
    auto unmarked = zmtest::BoxNode::make(10, 10, {-5, 10});
    button->addChild(marked);
    button->addChild(unmarked);
    button->setUserValue("offsetY", -6);
    // offsetY is read from user data during setup, so setup must run after the value is set.
    button->setupButton(std::nullopt, [] {});
    EXPECT_EQ(button->offsetY, -6);

    button->touchesBegan(touchAt(inside));
    EXPECT_EQ(marked->position, sk::Point(5, 4));
    EXPECT_EQ(unmarked->position, sk::Point(-5, 10));
    button->highlight();  // idempotent
    EXPECT_EQ(marked->position, sk::Point(5, 4));
    // A release, even outside, puts the marked child back at its originalY of 10.
    button->touchesEnded(touchAt(outside));
    EXPECT_EQ(marked->position, sk::Point(5, 10));
}

TEST_F(SMButtonTest, UserDataOfTheWrongKindIsIgnoredAndHoverNameKeepsFullPrecision) {
    // Values of the wrong kind are ignored. Text for offsetY leaves it at 0, and a number for
    // hoverName gives no highlight.
    button->setUserValue("offsetY", "down");
    button->setUserValue("hoverName", 3);
    button->setupButtonWithHoverName("hoverName", [] {});
    EXPECT_EQ(button->offsetY, 0);
    EXPECT_EQ(button->textureHighlight, nullptr);

    button->setUserValue("offsetY", 0.1);
    button->setupButton(std::nullopt, [] {});
    // setupButton stores offsetY through a float, giving double(0.1f), while
    // setupButtonWithHoverName keeps the full 0.1.
    EXPECT_EQ(button->offsetY, double(0.1f));
    button->setupButtonWithHoverName("hoverName", [] {});
    EXPECT_EQ(button->offsetY, 0.1);
}

TEST(SMButtonConversion, AButtonFromASpriteTakesItsLookAndItsMarkedChildren) {
    auto parent = sk::Node::create();
    parent->addChild(sk::Node::create());
    auto sprite = sk::SpriteNode::withColor(sk::Color::red(), {80, 40});
    sprite->name = "placeholder";
    sprite->xScale = 2;
    sprite->position = {12, 34};
    sprite->zPosition = 3;
    sprite->anchorPoint = {0, 1};
    sprite->alpha = 0.5;
    sprite->userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{"hoverName", "ZM_Button_Green_Hover"}, {"offsetY", -4}});
    auto icon = zmtest::BoxNode::make(10, 10, {0, 7.3});
    // After conversion, the marker's user data holds only originalY, set to the child's own y of
    // 7.3 as stored through a float.
    icon->userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{"originalY", true}, {"other", 1}});
    auto plain = zmtest::BoxNode::make(5, 5);
    sprite->addChild(icon);
    sprite->addChild(plain);
    parent->addChild(sprite);

    int taps = 0;
    // Passing true keeps the sprite's children.
    auto button = SMButton::convertToButton(sprite, "hoverName", true, [&] { ++taps; });
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(parent->children().back(), button);
    EXPECT_EQ(button->name, "placeholder");
    EXPECT_EQ(button->xScale, 2);
    EXPECT_EQ(button->yScale, 2);
    EXPECT_EQ(button->position, sk::Point(12, 34));
    EXPECT_EQ(button->anchorPoint, sk::Point(0, 1));
    EXPECT_EQ(button->userData, sprite->userData);  // the same dictionary
    EXPECT_EQ(button->offsetY, -4);
    ASSERT_TRUE(button->textureHighlight);
    EXPECT_TRUE(button->userInteractionEnabled);
    ASSERT_EQ(button->children().size(), 2u);
    EXPECT_EQ(*icon->userData, (fnd::Dictionary{{"originalY", double(7.3f)}}));
    // A child without user data is left without it.
    EXPECT_EQ(plain->userData, nullptr);

    // An SMButton converts in place; without keeping children it loses them.
    auto again = SMButton::convertToButton(button, "hoverName", false, [] {});
    EXPECT_EQ(again, button);
    EXPECT_TRUE(button->children().empty());

    // A sprite without user data converts without a highlight.
    auto bare = SMButton::convertToButton(sk::SpriteNode::withColor(sk::Color::red(), {10, 10}), "hoverName", true, [] {});
    EXPECT_EQ(bare->textureHighlight, nullptr);
    // buttonFromSprite with false builds a button with no children.
    EXPECT_EQ(SMButton::buttonFromSprite(sprite, false)->children().size(), 0u);
}

TEST(SMButtonInScene, ATapThroughTheViewRunsTheActionOfAButtonFromAFile) {
    // Registers the class names, so that "class": "SMButton" in scene text builds an SMButton.
    registerSMSceneClasses();
    auto scene = sk::loadSceneFromString(R"({"size": [768, 1024], "children": [
        {"class": "SMButton", "name": "play", "color": "#00FF00", "size": [200, 100], "position": [0, -100]}]})",
                                         "inline");
    ASSERT_TRUE(scene);
    auto button = sk::nodeCast<SMButton>(scene->childNodeWithName("play"));
    ASSERT_TRUE(button);
    zmtest::Headless headless;
    headless.present(scene);
    int taps = 0;
    headless.tapAtScene({0, -100});
    // A button loaded from a file ignores taps until setupButton gives it an action.
    EXPECT_EQ(taps, 0);  // inert until set up
    button->setupButton(std::nullopt, [&] { ++taps; });
    headless.tapAtScene({0, -100});
    EXPECT_EQ(taps, 1);
}

} // namespace
