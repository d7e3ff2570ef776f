// Keys and controller buttons on popups: the focus order of a popup's buttons, Enter on the
// focused one, Escape as back, the ring behind the focused button, and what reaches the scene
// when no popup is shown.
#include <gtest/gtest.h>

#include "Platform/Desktop/InputMap.h"
#include "Scene/PopupSceneFixture.h"
#include "Scene/ZMInputRouter.h"

namespace {

using input::Command;

// Buttons set up out of reading order: right, top, left, then one marked as the back button.
class FocusPopup : public ZMPopupNode {
public:
    std::vector<std::string> pressed;
    bool markBack = false;
    void showNow() { showImmediately(); }
    void showWithFlash() { showPopup(); }

protected:
    void setup() override {
        if (!findBaseNode()) return;
        blockTouches();
        backgroundButton([this] { pressed.push_back("bg"); });
        for (const char* name : {"rightBtn", "topBtn", "leftBtn", "closeBtn"})
            setupButton(name, [this, name] { pressed.push_back(name); });
    }
};

constexpr const char* kFocusScene = R"({"class": "TapCountingScene", "size": [768, 1024], "children": [
  {"kind": "sprite", "name": "bgTop", "color": "#FFFFFF", "size": [768, 1248], "alpha": 0, "z": 1000},
  {"class": "FocusPopup", "name": "Popup", "position": [768, 0], "hidden": true, "z": 200, "children": [
    {"kind": "sprite", "class": "ZMBackgroundButton", "name": "bg", "color": "#000000", "size": [768, 1248]},
    {"class": "ZMUntouchedNode", "name": "node", "children": [
      {"kind": "sprite", "name": "board", "color": "#FFFFFF", "size": [500, 500]},
      {"kind": "sprite", "class": "ZMButton", "name": "rightBtn", "color": "#00FF00", "size": [160, 80],
       "position": [110, -100], "z": 2},
      {"kind": "sprite", "class": "ZMButton", "name": "topBtn", "color": "#00FF00", "size": [160, 80],
       "position": [0, 100], "z": 2},
      {"kind": "sprite", "class": "ZMButton", "name": "leftBtn", "color": "#00FF00", "size": [160, 80],
       "position": [-110, -100], "z": 2},
      {"kind": "sprite", "class": "ZMButton", "name": "closeBtn", "color": "#FF0000", "size": [60, 60],
       "position": [220, 220], "z": 2, "userData": {"keyRole": "back"}}]}]}]})";

class PopupFocusTest : public zmtest::PopupSceneTest<FocusPopup> {
protected:
    void SetUp() override {
        load(kFocusScene, "FocusPopup");
        ZMInputRouter::install();
        input::InputMap::shared().notePointerUse();
    }
    void TearDown() override {
        input::InputMap::shared().responder = nullptr;
        PopupSceneTest::TearDown();
    }

    std::vector<std::string> orderNames() {
        std::vector<std::string> names;
        for (const auto& b : popup->keyboardFocus().order()) names.push_back(b->name);
        return names;
    }
    std::string focusedName() {
        auto b = popup->keyboardFocus().focused();
        return b ? b->name : "";
    }
    // A key as the window hands it on after the application's views.
    void press(sk::Key k, bool shift = false) {
        sk::KeyEvent e;
        e.key = k;
        e.shift = shift;
        input::InputMap::shared().handleKey(e);
        headless.step();
    }
};

} // namespace

