// The base scene: the visible size, gravity, cross-promotion placeholders and the scene-wide
// shadow conversion, each time it is presented.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMSceneClasses.h"
#include "SMSDK/SMScene.h"
#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/QPAppClient.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/HTTPClient.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"
#include "SMSDK/SMViewController.h"

namespace {

using svc::InterfaceOrientation;

// Aspect fill scales by the larger ratio. For a 375 x 667 view of a 768 x 1024 scene that is
// max(0.488, 0.651) = 0.651, so the visible width is 375 / 0.651 = 1024 * 375 / 667 and the full
// 1024 height shows.
TEST(SMScene, TheVisibleSizeIsWhatAspectFillShows) {
    sk::Size tall = SMScene::visibleSceneSize({768, 1024}, {375, 667}, true, InterfaceOrientation::Portrait);
    EXPECT_NEAR(tall.width, 1024 * 375 / 667.0, 1e-9);
    EXPECT_EQ(tall.height, 1024);
    // With a controller in Portrait, a 667 x 375 view is taken as portrait and gives the same
    // size.
    EXPECT_EQ(SMScene::visibleSceneSize({768, 1024}, {667, 375}, true, InterfaceOrientation::Portrait), tall);
    // Without a controller the view is taken as it is; any other orientation turns it landscape.
    EXPECT_NEAR(SMScene::visibleSceneSize({768, 1024}, {667, 375}, false, InterfaceOrientation::Portrait).height,
                768 * 375 / 667.0, 1e-9);
    EXPECT_EQ(SMScene::visibleSceneSize({768, 1024}, {375, 667}, true, InterfaceOrientation::PortraitUpsideDown),
              SMScene::visibleSceneSize({768, 1024}, {667, 375}, false, InterfaceOrientation::Portrait));
}

// Three placeholders ask to be built with autoCreate true. The more-games grid names its own scene
// file, and the popup sprite names a hover texture.
const char* kPromoScene = R"({"class": "SMScene", "size": [768, 1024], "children": [
    {"name": "newGameNode", "position": [-200, 300], "userData": {"autoCreate": true}},
    {"name": "moreGamesNode", "position": [0, -300], "userData": {"autoCreate": true, "fileNamed": "QPMoreGamesNode.sks"}},
    {"kind": "sprite", "name": "moreGamesPopup", "color": "#FF0000", "size": [80, 80],
     "userData": {"autoCreate": true, "hoverName": "ZM_Button_More_Hover"}}]})";

// Presented scenes with the real cross-promotion services, offline (lookups are refused at once).
class SMScenePresented : public ::testing::Test {
protected:
    // Scene classes are registered before any load. The manager is reset before the shared client
    // is created. The client's first fetch is waited out, and only then are the captured events
    // cleared, so each test sees only its own.
    void SetUp() override {
        registerSMSceneClasses();
        QPAPIClient::setBaseURL("http://127.0.0.1:9");
        QPMoreGameManager::resetShared();
        QPAppClient::createShared();
        fnd::DispatchQueue::global().waitUntilIdle();  // its first fetch
        events.clear();
    }
    // HTTP and queued work are drained before the shared client is destroyed, so no pending
    // callback runs after it is gone.
    void TearDown() override {
        svc::HTTPClient::waitUntilIdle();
        fnd::DispatchQueue::global().waitUntilIdle();
        QPAppClient::destroyShared();
        QPMoreGameManager::resetShared();
        QPAPIClient::setBaseURL("");
    }
    std::shared_ptr<SMScene> load(const char* text) {
        return std::dynamic_pointer_cast<SMScene>(sk::loadSceneFromString(text, "inline"));
    }
    // The "//" prefix searches the whole tree, so placeholders and built nodes with the same name
    // are all counted.
    size_t named(const sk::Node& scene, const std::string& name) { return scene.childrenWithName("//" + name).size(); }
    zmtest::ScopedDataDir dir;
    zmtest::UiHarness ui;
    zmtest::EventCapture events;
};

