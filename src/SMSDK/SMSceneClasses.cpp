/*
 * Registers six kit classes with the shared class registry, each under its class name together
 * with the kind of node it stands for, so that scene files can name them.
 */
#include "SMSDK/SMSceneClasses.h"

#include "Platform/SpriteKit/SceneLoader.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMCheckbox.h"
#include "SMSDK/SMCheckboxGroup.h"
#include "SMSDK/SMScene.h"
#include "SMSDK/SMToggle.h"

void registerSMSceneClasses() {
    auto& registry = sk::ClassRegistry::shared();
    registry.registerClass<SMButton>("SMButton", "sprite");
    registry.registerClass<SMToggle>("SMToggle", "sprite");
    registry.registerClass<SMCheckbox>("SMCheckbox", "sprite");
    registry.registerClass<SMCheckboxGroup>("SMCheckboxGroup", "node");
    registry.registerClass<SKDropShadowLabelNode>("SKDropShadowLabelNode", "label");
    registry.registerClass<SMScene>("SMScene", "scene");
}
