// The view controller's scene switching: the home scene first with its fade, then each switch
// through the old scene's flash, which leaves no listener, delegate or node of the old scene
// behind and destroys it.
#include <gtest/gtest.h>

#include "Platform/UIKit/Application.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/ControllerFixture.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMScene.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMSceneClasses.h"
#include "Support/Headless.h"

namespace {

// shown() is the scene the headless view displays. listeners() gives the eggDelegate's registered
// listeners in order, as raw pointers. consoleLines counts only exact matches.
class SceneSwitchTest : public ControllerTest {
protected:
    sk::Scene* shown() { return headless.view().scene().get(); }
    std::vector<ZMPEgg*> listeners() const {
        std::vector<ZMPEgg*> all;
        for (const auto& l : ZMUserData::shared().eggDelegate.events) all.push_back(l.get());
        return all;
    }
    size_t consoleLines(const std::string& text) const {
        size_t n = 0;
        for (const auto& t : events.texts("console")) n += t == text;
        return n;
    }
};

} // namespace

TEST_F(SceneSwitchTest, TheFirstSceneIsTheHomeSceneFadingIn) {
    // After launch the controller is the shared one. The home scene is both displayed and named as
    // curScene, while its fade is still running.
    EXPECT_EQ(GameViewController::shared(), controller);
    auto home = ZMHomeScene::current();
    ASSERT_TRUE(home);
    EXPECT_EQ(shown(), home.get());
    EXPECT_EQ(&controller->curScene->asScene(), home.get());
    EXPECT_TRUE(headless.view().isTransitioning());  // the 0.6 s fade
    EXPECT_FALSE(ZMScene::isGameSceneShowing);
    // The scene and its knife shop show the chestnut count.
    auto shop = sk::nodeCast<ZMKnifeShopNode>(home->childNodeWithName("KnifeShop"));
    ASSERT_TRUE(shop);
    // The order matters: the home scene registers before the knife shop it contains.
    EXPECT_EQ(listeners(), (std::vector<ZMPEgg*>{home.get(), shop.get()}));
    EXPECT_TRUE(SMScrollView::sharedScrollView());
    // The shared scroll view is created for the home scene and sits in the controller's view.
    EXPECT_EQ(SMScrollView::sharedScrollView()->superview(), controller->view().get());
}

TEST_F(SceneSwitchTest, SwitchingBothWaysLeavesNothingOfTheOldSceneBehind) {
    // One second lets the launch fade finish before switching.
    headless.advance(1);
    std::weak_ptr<ZMHomeScene> home = ZMHomeScene::current();
    auto strip = sk::Node::create();
    // A throwaway node goes into the scroll view so the test can see the game scene replace it.
    SMScrollView::sharedScrollView()->moveableNode = strip;

    controller->presentScene(true);
    // The controller names the game scene at once; the home scene flashes for 0.3 s.
    ASSERT_TRUE(controller->curScene);
    EXPECT_EQ(controller->curScene->asScene().className(), "ZMGameScene");
    // At 0.25 s the 0.3 s flash is still running: the home scene is shown, and its bgTop is more
    // than half visible.
    headless.advance(0.25);
    EXPECT_EQ(shown(), home.lock().get());
    EXPECT_GT(home.lock()->childNodeWithName("bgTop")->alpha, 0.5);
    headless.advance(0.1);
    auto game = ZMGameScene::current();
    ASSERT_TRUE(game);
    EXPECT_EQ(shown(), game.get());
    EXPECT_FALSE(headless.view().isTransitioning());  // shown at once
    // Once the flash is over, the old scene is destroyed, its deinit message is printed exactly
    // once, and it no longer counts as current.
    EXPECT_TRUE(home.expired());
    EXPECT_EQ(consoleLines("Deinit Home scene"), 1u);
    EXPECT_FALSE(ZMHomeScene::current());
    // The game scene's level chooser points the scroll view at its grid.
    EXPECT_NE(SMScrollView::sharedScrollView()->moveableNode, strip);
    EXPECT_TRUE(SMScrollView::sharedScrollView()->hidden);
    EXPECT_TRUE(ZMScene::isGameSceneShowing);
    // The scene, its game-over popup and the knife shop that popup prepares follow the
    // chestnut count.
    ASSERT_TRUE(game->gameoverNode && game->gameoverNode->knifeShopNode);
    // The listeners are only the game scene, its game-over popup and that popup's knife shop, in
    // that order. Nothing of the home scene is left.
    EXPECT_EQ(listeners(), (std::vector<ZMPEgg*>{game.get(), static_cast<ZMPEgg*>(game->gameoverNode.get()),
                                                 game->gameoverNode->knifeShopNode.get()}));
    ASSERT_TRUE(game->gameNode);
    std::weak_ptr<ZMGameNode> run = game->gameNode;
    std::weak_ptr<ZMGameScene> weakGame = game;
    // The test drops its strong reference, so the expiry checks below show that the switch back
    // releases the scene and its run.
    game.reset();

    headless.advance(1);
    controller->presentScene(false);
    // 0.35 s covers the 0.3 s flash.
    headless.advance(0.35);
    EXPECT_TRUE(weakGame.expired());
    EXPECT_TRUE(run.expired());
    EXPECT_EQ(consoleLines("deinit Game Scene"), 1u);
    EXPECT_FALSE(ZMGameScene::current());
    auto back = ZMHomeScene::current();
    ASSERT_TRUE(back);
    EXPECT_EQ(shown(), back.get());
    EXPECT_FALSE(ZMScene::isGameSceneShowing);
    auto shop = sk::nodeCast<ZMKnifeShopNode>(back->childNodeWithName("KnifeShop"));
    ASSERT_TRUE(shop);
    EXPECT_EQ(listeners(), (std::vector<ZMPEgg*>{back.get(), shop.get()}));
}