TEST_F(SMScenePresented, PlaceholdersBuildTheirNodesOnceAndTheMoreGamesButtonWaitsForThePopup) {
    auto scene = load(kPromoScene);
    ASSERT_TRUE(scene);
    // Gravity set before presenting is replaced with (0, -19) when the scene is shown.
    scene->physicsWorld->gravity = {0, -3};
    ui.launch(std::make_shared<SMViewController>());
    ui.headless.present(scene);
    EXPECT_EQ(scene->physicsWorld->gravity, sk::Vector(0, -19));
    auto tile = scene->newGameNode.lock();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->position, sk::Point(-200, 300));
    EXPECT_TRUE(tile->mainNode->hidden);  // nothing known offline
    auto grid = scene->moreGameNode.lock();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->hidden);
    auto popup = scene->moreGamesPopup.lock();
    ASSERT_TRUE(popup);
    // With no popupZPosition in its user data, the popup sits at z 10.
    EXPECT_EQ(popup->zPosition, 10);
    auto button = scene->moreGameButton.lock();
    ASSERT_TRUE(button);
    // The more-games button is the placeholder sprite itself. It is hidden until the popup is
    // ready and gets its highlight texture from hoverName.
    EXPECT_EQ(button->name, "moreGamesPopup");
    EXPECT_TRUE(button->hidden);
    EXPECT_TRUE(button->textureHighlight);
    // Presenting the scene starts loading a rewarded video.
    EXPECT_EQ(svc::RewardedVideo::shared().state(), svc::RewardedVideo::State::Loading);

    scene->moreGamesPopupReady();
    scene->moreGamesPopupReady();  // may come twice
    EXPECT_FALSE(button->hidden);
    button->action();
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->background->hidden);
    // The visible size of the phone preset (450 x 800 points, a controller's view).
    EXPECT_NEAR(scene->screenSize.width, 576, 1e-9);
    EXPECT_EQ(scene->screenSize.height, 1024);

    // Shown again, the scene keeps its one tile, grid and popup.
    ui.headless.present(load(R"({"class": "SMScene"})"));
    ui.headless.present(scene);
    EXPECT_EQ(named(*scene, "newGameNode"), 2u);  // the placeholder and the tile
    EXPECT_EQ(named(*scene, "moreGamesNode"), 2u);
    size_t popups = 0;
    for (const auto& child : scene->children()) popups += bool(sk::nodeCast<QPMoreGamesPopup>(child));
    EXPECT_EQ(popups, 1u);
}

// The popup's scene file cannot be loaded, so the console's first line is the warning below. The
// button is not set, and no node named moreGamesPopup is left anywhere in the tree.
TEST_F(SMScenePresented, APopupThatCannotBeBuiltLeavesNoButton) {
    auto scene = load(R"({"class": "SMScene", "children": [
        {"kind": "sprite", "name": "moreGamesPopup", "size": [80, 80],
         "userData": {"autoCreate": true, "popupZPosition": 25, "fileNamed": "NoSuchPopup.sks"}}]})");
    ui.headless.present(scene);
    EXPECT_EQ(events.texts("console").front(),
              "Warring: create QPMoreGamesNode failed, because can't not found the scene NoSuchPopup.sks ");
    EXPECT_FALSE(scene->moreGameButton.lock());
    EXPECT_FALSE(scene->childNodeWithName("//moreGamesPopup"));
}

// autoCreate 1 is a number, not true, so newGameNode is left as it is. The moreGamesPopup
// placeholder is not a sprite, so nothing is built for it either, and the scene keeps just its two
// children.
TEST_F(SMScenePresented, PlaceholdersThatAreNotAskedForOrNotSpritesAreLeftAlone) {
    auto scene = load(R"({"class": "SMScene", "children": [
        {"name": "newGameNode", "userData": {"autoCreate": 1}},
        {"name": "moreGamesPopup", "userData": {"autoCreate": true}}]})");
    ui.headless.present(scene);
    EXPECT_FALSE(scene->newGameNode.lock());
    EXPECT_FALSE(scene->moreGamesPopup.lock());
    EXPECT_EQ(scene->children().size(), 2u);
    EXPECT_TRUE(scene->childNodeWithName("moreGamesPopup"));
}

// Only a label named SKLabelNode is converted. The label named title stays plain despite its
// shadowConfig child, and the sprite named SKLabelNode stays a sprite.
TEST_F(SMScenePresented, OnlyLabelsNamedSKLabelNodeAreShadowedWhenTheSceneAsks) {
    const char* text = R"({"class": "SMScene", "userData": {"autoConvertDropShadow": true}, "children": [
        {"kind": "label", "name": "SKLabelNode", "text": "Best", "children": [{"name": "shadowConfig", "position": [2, -2]}]},
        {"kind": "label", "name": "title", "text": "Title", "children": [{"name": "shadowConfig"}]},
        {"kind": "sprite", "name": "SKLabelNode", "size": [4, 4]}]})";
    auto scene = load(text);
    ui.headless.present(scene);
    auto converted = scene->childrenWithName("SKLabelNode");
    ASSERT_EQ(converted.size(), 2u);
    // Of the two nodes named SKLabelNode, the shadow label is the later match.
    EXPECT_TRUE(sk::nodeCast<SKDropShadowLabelNode>(converted.back()));
    EXPECT_FALSE(sk::nodeCast<SKDropShadowLabelNode>(scene->childNodeWithName("title")));

    // The string "yes" in place of true leaves the scene unconverted, so only a boolean true turns
    // conversion on.
    std::string off = text;
    off.replace(off.find("true"), 4, "\"yes\"");
    auto untouched = load(off.c_str());
    ui.headless.present(untouched);
    EXPECT_FALSE(sk::nodeCast<SKDropShadowLabelNode>(untouched->childNodeWithName("SKLabelNode")));
}

} // namespace
