// The game scene's pause popup and level chooser.
#include <gtest/gtest.h>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMChallengePackage.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMQueu.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"
#include "SMSDK/SMCheckbox.h"
#include "Scene/HomeFlowFixture.h"
#include "Scene/JJLevelButton.h"
#include "Scene/ZMLevelNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMInputRouter.h"
#include "Scene/ZMSceneKeys.h"
#include "Scene/ZMSettingNode.h"
#include "Platform/Services/Haptics.h"
#include "SMSDK/SMVibrateSystem.h"

namespace {

class GameScenePopupTest : public HomeFlowTest {
protected:
    std::shared_ptr<ZMGameScene> enterGame() {
        controller->presentScene(true);
        headless.advance(1);
        auto game = ZMGameScene::current();
        EXPECT_TRUE(game && game->gameNode && game->pauseNode);
        return game;
    }
    std::shared_ptr<ZMLevelNode> chooser(ZMGameScene& game) { return sk::nodeCast<ZMLevelNode>(game.levelNode); }
    int knivesLeft(ZMGameScene& game) {
        int left = 0;
        for (const auto& child : game.children())
            if (auto queue = sk::nodeCast<ZMQueu>(child)) left += queue->knifeCount();
        return left;
    }
};

} // namespace

// Pausing must not freeze the game: the target keeps turning under the popup and the popup
// swallows taps. Only after the popup is dismissed does a tap throw a knife.
TEST_F(GameScenePopupTest, PauseSwallowsTapsAndStopsNothing) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    // This is the knife count before any tap. A throw lowers it by exactly one, which the check
    // after the popup closes relies on.
    const int before = knivesLeft(*game);
    tap("pauseBtn");
    auto pause = game->pauseNode;
    EXPECT_TRUE(pause->isShowing());
    // A shown popup sits at x 0. Hiding it sends it back to ZMPopupNode::hiddenX, which is checked
    // after the back key.
    EXPECT_EQ(pause->position.x, 0);
    // Outside the board and on its title: nothing to press there.
    headless.tapAtScene({-260, -470});
    headless.tapAtScene({200, 400});
    headless.advance(0.5);
    EXPECT_TRUE(pause->isShowing());
    EXPECT_EQ(knivesLeft(*game), before);
    // The target keeps turning under the popup.
    const double angle = game->gameNode->mainCircle->zRotation;
    headless.advance(0.5);
    EXPECT_NE(game->gameNode->mainCircle->zRotation, angle);

    // handleBack returns true because a popup took the back key. The 0.7 wait lets the hide
    // animation reach the hidden pose before position and visibility are read.
    EXPECT_TRUE(ZMSceneKeys::handleBack());
    headless.advance(0.7);
    EXPECT_FALSE(pause->isShowing());
    EXPECT_EQ(pause->position.x, ZMPopupNode::hiddenX);
    // With the popup gone, a tap below the centre reaches the game scene and throws one knife.
    headless.tapAtScene({0, -300});
    headless.advance(0.2);
    EXPECT_EQ(knivesLeft(*game), before - 1);
}

// Switches in the pause popup act at different times. Music mutes the background track at once.
// Left-hand is saved at once, but the left node stays on its side until the popup is closed, and
// then it is mirrored to -rightX.
TEST_F(GameScenePopupTest, LeftHandInThePauseTakesEffectOnBack) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    const double rightX = game->leftNode->position.x;
    tap("pauseBtn");
    auto pause = game->pauseNode;
    ASSERT_TRUE(pause->leftHandCheckbox && pause->musicCheckbox);
    tap(pause->musicCheckbox);
    EXPECT_FALSE(ZMUserSetting::shared().musicOn());
    EXPECT_TRUE(audio::SoundPlayer::shared()->backgroundMusicMuted());
    tap(pause->leftHandCheckbox);
    EXPECT_TRUE(ZMUserSetting::shared().leftHandOn());
    // The setting is already on here, yet the node has not moved while the pause popup is still
    // up.
    EXPECT_EQ(game->leftNode->position.x, rightX);
    tap(named("PauseNode")->childNodeWithName("//backBtn"));
    EXPECT_FALSE(pause->isShowing());
    EXPECT_EQ(game->leftNode->position.x, -rightX);
}

