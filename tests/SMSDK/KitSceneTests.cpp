// The kit scene file: its classes load, marked labels get shadows when it is shown, and its
// controls work through the view once set up.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMCheckbox.h"
#include "SMSDK/SMCheckboxGroup.h"
#include "SMSDK/SMSceneClasses.h"
#include "SMSDK/SMScene.h"
#include "SMSDK/SMToggle.h"
#include "SMSDK/SMViewController.h"

namespace {

// Fixture shared by both tests. Each test gets a freshly loaded fixture scene, presented in the
// harness's headless view under a new SMViewController, plus an empty journal for control
// callbacks.
class KitScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the file is loaded. If the loaded root is not an SMScene, the
        // cast gives null, the ASSERT ends SetUp with a fatal failure, and gtest does not run the
        // test body.
        registerSMSceneClasses();
        scene = std::dynamic_pointer_cast<SMScene>(sk::loadScene(std::string(ZM_TEST_FIXTURES) + "/Scenes/KitScene.json"));
        ASSERT_TRUE(scene);
        ui.launch(std::make_shared<SMViewController>());
        ui.headless.present(scene);
    }
    template <class T>
    std::shared_ptr<T> node(const std::string& name) {
        // The "//" prefix searches the whole tree below the scene, not only its direct children.
        return sk::nodeCast<T>(scene->childNodeWithName("//" + name));
    }
    zmtest::UiHarness ui;
    std::shared_ptr<SMScene> scene;
    zmtest::Journal journal;
};

TEST_F(KitScene, ItsClassesLoadAndMarkedLabelsGetShadows) {
    EXPECT_TRUE(node<SMButton>("playButton"));
    EXPECT_TRUE(node<SMToggle>("musicToggle"));
    EXPECT_TRUE(node<SMCheckboxGroup>("handGroup"));
    size_t shadowed = 0;
    // Every node the "//SKLabelNode" search finds must be an SKDropShadowLabelNode, and none may
    // still hold a "shadowConfig" child once the scene is shown.
    scene->enumerateChildNodes("//SKLabelNode", [&](const sk::NodePtr& n, bool&) {
        auto label = sk::nodeCast<SKDropShadowLabelNode>(n);
        // An ASSERT inside the lambda only returns from the lambda, so enumeration goes on with
        // the remaining labels.
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->childNodeWithName("shadowConfig"));
        ++shadowed;
    });
    // Pins how many labels the fixture scene holds.
    EXPECT_EQ(shadowed, 5u);
}

TEST_F(KitScene, ItsControlsWorkThroughTheView) {
    auto play = node<SMButton>("playButton");
    // Every callback below only appends to journal, so the later checks compare the order of
    // control events.
    play->setupButtonWithHoverName("hoverName", [this] { journal("play"); });
    auto toggle = node<SMToggle>("musicToggle");
    toggle->setupToggle("ZM_Setting_Bg_On_Off", [this](bool on) { journal(on ? "music:on" : "music:off"); }, 0.3, {1, 0});
    for (const char* name : {"leftHand", "bothHands", "rightHand"})
        node<SMCheckbox>(name)->setupCheckbox([this, name](bool on) { journal(std::string(name) + (on ? ":on" : ":off")); });

    // Only a touch down, then one step: while held, the button shows its pressed look.
    ui.headless.view().touchDownAtScene({0, 300});
    ui.step();
    auto text = scene->childNodeWithName("//playText");
    EXPECT_EQ(text->position.y, 2);  // 6 - 4 while pressed
    EXPECT_EQ(play->texture->name(), "ZM_Button_Green_Hover");
    ui.headless.saveScreenshot("kit_pressed", 2);
    ui.headless.view().touchUpAtScene({0, 300});
    ui.step();
    EXPECT_EQ(text->position.y, 6);

    // This tap is expected to leave the music toggle on, which is checked at the end.
    ui.headless.tapAtScene({150, 170});
    ui.headless.advance(0.4);
    node<SMCheckbox>("rightHand")->setIsOn(false);
    node<SMCheckbox>("bothHands")->setIsOn(false);
    // Cleared so that only the callbacks of the next tap are compared.
    journal.entries.clear();
    ui.headless.tapAtScene({120, 60});
    // One tap yields two callbacks in this order: leftHand going off, then rightHand going on.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"leftHand:off", "rightHand:on"}));
    EXPECT_TRUE(toggle->isOn);
    ui.headless.saveScreenshot("kit_released", 2);
}

} // namespace
