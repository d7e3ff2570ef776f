// The popup base: set-up once from the scene file's children and their user data, the shown and
// hidden poses reached inside the scene's flash, touch blocking, and the user-data layout keys.
#include <gtest/gtest.h>

#include "Platform/Services/Device.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Scene/PopupSceneFixture.h"
#include "Scene/ZMUserDataLayout.h"
#include "Support/EventCapture.h"

namespace {

// It counts set-ups, completion calls and OK presses so tests can see set-up run once and
// callbacks fire. If findBaseNode fails, set-up wires nothing. Buttons are wired in the order
// okBtn then closeBtn, which is the order buttons() returns.
class TestPopup : public ZMPopupNode {
public:
    int setups = 0, shownCalls = 0, oks = 0;
    sk::NodePtr title;
    // The completion counts arrivals, and the sound name is what makes exactly one sound event
    // appear when showing starts.
    void show() { showPopup([this] { ++shownCalls; }, "OutOfLine.mp3"); }
    void showNow() { showImmediately(); }

protected:
    void setup() override {
        ++setups;
        if (!findBaseNode()) return;
        blockTouches();
        // The title board's start pose (position (0, 150), rotation 0.2) is recorded here, which
        // is why a second show restores it after it was moved.
        prepareAnimatedNode(baseNode->childNodeWithName("title_board"));
        title = prepareLabel("title");
        setupButton("okBtn", [this] { ++oks; });
        setupButton("closeBtn", [] {});
    }
};

// The popup starts hidden at x 768, one scene width to the right and so off screen, with y 40.
// Shown, it moves to x 0 and keeps y 40. The title label at (20, 160) names title_board as its
// parent and a bitmap font in its user data.
constexpr const char* kScene = R"({"class": "TapCountingScene", "size": [768, 1024], "children": [
  {"kind": "sprite", "name": "bgTop", "color": "#FFFFFF", "size": [800, 1300], "alpha": 0, "z": 1000},
  {"class": "TestPopup", "name": "Popup", "position": [768, 40], "hidden": true, "z": 200, "children": [
    {"kind": "sprite", "class": "ZMUntouchedBackground", "name": "bg", "color": "#000000", "size": [768, 1248]},
    {"class": "ZMUntouchedNode", "name": "node", "children": [
      {"kind": "sprite", "name": "board", "color": "#FFFFFF", "size": [400, 300]},
      {"kind": "sprite", "name": "title_board", "color": "#FF0000", "size": [300, 80], "position": [0, 150],
       "rotation": 0.2, "userData": {"anim": "TitleSwingIn"}},
      {"kind": "label", "name": "title", "text": "HI", "position": [20, 160],
       "userData": {"parent": "title_board", "bitmapFont": "ZMTitleFont"}},
      {"kind": "sprite", "class": "ZMButton", "name": "okBtn", "texture": "ZM_Button_Green", "position": [-100, -80],
       "userData": {"hoverName": "ZM_Button_Green_Hover"}},
      {"kind": "sprite", "class": "ZMButton", "name": "closeBtn", "color": "#00FF00", "size": [80, 80],
       "position": [150, 100]}]}]}]})";

class PopupNodeTest : public zmtest::PopupSceneTest<TestPopup> {
protected:
    void SetUp() override { load(kScene, "TestPopup"); }

    sk::NodePtr titleBoard() const { return popup->baseNode->childNodeWithName("title_board"); }

    // The capture records events such as sounds while the test runs. The first test counts its
    // "sound" entries.
    zmtest::EventCapture events;
};

} // namespace