// Enter on a focused switch presses it as a tap does: the setting flips and is saved. Haptics
// are on, so the vibration switches take part too.
TEST_F(GameScenePopupTest, EnterTogglesEachFocusedSwitchInThePauseAndTheSettings) {
    // The vibration cache is reset and haptics support is forced on, so both vibration switches
    // are enabled and take a press. The override and cache are cleared again at the end.
    SMVibrateSystem::resetCache();
    svc::Haptics::setSupportedOverride(true);
    // These keys are in the same order as the switch lists passed to pressEach: sound, music,
    // vibrate, left-hand. Switch i flips the value stored under keys[i].
    const char* keys[] = {ZMUserSetting::kZMUserDefaultSoundOn, ZMUserSetting::kZMUserDefaultMusicOn,
                          ZMUserSetting::kZMUserDefaultVibrateOn, ZMUserSetting::kZMUserDefaultLeftHandOn};
    // Each switch is focused through the popup's keyboard focus and pressed with the Press
    // command. After a 0.5 wait, the stored boolean must be the opposite of what it was. An ASSERT
    // inside this lambda ends only the lambda, not the test.
    auto pressEach = [&](ZMSettingSwitchesNode& popup, const std::vector<SMButtonPtr>& switches) {
        ASSERT_EQ(switches.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(keys[i]);
            ASSERT_TRUE(switches[i]);
            const bool before = fnd::UserDefaults::standard().boolForKey(keys[i]);
            popup.keyboardFocus().moveTo(switches[i]);
            EXPECT_EQ(popup.keyboardFocus().focused(), switches[i]);
            EXPECT_TRUE(ZMInputRouter::handle(input::Command::Press));
            headless.advance(0.5);
            EXPECT_EQ(fnd::UserDefaults::standard().boolForKey(keys[i]), !before);
        }
    };
    auto game = enterGame();
    ASSERT_TRUE(game);
    // The extra 1.0 wait lets the popup's entrance finish before focus is moved.
    tap("pauseBtn", 1.0);  // the flash and the title's swing over
    auto pause = game->pauseNode;
    pressEach(*pause, {pause->soundCheckbox, pause->musicCheckbox, pause->vibrateCheckbox, pause->leftHandCheckbox});
    // Presenting with false leaves the game for the home scene, whose settings popup is checked
    // with the same lambda.
    controller->presentScene(false);  // a home scene set up with haptics
    headless.advance(1);
    ASSERT_TRUE(home());
    tap("settingBtn", 1.0);
    auto settings = home()->settingNode;
    pressEach(*settings, {settings->soundToggle, settings->musicToggle, settings->vibrateToggle, settings->leftHandToggle});
    svc::Haptics::setSupportedOverride(std::nullopt);
    SMVibrateSystem::resetCache();
}

// Restart always returns to the start of the current track. A normal run at level 12 goes back to
// level 1. In a challenge with 3 challenges passed, it goes to the first stage of group 4.
TEST_F(GameScenePopupTest, RestartStartsAgainAtTheFirstLevelOrChallengeStage) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    game->gameNode->currentLevel = 12;
    game->pauseNode->show();
    headless.advance(0.7);
    // The popup is shown first so restart can be seen to hide it as well as reset the level.
    game->pauseNode->restart();
    headless.advance(0.7);
    EXPECT_FALSE(game->pauseNode->isShowing());
    EXPECT_EQ(game->gameNode->currentLevel, 1);

    // In a challenge with 3 passed challenges: the first stage of challenge 4.
    controller->presentScene(false);
    headless.advance(1);
    ZMRunState::shared().isChallengeMode = true;
    auto package = ZMChallengeMode::currentPackage();
    // The challenge progress is set before the game scene is entered, so the new run reads it.
    ZMUserData::shared().setChallengeProgress(*package, 3);
    game = enterGame();
    ASSERT_TRUE(game);
    // performRestart is called without the popup shown; only the level it sets is checked.
    game->pauseNode->performRestart();
    EXPECT_EQ(game->gameNode->currentLevel, package->firstStageOfGroup(4));
}