TEST_F(PopupFocusTest, TabAndArrowsWalkTheButtonsInReadingOrderFromTheDefault) {
    popup->showNow();
    EXPECT_EQ(orderNames(), (std::vector<std::string>{"closeBtn", "topBtn", "leftBtn", "rightBtn"}));
    EXPECT_EQ(focusedName(), "rightBtn");  // the first set up
    press(sk::Key::Tab);
    EXPECT_EQ(focusedName(), "closeBtn");  // round the end
    press(sk::Key::Down);
    EXPECT_EQ(focusedName(), "topBtn");
    press(sk::Key::Tab, true);
    EXPECT_EQ(focusedName(), "closeBtn");
    press(sk::Key::Left);
    EXPECT_EQ(focusedName(), "rightBtn");

    // A button that is hidden, off the screen or takes no touches is passed over.
    popup->baseNode->childNodeWithName("leftBtn")->hidden = true;
    popup->baseNode->childNodeWithName("topBtn")->userInteractionEnabled = false;
    EXPECT_EQ(orderNames(), (std::vector<std::string>{"closeBtn", "rightBtn"}));
    auto right = popup->baseNode->childNodeWithName("rightBtn");
    right->position.y = -530;  // partly below the screen's lower edge (y -512; 80 high)
    EXPECT_EQ(orderNames(), (std::vector<std::string>{"closeBtn", "rightBtn"}));
    right->position.y = -700;  // wholly below it
    EXPECT_EQ(orderNames(), std::vector<std::string>{"closeBtn"});
    EXPECT_EQ(focusedName(), "closeBtn");
    right->position.y = -100;

    // Shown again: back on the default.
    popup->hideImmediately();
    popup->showNow();
    EXPECT_EQ(focusedName(), "rightBtn");
}

TEST_F(PopupFocusTest, EnterPressesTheFocusedButtonAndEscapeTheBackButton) {
    popup->showNow();
    press(sk::Key::Enter);
    press(sk::Key::Up);
    press(sk::Key::Space);  // Space only throws
    press(sk::Key::Escape);
    EXPECT_EQ(popup->pressed, (std::vector<std::string>{"rightBtn", "closeBtn"}));
    EXPECT_EQ(scene->taps, 0);  // nothing reached the scene under the popup

    // Without a back button shown, Escape does what a tap on the shade does.
    popup->baseNode->childNodeWithName("closeBtn")->hidden = true;
    press(sk::Key::Escape);
    EXPECT_EQ(popup->pressed.back(), "bg");
}

TEST_F(PopupFocusTest, KeysReachTheButtonsOnlyOnceTheFlashIsOver) {
    popup->showWithFlash();
    press(sk::Key::Enter);
    headless.advance(ZMPScene::flashDuration + 0.05);  // moved in; the flash fades out
    ASSERT_EQ(popup->position.x, ZMPopupNode::shownX);
    press(sk::Key::Enter);
    press(sk::Key::Escape);
    EXPECT_TRUE(popup->pressed.empty());
    headless.advance(ZMPScene::flashDuration);
    press(sk::Key::Enter);
    press(sk::Key::Escape);
    EXPECT_EQ(popup->pressed, (std::vector<std::string>{"rightBtn", "closeBtn"}));
}

TEST_F(PopupFocusTest, ARingShowsBehindTheFocusedButtonOnceKeysAreUsed) {
    popup->showNow();
    headless.step();
    auto ring = scene->childNodeWithName("//" + std::string(ZMPopupFocus::ringName));
    EXPECT_TRUE(!ring || ring->isHiddenInTree());  // the mouse was used last
    press(sk::Key::Tab);
    ring = scene->childNodeWithName("//" + std::string(ZMPopupFocus::ringName));
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->isHiddenInTree());
    auto close = popup->baseNode->childNodeWithName("closeBtn");
    EXPECT_EQ(ring->parent(), close->parent());
    EXPECT_EQ(ring->position, close->position);
    EXPECT_LT(ring->zPosition, close->zPosition);  // behind the button, so taps still reach it
    // It follows the button.
    close->position = {200, 200};
    headless.step();
    EXPECT_EQ(ring->position, sk::Point(200, 200));
    input::InputMap::shared().notePointerUse();
    headless.step();
    EXPECT_TRUE(ring->isHiddenInTree());
}