TEST_F(SceneSwitchTest, SwitchingToTheGameSceneWhileItShowsLoadsAFreshOne) {
    controller->presentScene(true);
    headless.advance(0.35);
    std::weak_ptr<ZMGameScene> first = ZMGameScene::current();
    // Presenting the game scene while it already shows loads a new one and destroys the first.
    controller->presentScene(true);
    headless.advance(0.35);
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(ZMGameScene::current());
    EXPECT_EQ(shown(), ZMGameScene::current().get());
}

TEST_F(SceneSwitchTest, LeavingStripsEveryChildButTheBackground) {
    controller->presentScene(true);
    headless.advance(0.35);
    auto game = ZMGameScene::current();
    ASSERT_TRUE(game);
    auto popup = game->childNodeWithName("GameoverNode");
    ASSERT_TRUE(popup);
    // The knife shop and settings that the game-over popup holds are torn down.
    auto shop = game->gameoverNode->knifeShopNode;
    auto settings = game->gameoverNode->settingNode;
    ASSERT_TRUE(shop && settings && settings->baseNode);
    // The settings are filled first so that their emptiness after prepareToLeave means something.
    settings->refresh();
    ASSERT_FALSE(settings->baseNode->children().empty());
    // prepareToLeave tears down the shop's list and children and the settings' contents. It
    // detaches and empties the popup, drops the run, and clears the current game scene and every
    // listener. Only the "bg" child remains.
    game->prepareToLeave();
    EXPECT_FALSE(shop->knifeListNode);
    EXPECT_TRUE(shop->children().empty());
    EXPECT_TRUE(settings->baseNode->children().empty());
    ASSERT_EQ(game->children().size(), 1u);
    EXPECT_EQ(game->children()[0]->name, "bg");
    EXPECT_FALSE(popup->parent());
    EXPECT_TRUE(popup->children().empty());
    EXPECT_FALSE(game->gameNode);
    EXPECT_FALSE(ZMGameScene::current());
    EXPECT_TRUE(listeners().empty());
}

TEST_F(SceneSwitchTest, ASceneOfAnotherKindChangesNothing) {
    auto before = controller->curScene;
    // A plain scene, not one of the program's kinds, is refused with false and leaves curScene
    // unchanged.
    EXPECT_FALSE(controller->presentLoadedScene(sk::Scene::create({768, 1024})));
    EXPECT_EQ(controller->curScene, before);
}

TEST_F(SceneSwitchTest, GameCenterScreensArePresentedFromTheViewControllerOnceItsViewLoaded) {
    EXPECT_EQ(GCHub::delegateViewController(), controller);
    bool shown = false;
    // The completion has already run with true before showLeaderboard returns, and the
    // game-services screen is presented from the controller.
    GCHub::showLeaderboard(std::nullopt, [&shown](bool ok) { shown = ok; });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(std::dynamic_pointer_cast<gk::GameCenterViewController>(controller->presentedViewController()));
}