TEST_F(GameScenePopupTest, TheHomeButtonReturnsHome) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    tap("pauseBtn");
    // The 1 wait covers the scene transition before the shown scene is compared with the home
    // scene.
    tap(game->pauseNode->childNodeWithName("//homeBtn"), 1);
    EXPECT_TRUE(ZMHomeScene::current());
    EXPECT_EQ(shown(), ZMHomeScene::current().get());
}

// Without haptics the vibration switches are greyed out and untouchable. Beside the left-hand
// switches, which are off, they must not read as merely off: the two look clearly different.
TEST_F(GameScenePopupTest, AGreyedOutSwitchLooksUnlikeAnOffOne) {
    // Haptics support is forced off so both vibration switches are drawn greyed out. It is
    // restored at the end.
    SMVibrateSystem::resetCache();
    svc::Haptics::setSupportedOverride(false);
    // The mean difference, per channel out of 255, between the pictures of two equal-sized nodes.
    auto difference = [&](const sk::Node& a, const sk::Node& b) {
        const fnd::Image shot = headless.screenshot();
        auto corner = [&](const sk::Node& n) {
            const sk::Rect r = n.calculateAccumulatedFrame();
            return headless.view().convertPointFromScene(n.parent()->convertPointToNode({r.minX(), r.maxY()}, *n.scene()));
        };
        const sk::Point pa = corner(a), pb = corner(b);
        const sk::Rect r = a.calculateAccumulatedFrame();
        const sk::Point far = headless.view().convertPointFromScene(
            a.parent()->convertPointToNode({r.maxX(), r.minY()}, *a.scene()));
        const int w = int(far.x - pa.x), h = int(far.y - pa.y);
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    sum += std::abs(int(shot.pixel(int(pa.x) + x, int(pa.y) + y)[ch]) -
                                    int(shot.pixel(int(pb.x) + x, int(pb.y) + y)[ch]));
        return w > 0 && h > 0 ? sum / (3.0 * w * h) : 0.0;
    };
    auto game = enterGame();
    ASSERT_TRUE(game);
    tap("pauseBtn");
    headless.advance(1);
    auto pause = game->pauseNode;
    ASSERT_TRUE(pause->vibrateCheckbox && pause->leftHandCheckbox);
    // The left-hand switch is off, so this measures greyed out against plain off. A mean gap above
    // 15 out of 255 counts as clearly different.
    EXPECT_FALSE(pause->leftHandCheckbox->isOn());
    EXPECT_GT(difference(*pause->vibrateCheckbox, *pause->leftHandCheckbox), 15);
    tap("backBtn");
    headless.advance(1);
    // The settings popup is a child of the game scene named "Setting". It is shown directly rather
    // than through a button.
    auto settings = sk::nodeCast<ZMSettingNode>(game->childNodeWithName("Setting"));
    ASSERT_TRUE(settings);
    settings->show();
    headless.advance(1);
    ASSERT_TRUE(settings->vibrateToggle && settings->leftHandToggle);
    EXPECT_GT(difference(*settings->vibrateToggle, *settings->leftHandToggle), 15);
    svc::Haptics::setSupportedOverride(std::nullopt);
    SMVibrateSystem::resetCache();
}