// Timeline: show unhides at once but the popup is still off screen. By 0.25 the completion has not
// run; by 0.35 the popup is at (0, 40) and the completion has run once. Hide mirrors this: still
// visible at 0.25, hidden back at x 768 by 0.35.
TEST_F(PopupNodeTest, ShowingComesInInsideTheFlashAndHidingGoesBackOutOfTheScreen) {
    popup->show();
    EXPECT_FALSE(popup->hidden);  // unhidden at once, still off the screen
    EXPECT_EQ(popup->position, sk::Point(768, 40));
    int sounds = 0;
    for (const auto& e : events.events()) sounds += e.kind == "sound";
    EXPECT_EQ(sounds, 1);  // its sound at once
    headless.advance(0.25);
    EXPECT_EQ(popup->shownCalls, 0);
    headless.advance(0.1);
    EXPECT_EQ(popup->position, sk::Point(0, 40));  // y as laid out
    EXPECT_EQ(popup->shownCalls, 1);
    EXPECT_TRUE(titleBoard()->hasActions());  // the entrance runs

    headless.advance(2);
    titleBoard()->position = {7, 7};
    popup->show();  // again: back to the start pose, the entrance replayed, no second set-up
    EXPECT_EQ(titleBoard()->position, sk::Point(0, 150));
    EXPECT_DOUBLE_EQ(titleBoard()->zRotation, 0.2);
    headless.advance(0.35);
    EXPECT_TRUE(titleBoard()->hasActions());
    EXPECT_EQ(popup->setups, 1);

    popup->hide();
    headless.advance(0.25);
    EXPECT_FALSE(popup->hidden);
    headless.advance(0.1);
    EXPECT_TRUE(popup->hidden);
    EXPECT_EQ(popup->position, sk::Point(768, 40));

    popup->hide();  // already hidden: out again
    headless.advance(0.4);
    EXPECT_TRUE(popup->hidden);
    EXPECT_EQ(popup->position, sk::Point(768, 40));

    // showNow and hideImmediately jump straight to the end poses with no wait.
    popup->showNow();
    EXPECT_FALSE(popup->hidden);
    EXPECT_EQ(popup->position, sk::Point(0, 40));
    popup->hideImmediately();
    EXPECT_TRUE(popup->hidden);
    EXPECT_EQ(popup->position, sk::Point(768, 40));
}

// With no current scene there is no flash to time against. Show only unhides, leaving x at 768,
// and hide leaves the popup visible.
TEST_F(PopupNodeTest, WithoutACurrentSceneShowOnlyUnhidesAndHideDoesNothing) {
    controller->curScene.reset();
    popup->show();
    headless.advance(1);
    EXPECT_FALSE(popup->hidden);
    EXPECT_EQ(popup->position, sk::Point(768, 40));
    popup->hide();
    headless.advance(1);
    EXPECT_FALSE(popup->hidden);
}

// Before the popup shows, a tap reaches the scene. While it is shown, taps on the shade, a corner
// and the board do not. The tap at (-100, -40) lands 40 above okBtn's centre (-100, -80) and
// presses it. After hiding, scene taps resume.
TEST_F(PopupNodeTest, AShownPopupTakesEveryTouchAndItsButtonsAreWiredInOrder) {
    headless.tapAtScene({0, -400});
    EXPECT_EQ(scene->taps, 1);
    popup->show();
    headless.advance(0.7);
    for (sk::Point p : {sk::Point{0, -400}, sk::Point{-300, 450}, sk::Point{180, -60}}) headless.tapAtScene(p);
    EXPECT_EQ(scene->taps, 1);
    headless.tapAtScene({-100, -80 + 40});
    EXPECT_EQ(popup->oks, 1);
    auto buttons = popup->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->name, "okBtn");
    EXPECT_EQ(buttons[1]->name, "closeBtn");
    EXPECT_TRUE(buttons[0]->textureHighlight);  // its "hoverName"

    popup->hide();
    headless.advance(0.7);
    headless.tapAtScene({0, -400});
    EXPECT_EQ(scene->taps, 2);
}

