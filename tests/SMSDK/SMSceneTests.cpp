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
#include "SMSDK/SMSceneServices.h"
#include "SMSDK/SMViewController.h"

namespace {

using svc::InterfaceOrientation;

TEST(SMScene, TheVisibleSizeIsWhatAspectFillShows) {
    sk::Size tall = SMScene::visibleSceneSize({768, 1024}, {375, 667}, true, InterfaceOrientation::Portrait);
    EXPECT_NEAR(tall.width, 1024 * 375 / 667.0, 1e-9);
    EXPECT_EQ(tall.height, 1024);
    EXPECT_EQ(SMScene::visibleSceneSize({768, 1024}, {667, 375}, true, InterfaceOrientation::Portrait), tall);
    // Without a controller the view is taken as it is; any other orientation turns it landscape.
    EXPECT_NEAR(SMScene::visibleSceneSize({768, 1024}, {667, 375}, false, InterfaceOrientation::Portrait).height,
                768 * 375 / 667.0, 1e-9);
    EXPECT_EQ(SMScene::visibleSceneSize({768, 1024}, {375, 667}, true, InterfaceOrientation::PortraitUpsideDown),
              SMScene::visibleSceneSize({768, 1024}, {667, 375}, false, InterfaceOrientation::Portrait));
}

// The cross-promotion builders, recording what they are asked for.
struct FakeServices {
    FakeServices() {
        auto& s = SMSceneServices::shared();
        s.makeNewGameTile = [this](const sk::NodePtr& placeholder, const std::string& file) {
            journal("tile:" + file);
            auto tile = sk::Node::create();
            placeholder->parent()->addChild(tile);
            return tile;
        };
        s.makeMoreGamesGrid = [this](const std::string& file, const sk::NodePtr&) {
            journal("grid:" + file);
            return sk::NodePtr();
        };
        s.makeMoreGamesPopup = [this](SMScene& parent, const std::string& file, double z) -> std::optional<SMSceneServices::Popup> {
            journal("popup:" + file + "@" + std::to_string(int(z)));
            if (!popupBuilds) return std::nullopt;
            auto node = sk::Node::create();
            parent.addChild(node);
            popup = node;
            return SMSceneServices::Popup{node, [this] { journal("show"); }, [] { return false; }};
        };
        s.loadRewardVideo = [this] { journal("loadVideo"); };
    }
    ~FakeServices() { SMSceneServices::shared() = SMSceneServices(); }
    zmtest::Journal journal;
    bool popupBuilds = true;
    sk::NodePtr popup;
};

const char* kPromoScene = R"({"class": "SMScene", "size": [768, 1024], "children": [
    {"name": "newGameNode", "userData": {"autoCreate": true}},
    {"name": "moreGamesNode", "userData": {"autoCreate": true, "fileNamed": "Grid.sks"}},
    {"kind": "sprite", "name": "moreGamesPopup", "color": "#FF0000", "size": [80, 80],
     "userData": {"autoCreate": true, "hoverName": "ZM_Button_More_Hover"}}]})";

class SMScenePresented : public ::testing::Test {
protected:
    void SetUp() override { registerSMSceneClasses(); }
    std::shared_ptr<SMScene> load(const char* text) {
        return std::dynamic_pointer_cast<SMScene>(sk::loadSceneFromString(text, "inline"));
    }
    zmtest::UiHarness ui;
    FakeServices services;
};

TEST_F(SMScenePresented, PlaceholdersBuildTheirNodesAndTheMoreGamesButtonWaitsForThePopup) {
    auto scene = load(kPromoScene);
    ASSERT_TRUE(scene);
    scene->physicsWorld->gravity = {0, -3};
    ui.launch(std::make_shared<SMViewController>());
    ui.headless.present(scene);
    EXPECT_EQ(services.journal.entries, (std::vector<std::string>{"tile:QPNewGameNode.sks", "grid:Grid.sks",
                                                                  "popup:QPMoreGamesPopup.sks@10", "loadVideo"}));
    EXPECT_EQ(scene->physicsWorld->gravity, sk::Vector(0, -19));
    EXPECT_TRUE(scene->newGameNode.lock());
    EXPECT_FALSE(scene->moreGameNode.lock());
    EXPECT_EQ(scene->moreGamesPopup.lock(), services.popup);
    auto button = scene->moreGameButton.lock();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name, "moreGamesPopup");
    EXPECT_TRUE(button->hidden);
    EXPECT_TRUE(button->textureHighlight);
    scene->moreGamesPopupReady();
    EXPECT_FALSE(button->hidden);
    button->action();
    EXPECT_EQ(services.journal.entries.back(), "show");
    // The visible size of the phone preset (450 x 800 points, a controller's view).
    EXPECT_NEAR(scene->screenSize.width, 576, 1e-9);
    EXPECT_EQ(scene->screenSize.height, 1024);
}

TEST_F(SMScenePresented, APopupThatCannotBeBuiltLeavesNoButton) {
    services.popupBuilds = false;
    auto scene = load(R"({"class": "SMScene", "children": [
        {"kind": "sprite", "name": "moreGamesPopup", "size": [80, 80],
         "userData": {"autoCreate": true, "popupZPosition": 25}}]})");
    ui.headless.present(scene);
    EXPECT_EQ(services.journal.entries.front(), "popup:QPMoreGamesPopup.sks@25");
    EXPECT_FALSE(scene->moreGameButton.lock());
    EXPECT_FALSE(scene->childNodeWithName("//moreGamesPopup"));
}

TEST_F(SMScenePresented, PlaceholdersThatAreNotAskedForOrNotSpritesAreLeftAlone) {
    auto scene = load(R"({"class": "SMScene", "children": [
        {"name": "newGameNode", "userData": {"autoCreate": 1}},
        {"name": "moreGamesPopup", "userData": {"autoCreate": true}}]})");
    ui.headless.present(scene);
    EXPECT_EQ(services.journal.entries, (std::vector<std::string>{"loadVideo"}));
    EXPECT_TRUE(scene->childNodeWithName("moreGamesPopup"));
}

TEST_F(SMScenePresented, OnlyLabelsNamedSKLabelNodeAreShadowedWhenTheSceneAsks) {
    const char* text = R"({"class": "SMScene", "userData": {"autoConvertDropShadow": true}, "children": [
        {"kind": "label", "name": "SKLabelNode", "text": "Best", "children": [{"name": "shadowConfig", "position": [2, -2]}]},
        {"kind": "label", "name": "title", "text": "Title", "children": [{"name": "shadowConfig"}]},
        {"kind": "sprite", "name": "SKLabelNode", "size": [4, 4]}]})";
    auto scene = load(text);
    ui.headless.present(scene);
    auto converted = scene->childrenWithName("SKLabelNode");
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_TRUE(sk::nodeCast<SKDropShadowLabelNode>(converted.back()));
    EXPECT_FALSE(sk::nodeCast<SKDropShadowLabelNode>(scene->childNodeWithName("title")));

    std::string off = text;
    off.replace(off.find("true"), 4, "\"yes\"");
    auto untouched = load(off.c_str());
    ui.headless.present(untouched);
    EXPECT_FALSE(sk::nodeCast<SKDropShadowLabelNode>(untouched->childNodeWithName("SKLabelNode")));
}

} // namespace