TEST_F(PopupFocusTest, WithoutAPopupEnterTapsTheSceneAndTheTopmostPopupTakesKeys) {
    press(sk::Key::Enter);
    EXPECT_EQ(scene->taps, 1);
    press(sk::Key::Escape);  // not the game scene: back does nothing
    EXPECT_TRUE(popup->pressed.empty());

    // Of two popups shown, the one in front takes the keys.
    auto front = std::make_shared<FocusPopup>();
    front->zPosition = 300;
    auto copy = popup->childNodeWithName("node")->copy();
    front->addChild(popup->childNodeWithName("bg")->copy());
    front->addChild(copy);
    scene->addChild(front);
    popup->showNow();
    front->showNow();
    EXPECT_EQ(ZMPopupNode::topmostShowing(*scene), front);
    press(sk::Key::Enter);
    EXPECT_EQ(front->pressed, std::vector<std::string>{"rightBtn"});
    EXPECT_TRUE(popup->pressed.empty());
    front->hideImmediately();
    EXPECT_EQ(ZMPopupNode::topmostShowing(*scene), popup);
}

// Guarded (its scene says the popup is a run's), a button that spends is never the focus a popup
// starts with or falls back to: Enter presses it only after Tab or an arrow moved the focus onto
// it, since the popup showed and the mouse was last used, and the focus moves only while a
// button that spends nothing can take it too.
TEST_F(PopupFocusTest, ASpendingButtonTakesEnterOnlyOnceTheFocusWasMovedOntoIt) {
    auto& focus = popup->keyboardFocus();
    popup->refresh();
    auto button = [&](const char* name) { return sk::nodeCast<SMButton>(popup->baseNode->childNodeWithName(name)); };
    focus.addSpendingButton(button("rightBtn"));  // the default
    focus.addSpendingButton(button("leftBtn"));
    scene->runPopups = true;
    popup->showNow();
    EXPECT_EQ(focusedName(), "closeBtn");  // the first in order that spends nothing

    // With only spending buttons shown nothing has the focus, and the ring waits.
    button("topBtn")->hidden = true;
    button("closeBtn")->alpha = 0;
    input::InputMap::shared().noteKeyboardUse();
    popup->hideImmediately();
    popup->showNow();
    EXPECT_EQ(focusedName(), "");
    press(sk::Key::Enter);
    EXPECT_TRUE(popup->pressed.empty());
    auto ring = scene->childNodeWithName("//" + std::string(ZMPopupFocus::ringName));
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isHiddenInTree());
    // A button that fades in takes the ring without a key.
    button("closeBtn")->alpha = 1;
    headless.step();
    EXPECT_FALSE(ring->isHiddenInTree());
    EXPECT_EQ(ring->position, button("closeBtn")->position);
    button("closeBtn")->alpha = 0;

    // No key moves the focus onto a spending button while no other can take it.
    for (auto [key, shift] : {std::pair{sk::Key::Tab, false}, {sk::Key::Tab, true}, {sk::Key::Up, false},
                              {sk::Key::Down, false}, {sk::Key::Left, false}, {sk::Key::Right, false}}) {
        press(key, shift);
        EXPECT_EQ(focusedName(), "");
    }
    press(sk::Key::Enter);
    EXPECT_TRUE(popup->pressed.empty());

    button("closeBtn")->alpha = 1;
    press(sk::Key::Tab);  // from close onto the next in order
    EXPECT_EQ(focusedName(), "leftBtn");
    press(sk::Key::Enter);
    EXPECT_EQ(popup->pressed, std::vector<std::string>{"leftBtn"});
    button("closeBtn")->alpha = 0;

    // A click puts the focus out of sight: Enter presses nothing again. So does a new show.
    input::InputMap::shared().notePointerUse();
    press(sk::Key::Enter);
    press(sk::Key::Tab);
    popup->hideImmediately();
    popup->showNow();
    press(sk::Key::Enter);
    EXPECT_EQ(popup->pressed, std::vector<std::string>{"leftBtn"});

    // Unguarded (the home screen's popups) the default takes Enter as before.
    scene->runPopups = false;
    popup->hideImmediately();
    popup->showNow();
    press(sk::Key::Enter);
    EXPECT_EQ(popup->pressed.back(), "rightBtn");
}