// The popup's "moreGame" placeholder becomes a more-games grid below the board, hidden until the
// catalogue's icons have arrived (none do here: no lookup service).
TEST_F(GameScenePopupTest, ThePauseHoldsAMoreGamesGridBelowItsBoard) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    tap("pauseBtn");
    std::shared_ptr<QPMoreGamesNode> grid;
    // The grid is found by its type among the popup base's direct children. The name check
    // confirms it took over the "moreGame" placeholder.
    for (const auto& child : game->pauseNode->baseNode->children())
        if (auto found = sk::nodeCast<QPMoreGamesNode>(child)) grid = found;
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->name, "moreGame");
    EXPECT_EQ(grid->gameNodes.size(), 4u);
    EXPECT_FALSE(grid->isShowing);
    // Between the board's bottom and the scene's bottom edge (half of its 1024 height).
    auto board = game->pauseNode->baseNode->childNodeWithName("board");
    ASSERT_TRUE(board);
    const auto& base = *game->pauseNode->baseNode;
    const auto cells = grid->calculateAccumulatedFrame();
    const auto boardFrame = board->calculateAccumulatedFrame();
    // Both frames are in the base node's coordinates, so they are converted into the game scene
    // before comparing. The grid's top must be below the board's bottom, and its bottom above the
    // scene's lower edge.
    EXPECT_LT(base.convertPointToNode({0, cells.maxY()}, *game).y, base.convertPointToNode({0, boardFrame.minY()}, *game).y);
    EXPECT_GT(base.convertPointToNode({0, cells.minY()}, *game).y, -512);
}

// Buttons are laid out five per row, 112.5 apart from x -225, with rows 120 apart from y 265. For
// example, k 49 (level 50) is column 4, row 9, at (225, -815). Level 50's row gives an offset of
// 9×120 = 1080. Level 101 is alone in row 20, but the expected offset is 1920, not 20×120 = 2400.
TEST_F(GameScenePopupTest, TheChooserIsBuiltHiddenAndScrollsToTheChosenLevelsRow) {
    struct Case {
        int chosen;
        double offset;  // scene units
    };
    // Each case enters a fresh game scene so the chooser is built with that chosen level.
    for (const Case& c : {Case{1, 0}, Case{50, 1080}, Case{101, 1920}}) {
        SCOPED_TRACE(c.chosen);
        ZMRunState::shared().chosenLevel = c.chosen;
        auto game = enterGame();
        ASSERT_TRUE(game);
        auto levels = chooser(*game);
        ASSERT_TRUE(levels);
        EXPECT_TRUE(levels->hidden);
        EXPECT_EQ(levels->zPosition, 300);
        ASSERT_TRUE(levels->cropNode);
        // The crop node is a child of the game scene itself, not of the chooser. The shared scroll
        // view moves the chooser's moveable node.
        EXPECT_EQ(levels->cropNode->parent(), game.get());
        auto view = SMScrollView::sharedScrollView();
        EXPECT_TRUE(view->hidden);
        EXPECT_EQ(view->moveableNode, levels->moveableNode);
        ASSERT_EQ(levels->moveableNode->children().size(), 101u);
        for (int k : {0, 4, 5, 49, 100}) {
            auto button = levels->moveableNode->children()[size_t(k)];
            EXPECT_EQ(button->name, std::to_string(k + 1));
            EXPECT_EQ(button->position, (sk::Point{-225 + (k % 5) * 112.5, 265 - 120.0 * (k / 5)}));
            auto sprite = sk::nodeCast<JJLevelButton>(button);
            ASSERT_TRUE(sprite && sprite->texture);
            // Only the chosen level's button carries the hover texture; every other one has the
            // plain hole.
            EXPECT_EQ(sprite->texture->name(), k + 1 == c.chosen ? "JJ_hole_hover" : "JJ_hole");
            EXPECT_TRUE(button->childNodeWithName("LevelLabel"));
            EXPECT_TRUE(button->childNodeWithName("LevelLock"));
        }
        EXPECT_EQ(ZMLevelNode::contentOffsetFor(c.chosen), c.offset);
        headless.advance(0.5);  // the animated offset
        // The scroll view's offset is in points. Dividing by pointsPerSceneUnit gives scene units,
        // which must match both the computed offset and the moveable node's y.
        EXPECT_NEAR(view->contentOffset().y / SMScrollView::pointsPerSceneUnit(), c.offset, 1e-6);
        EXPECT_NEAR(levels->moveableNode->position.y, c.offset, 1e-6);
        // The test goes back home so the next case's enterGame builds a new game scene.
        controller->presentScene(false);
        headless.advance(1);
    }
}

