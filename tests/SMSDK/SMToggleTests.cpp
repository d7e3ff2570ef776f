// The switch (tap, drag, animation, elastic knob) and the check boxes alone and in a group.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/CropNode.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SMCheckbox.h"
#include "SMSDK/SMCheckboxGroup.h"
#include "SMSDK/SMToggle.h"
#include "Support/Headless.h"

namespace {

using zmtest::touchAt;

// A 124 x 60 switch at the scene's centre: its strip at x 32 (the travel), its knob at -32.
class SMToggleTest : public ::testing::Test {
protected:
    // The strip and the knob are named moveNode and head before setupToggle runs, and the scene is
    // presented first. After setup the test finds them as moveNode and headSprite.
    void SetUp() override {
        toggle = SMToggle::create(nullptr, sk::Color::gray(), {124, 60});
        auto strip = sk::SpriteNode::withColor(sk::Color::green(), {180, 52});
        strip->name = "moveNode";
        strip->position = {32, 0};
        strip->zPosition = 2;
        auto head = sk::SpriteNode::withColor(sk::Color::white(), {50, 50});
        head->name = "head";
        head->position = {-32, 0};
        toggle->addChild(strip);
        toggle->addChild(head);
        scene->addChild(toggle);
        headless.present(scene);
        // The first callback logs "changed:" when the 0.3-second animation ends. didToogleSelected
        // logs "toggled:" at the moment of the flip.
        toggle->setupToggle("ZM_Setting_Bg_On_Off", [this](bool on) { journal(on ? "changed:on" : "changed:off"); }, 0.3,
                            {1, 0});
        toggle->didToogleSelected = [this](bool on) { journal(on ? "toggled:on" : "toggled:off"); };
    }
    // A tap begins and ends at the same point, by default the switch's centre.
    void tap(sk::Point p = {0, 0}) {
        toggle->touchesBegan(touchAt(p));
        toggle->touchesEnded(touchAt(p));
    }

    zmtest::Headless headless;
    sk::ScenePtr scene = sk::Scene::create({768, 1024});
    std::shared_ptr<SMToggle> toggle;
    zmtest::Journal journal;
};

// setupToggle moves the strip into a crop node with a mask, added as the last child. The crop
// takes the strip's z of 2 while the strip drops to 0.1 inside it. The travel is 32, from the
// strip's x, and the knob stays a direct child.
TEST_F(SMToggleTest, SetUpPutsTheStripBehindTheMaskAndKeepsTheKnob) {
    auto crop = sk::nodeCast<sk::CropNode>(toggle->children().back());
    ASSERT_TRUE(crop);
    ASSERT_TRUE(crop->maskNode);
    EXPECT_EQ(toggle->moveNode->parent(), crop.get());
    EXPECT_EQ(toggle->moveNode->zPosition, 0.1);
    EXPECT_EQ(crop->zPosition, 2);
    EXPECT_EQ(toggle->moveNode->position, sk::Point(32, 0));
    EXPECT_EQ(toggle->distanceRange, 32);
    EXPECT_EQ(toggle->headSprite->parent(), toggle.get());
    EXPECT_TRUE(toggle->userInteractionEnabled);
}

// The state flips at the tap. "changed" comes only after moveTime: none at 0.25 seconds, both
// entries by 0.35. Strip and knob then rest at +32.
TEST_F(SMToggleTest, ATapFlipsAtOnceAndTheValueChangesWhenTheAnimationEnds) {
    tap();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"toggled:on"}));
    headless.advance(0.25);
    EXPECT_EQ(journal.entries.size(), 1u);
    headless.advance(0.1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"toggled:on", "changed:on"}));
    EXPECT_DOUBLE_EQ(toggle->moveNode->position.x, 32);
    EXPECT_DOUBLE_EQ(toggle->headSprite->position.x, 32);
}

// Half the travel is 16. Moving from -20 to -10 is 10, too little. Moving to -3 is 17, so the
// switch turns on during the drag, and the release does not flip it again.
TEST_F(SMToggleTest, ADragPastHalfTheTravelSetsTheStateByItsDirection) {
    toggle->touchesBegan(touchAt({-20, 0}));
    toggle->touchesMoved(touchAt({-10, 0}));  // 10: not yet
    EXPECT_FALSE(toggle->isOn);
    toggle->touchesMoved(touchAt({-3, 0}));   // 17 > 16
    EXPECT_TRUE(toggle->isOn);
    toggle->touchesEnded(touchAt({-3, 0}));  // the gesture ended with the switch
    EXPECT_TRUE(toggle->isOn);
    headless.advance(0.4);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"toggled:on", "changed:on"}));

    // Dragging the way it already is: no toggle report, the animation still reports.
    journal.entries.clear();
    // A 40-point drag to the right while already on logs no toggle, but the animation still
    // reports "changed".
    toggle->touchesBegan(touchAt({-40, 0}));
    toggle->touchesMoved(touchAt({0, 0}));
    headless.advance(0.4);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"changed:on"}));

    // A short drag, then a release inside, flips as a tap.
    journal.entries.clear();
    // A 10-point drag is under half the travel. Releasing inside counts as a tap and turns the
    // switch off.
    toggle->touchesBegan(touchAt({0, 0}));
    toggle->touchesMoved(touchAt({-10, 0}));
    toggle->touchesEnded(touchAt({-10, 0}));
    EXPECT_FALSE(toggle->isOn);
}