// refresh runs set-up. The label is reparented under title_board, which is rotated 0.2. Converting
// its new local position back to the base must still give (20, 160).
TEST_F(PopupNodeTest, TheTitleMovesUnderItsNamedParentKeepingItsPlaceAndBecomesABitmapLabel) {
    popup->refresh();
    ASSERT_TRUE(popup->title);
    EXPECT_TRUE(sk::nodeCast<sk::BitmapLabelNode>(popup->title));
    EXPECT_EQ(popup->title->parent(), titleBoard().get());
    const sk::Point onBase = titleBoard()->convertPointToNode(popup->title->position, *popup->baseNode);
    EXPECT_NEAR(onBase.x, 20, 1e-9);
    EXPECT_NEAR(onBase.y, 160, 1e-9);
}

// On a 768-wide screen, -1 moves x by -96 (-200 to -296) and 1 by +96 (to -104). 0 leaves -200.
// Other numbers, fractions and the string "1" also leave x alone, and y never changes.
TEST(ZMUserDataLayoutTest, AnchorHoriMovesToTheScreenEdgesOnlyForMinusOneZeroAndOne) {
    svc::Device::current().screenSize = {768, 1024};  // a tablet shows 96 more points each side
    struct Case {
        fnd::Value value;
        double x;
    };
    const Case cases[] = {{fnd::Value(-1), -296}, {fnd::Value(0), -200}, {fnd::Value(1), -104},
                          {fnd::Value(2), -200},  {fnd::Value(-2), -200}, {fnd::Value("1"), -200},
                          {fnd::Value(0.5), -200}};
    for (const auto& c : cases) {
        auto node = sk::Node::create();
        node->position = {-200, 30};
        node->setUserValue("anchorHori", c.value);
        ZMUserDataLayout::alignByAnchorHori(*node);
        EXPECT_DOUBLE_EQ(node->position.x, c.x);
        EXPECT_DOUBLE_EQ(node->position.y, 30);
    }
    svc::Device::reset();
}

// With a positive limit, xScale becomes the smaller of 1 and limit divided by the unscaled width.
// So 200/400 gives 0.5, and 150 wide under 200 gives 1, not the starting 0.8. A limit of 0 or
// below, or no limit at all, keeps 0.8.
TEST(ZMUserDataLayoutTest, LimitWidthScalesDownOnlyWhatIsWiderThanTheLimit) {
    struct Case {
        double width, limit, scale;
    };
    const Case cases[] = {{150, 200, 1}, {400, 200, 0.5}, {400, 0, 0.8}, {400, -5, 0.8}};
    for (const auto& c : cases) {
        auto sprite = sk::SpriteNode::withColor(sk::Color::white(), {c.width, 10});
        sprite->setScale(0.8);
        sprite->setUserValue("limitWidth", c.limit);
        ZMUserDataLayout::fitToLimitWidth(*sprite);
        EXPECT_DOUBLE_EQ(sprite->xScale, c.scale) << c.width << " " << c.limit;
    }
    auto unlimited = sk::SpriteNode::withColor(sk::Color::white(), {400, 10});
    unlimited->setScale(0.8);
    ZMUserDataLayout::fitToLimitWidth(*unlimited);
    EXPECT_DOUBLE_EQ(unlimited->xScale, 0.8);
}

// Without the "unparent" mark the badge stays under the button. Marked, it moves under the base at
// button plus badge offset: (100, 50) + (10, 20) = (110, 70).
TEST(ZMUserDataLayoutTest, UnparentMovesABadgeUnderTheBaseNodeKeepingItsPlace) {
    auto base = sk::Node::create();
    auto button = sk::Node::create();
    button->position = {100, 50};
    base->addChild(button);
    auto badge = sk::Node::create();
    badge->position = {10, 20};
    button->addChild(badge);
    ZMUserDataLayout::unparentToBase(badge, base);
    EXPECT_EQ(badge->parent(), button.get());  // not marked
    badge->setUserValue("unparent", true);
    ZMUserDataLayout::unparentToBase(badge, base);
    EXPECT_EQ(badge->parent(), base.get());
    EXPECT_EQ(badge->position, sk::Point(110, 70));
}