// The L key opens the chooser only while it is closed; a second press returns false. Picking a
// level throws away the current run node, clears playAsEditor, stores the chosen level and closes
// the chooser with its crop node and the scroll view.
TEST_F(GameScenePopupTest, LOpensTheChooserAndAPickedLevelStartsAFreshRunThere) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    ZMRunState::shared().playAsEditor = true;
    auto levels = chooser(*game);
    EXPECT_TRUE(ZMSceneKeys::handleKey("L"));
    EXPECT_FALSE(levels->hidden);
    EXPECT_FALSE(SMScrollView::sharedScrollView()->hidden);
    // The second L is lower case; the key is matched either way and is refused because the chooser
    // is open.
    EXPECT_FALSE(ZMSceneKeys::handleKey("l"));  // already open
    // Taps do not throw while it shows.
    const int before = knivesLeft(*game);
    game->throwOnTouch();
    EXPECT_EQ(knivesLeft(*game), before);

    std::weak_ptr<ZMGameNode> oldRun = game->gameNode;
    auto button = sk::nodeCast<JJLevelButton>(levels->moveableNode->childNodeWithName("37"));
    ASSERT_TRUE(button);
    levels->levelButtonTapped(*button);
    // The old game node is held only weakly, so an expired pointer shows the run was replaced
    // rather than moved to a new level.
    EXPECT_TRUE(oldRun.expired());
    EXPECT_FALSE(ZMRunState::shared().playAsEditor);
    EXPECT_EQ(ZMRunState::shared().chosenLevel, 37);
    EXPECT_EQ(game->gameNode->currentLevel, 37);
    EXPECT_TRUE(levels->hidden);
    EXPECT_TRUE(levels->cropNode->hidden);
    EXPECT_TRUE(SMScrollView::sharedScrollView()->hidden);

    // Escape hides it again; the chosen level is now the lit one.
    ZMSceneKeys::handleKey("L");
    EXPECT_EQ(button->texture->name(), "JJ_hole_hover");
    EXPECT_TRUE(ZMSceneKeys::handleBack());
    EXPECT_TRUE(levels->hidden);
}

// During a challenge a picked level stays in the package: the run goes on from the package's
// stage of that number.
TEST_F(GameScenePopupTest, ALevelPickedDuringAChallengeIsThePackagesStageOfThatNumber) {
    // The package is read before entering so the test can check that picking level 4 keeps the
    // same package and challenge mode.
    ZMRunState::shared().isChallengeMode = true;
    auto package = ZMChallengeMode::currentPackage();
    auto game = enterGame();
    ASSERT_TRUE(game);
    auto levels = chooser(*game);
    ZMSceneKeys::handleKey("L");
    auto button = sk::nodeCast<JJLevelButton>(levels->moveableNode->childNodeWithName("4"));
    ASSERT_TRUE(button);
    levels->levelButtonTapped(*button);
    EXPECT_TRUE(ZMRunState::shared().isChallengeMode);
    EXPECT_EQ(ZMChallengeMode::currentPackage(), package);
    EXPECT_EQ(game->gameNode->currentLevel, 4);
}

// Tapping the back button closes the popup without that tap also throwing a knife in the game
// under it.
TEST_F(GameScenePopupTest, ResumingThrowsNothing) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    tap("pauseBtn");
    const int before = knivesLeft(*game);
    tap(named("PauseNode")->childNodeWithName("//backBtn"), 1);
    EXPECT_FALSE(game->pauseNode->isShowing());
    EXPECT_EQ(knivesLeft(*game), before);
}
