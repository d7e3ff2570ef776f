// The ways into the editor in the running program, and a play-test started from the home scene.
#include "EditorTestSupport.h"
#include "Editor/View/ZMELevelListViewController.h"
#include "Editor/View/ZMELevelViewController.h"
#include "Editor/View/ZMEStoryboard.h"
#include "Editor/ZMEGameNode.h"
#include "Platform/UIKit/NavigationController.h"
#include "Scene/HomeFlowFixture.h"

namespace {

// The program on the home scene, with the editor's shared state fresh.
class ZMEEntryTest : public HomeFlowTest {
protected:
    void SetUp() override {
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
        ZMELevelViewController::current().reset();
        HomeFlowTest::SetUp();
    }
    void TearDown() override {
        ZMELevelViewController::current().reset();
        ZMGameScene::playTestNodeFactory() = nullptr;
        HomeFlowTest::TearDown();
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
    }
};

TEST_F(ZMEEntryTest, F2OpensTheEditorOnTheHomeSceneOnly) {
    ASSERT_TRUE(ZMHomeScene::current());
    auto editor = ZMEStoryboard::openFromHomeScene();
    ASSERT_TRUE(editor);
    EXPECT_EQ(ui::topMostViewController(), editor);
    EXPECT_FALSE(ZMEStoryboard::openFromHomeScene());  // already open
    editor->goBack();                                  // Done closes it
    EXPECT_EQ(ui::topMostViewController(), controller);

    controller->presentScene(true);
    headless.advance(1);
    ASSERT_TRUE(ZMGameScene::current());
    EXPECT_FALSE(ZMEStoryboard::openFromHomeScene());
}

// From either way in on the home scene (F2, --editor), the play row closes the editor and
// presents the game scene with the play-test of the level; the saved classic game is neither
// offered nor touched.
TEST_F(ZMEEntryTest, PlayFromTheHomeScenePlaysTheLevel) {
    for (const bool fromF2 : {true, false}) {
        SCOPED_TRACE(fromF2 ? "F2" : "--editor");
        ZMUserData::shared().setCurLevel(5);
        auto editor = fromF2 ? ZMEStoryboard::openFromHomeScene() : ZMEStoryboard::presentEditor();
        ASSERT_TRUE(editor);
        auto list = std::dynamic_pointer_cast<ZMELevelListViewController>(editor->topViewController());
        list->addButtonClicked();
        auto level = std::dynamic_pointer_cast<ZMELevelViewController>(editor->topViewController());
        ASSERT_TRUE(level);
        level->targetCount.lock()->typeText("4");
        level->tableView()->selectRow({0, ZMELevelViewController::playRow});
        EXPECT_EQ(ui::topMostViewController(), controller);
        EXPECT_TRUE(controller->playAsEditor);
        headless.advance(1);
        auto scene = ZMGameScene::current();
        ASSERT_TRUE(scene);
        EXPECT_FALSE(ZMHomeScene::current());
        ASSERT_TRUE(std::dynamic_pointer_cast<ZMEGameNode>(scene->gameNode));
        EXPECT_EQ(scene->gameNode->currentLevel, ZMEInfo::shared().level);
        EXPECT_EQ(scene->gameNode->allKnifeCount, 4);
        EXPECT_EQ(ZMUserData::shared().curLevel(), 5);
        // Back on the home scene for the other way in.
        controller->playAsEditor = false;
        controller->presentScene(false);
        headless.advance(1);
        ASSERT_TRUE(ZMHomeScene::current());
    }
}

} // namespace
