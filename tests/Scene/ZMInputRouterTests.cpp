// Keys on the popups of both scenes: none reaches a popup's buttons while it comes in (the
// scene's flash and its own entrance), and Enter presses its first focus as soon as it is in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Desktop/InputMap.h"
#include "Scene/ControllerFixture.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMInputRouter.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMNextChallengeNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMYesNoTable.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class PopupKeyGateTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ZMInputRouter::install();
        input::InputMap::shared().noteKeyboardUse();
    }
    void TearDown() override {
        input::InputMap::shared().responder = nullptr;
        ControllerTest::TearDown();
    }

    // The scene of that kind shown afresh, its flash over.
    void present(bool game) {
        controller->presentScene(game);
        headless.advance(1);
    }

    // Every button under `popup` notes its name when pressed instead of acting.
    static void notePresses(const sk::NodePtr& popup, std::vector<std::string>& pressed) {
        for (const auto& child : popup->children()) {
            if (auto button = sk::nodeCast<SMButton>(child))
                button->action = [&pressed, name = button->name] { pressed.push_back(name); };
            notePresses(child, pressed);
        }
    }

    struct Press {
        double at = -1;    // seconds after the opening; -1: none in 3 s
        std::string name;  // the button pressed
    };
    // Opens a popup, then at every frame taps Enter and a controller's A in turn, each after a
    // Tab until `comeIn` seconds: the first tap that pressed one of its buttons.
    Press firstPress(const std::function<sk::NodePtr()>& open, double comeIn) {
        auto popup = open();
        if (!popup) return {};
        std::vector<std::string> pressed;
        notePresses(popup, pressed);
        auto key = [](sk::Key k) {
            sk::KeyEvent e;
            e.key = k;
            input::InputMap::shared().handleKey(e);
        };
        const sk::KeyEvent padA = *input::InputMap::keyForControllerButton(input::ControllerButton::A, true);
        for (int frame = 0; frame < 180; ++frame) {
            if (frame * kFrame < comeIn - kFrame / 2) key(sk::Key::Tab);
            if (frame % 2) input::InputMap::shared().handleKey(padA);
            else key(sk::Key::Enter);
            if (!pressed.empty()) return {frame * kFrame, pressed.front()};
            headless.step();
        }
        return {};
    }
};

} // namespace

// Neither Enter nor Tab reaches a popup until it is in: its flash is over (0.3 s in, 0.3 s out,
// the popup moving in at its height) and its own entrance too (a title swings in over 0.45 s
// from then; the gift pops in over 0.5 s; the challenge stamps land 0.8 s after the opening).
// The continue offer's CONTINUE alone never takes the focus: Enter waits for no thanks.
TEST_F(PopupKeyGateTest, EnterPressesAPopupOnlyOnceItHasComeIn) {
    struct Case {
        const char* name;
        bool game;  // on the game scene, else the home menu
        std::function<sk::NodePtr()> open;
        double firstPress;  // seconds after the opening
        const char* pressed;  // the button focused first
    };
    auto game = [] { return ZMGameScene::current(); };
    auto home = [] { return ZMHomeScene::current(); };
    const Case cases[] = {
        {"pause, by Escape", true,
         [&] {
             ZMInputRouter::handle(input::Command::Back);
             return game()->pauseNode;
         },
         0.75, "backBtn"},
        {"gift", true,
         [&] {
             game()->showGiftReceive(true, 60, {}, true, {});
             return game()->giftReceiveNode;
         },
         0.5, "claimBtn"},
        {"continue offer, on no thanks as it shows", true,
         [&] {
             game()->gameNode->isGameOver = true;
             game()->continueNode->show(ZMContinueItemUse::egg);
             return game()->continueNode;
         },
         ZMContinueNode::noButtonDelay + kFrame, "noBtn"},
        {"game over", true,
         [&] {
             game()->gameoverNode->show();
             return game()->gameoverNode;
         },
         0.6, "restartThisBtn"},
        {"settings over game over", true,
         [&] {
             game()->gameoverNode->openSettings();
             return game()->childNodeWithName("Setting");
         },
         0.75, "backBtn"},
        {"knife shop over game over", true,
         [&] {
             game()->gameoverNode->openKnifeShop();
             return game()->gameoverNode->knifeShopNode;
         },
         0.6, "playBtn"},
        {"challenge failed", true,
         [&] {
             game()->failedChallengeNode->show();
             return game()->failedChallengeNode;
         },
         0.8, "restartBtn"},
        {"challenge completed", true,
         [&] {
             game()->nextChallengeNode->show({});
             return game()->nextChallengeNode;
         },
         0.8, "nextBtn"},
        {"settings", false,
         [&] {
             home()->settingNode->show();
             return home()->settingNode;
         },
         0.75, "backBtn"},
        {"gift at home", false,
         [&] {
             home()->showGiftReceive(true, 60, {}, true, {});
             return home()->giftReceiveNode;
         },
         0.5, "claimBtn"},
        {"challenge menu", false,
         [&] {
             home()->challengeNode->show();
             return home()->challengeNode;
         },
         0.75, "challengeBtn_1"},
        {"resume prompt", false,
         [&] {
             home()->yesNoPopup->show(5, [] {}, [] {});
             return home()->yesNoPopup;
         },
         0.6, "yesBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        present(c.game);
        const Press press = firstPress(c.open, c.firstPress);
        EXPECT_GT(press.at, c.firstPress - kFrame / 2);  // nothing pressed while it comes in
        EXPECT_LT(press.at, c.firstPress + 1.5 * kFrame);  // then at once (its last step may take a frame)
        EXPECT_EQ(press.name, c.pressed);  // the Tabs while it came in moved nothing
    }
}