TEST_F(SMToggleTest, ReleasingOutsideChangesNothingAndAQuickSecondTapCutsTheFirstAnimation) {
    toggle->touchesBegan(touchAt({0, 0}));
    // x 200 is outside the 124-wide switch, so the release changes nothing and logs nothing.
    toggle->touchesEnded(touchAt({200, 0}));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_TRUE(journal.entries.empty());

    tap();
    headless.advance(0.1);
    // The second tap at 0.1 seconds cuts the first animation short. Only one "changed", for off,
    // is logged, and the strip ends back at -32.
    tap();
    headless.advance(0.5);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"toggled:on", "toggled:off", "changed:off"}));
    EXPECT_DOUBLE_EQ(toggle->moveNode->position.x, -32);
}

TEST_F(SMToggleTest, AnElasticKnobOvershootsWhileTheStripMovesStraight) {
    // With isOn false, strip and knob both move to -32 before the elastic run starts.
    toggle->animateToState();  // both to the off place, -32
    headless.advance(0.4);
    toggle->moveTime = 0.4;
    toggle->elastic = {1.2, 0.25};
    toggle->isOn = true;
    toggle->animateToState();
    // The strip moves evenly: halfway through the 0.4 seconds it is at the midpoint, 0. The knob
    // reaches 32 * 1.2 = 38.4 at 0.3 seconds and is back at 32 by 0.4.
    headless.advance(0.2);
    EXPECT_NEAR(toggle->moveNode->position.x, 0, 0.01);
    headless.advance(0.1);
    EXPECT_NEAR(toggle->headSprite->position.x, 32 * 1.2, 0.01);
    headless.advance(0.1);
    EXPECT_NEAR(toggle->headSprite->position.x, 32, 0.01);
    EXPECT_NEAR(toggle->moveNode->position.x, 32, 0.01);
}

// Without a child named moveNode, setupToggle adds no crop and leaves touches off. animateToState
// then starts no actions.
TEST(SMToggleWithoutStrip, SetUpAndAnimationAreIgnored) {
    auto toggle = SMToggle::create(nullptr, sk::Color::gray(), {124, 60});
    toggle->setupToggle("ZM_Setting_Bg_On_Off", nullptr, 0.3, {1, 0});
    EXPECT_TRUE(toggle->children().empty());
    EXPECT_FALSE(toggle->userInteractionEnabled);
    toggle->isOn = true;
    toggle->animateToState();
    EXPECT_FALSE(toggle->hasActions());
}

// A check box at the origin with a check mark the file hid.
std::shared_ptr<SMCheckbox> makeCheckbox(zmtest::Journal& journal, const std::string& name) {
    auto box = SMCheckbox::create(nullptr, sk::Color::white(), {60, 60});
    auto check = sk::SpriteNode::withColor(sk::Color::green(), {40, 40});
    check->name = "check";
    check->hidden = true;
    box->addChild(check);
    // The journal is captured by reference, so it must outlive the box.
    box->setupCheckbox([&journal, name](bool on) { journal(name + (on ? ":on" : ":off")); });
    return box;
}

TEST(SMCheckbox, ATapFlipsItAndTheCheckMarkFollowsTheState) {
    zmtest::Journal journal;
    auto scene = sk::Scene::create({768, 1024});
    auto box = makeCheckbox(journal, "a");
    scene->addChild(box);
    // setupCheckbox starts the box on, so the check the file hid is shown.
    EXPECT_FALSE(box->checkSprite->hidden);  // on from the start, so shown
    // Setting the state it already has does not call back.
    box->setIsOn(true);
    EXPECT_TRUE(journal.entries.empty());

    box->touchesBegan(touchAt({0, 0}));
    box->touchesEnded(touchAt({0, 0}));
    EXPECT_FALSE(box->isOn());
    EXPECT_TRUE(box->checkSprite->hidden);
    box->touchesBegan(touchAt({0, 0}));
    box->touchesCancelled(touchAt({0, 0}));  // a cancel inside flips too
    box->touchesBegan(touchAt({0, 0}));
    box->touchesEnded(touchAt({100, 0}));    // outside: nothing
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:off", "a:on"}));
    // The check sprite takes no touches, so taps on it reach the box.
    EXPECT_FALSE(box->checkSprite->userInteractionEnabled);
}

TEST(SMCheckboxGroup, TappingTurnsTheOthersOffAndTheTappedOneOn) {
    zmtest::Journal journal;
    auto scene = sk::Scene::create({768, 1024});
    auto group = SMCheckboxGroup::create();
    scene->addChild(group);
    auto a = makeCheckbox(journal, "a");
    auto b = makeCheckbox(journal, "b");
    b->position = {100, 0};
    group->addChild(a);
    group->addChild(b);
    // b is turned off and the journal cleared, so only the reports from the taps below are
    // compared.
    b->setIsOn(false);
    journal.entries.clear();

    a->touchesBegan(touchAt({0, 0}));
    a->touchesEnded(touchAt({0, 0}));
    // a was on, so the tap first turns it off. The group then turns the tapped box back on. b is
    // already off and is not reported.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:off", "a:on"}));

    journal.entries.clear();
    b->touchesBegan(touchAt({100, 0}));
    b->touchesEnded(touchAt({100, 0}));
    // Tapping b turns a off and b on, and each change is reported once.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:off", "b:on"}));
    EXPECT_TRUE(a->checkSprite->hidden);
    EXPECT_FALSE(b->checkSprite->hidden);
}

} // namespace
