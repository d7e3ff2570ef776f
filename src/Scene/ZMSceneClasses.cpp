/*
 * Registers every class the scene files name, each under its class name and a base kind ("scene",
 * "sprite" or "node"), so the loader can build the matching subclass when a file names it.
 * registerSMSceneClasses runs first, then the game's own classes. std::call_once runs the body
 * once per process, so a second call, even from another thread, returns without touching the
 * registry. If the body throws, the flag stays unset and a later call tries again.
 */
#include "Scene/ZMSceneClasses.h"

#include <mutex>

#include "Platform/SpriteKit/SceneLoader.h"
#include "SMSDK/SMSceneClasses.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMBossElertNode.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMContinueClock.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMFreeContinueNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMGiftTimeNode.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMKnifeShopBuyButton.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMKnifeShopPageDot.h"
#include "Scene/ZMNextChallengeNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMYesNoTable.h"
#include "Scene/ZMUntouchedBackground.h"
#include "Scene/ZMUntouchedNode.h"

void registerSceneClasses() {
    // A function-local once_flag, so the guard needs no global set-up and lives as long as the
    // program.
    static std::once_flag once;
    std::call_once(once, [] {
        registerSMSceneClasses();
        auto& registry = sk::ClassRegistry::shared();
        // The second argument is the base kind the class extends in the scene file: "scene" for
        // the two scenes, "sprite" for ZMButton and the other sprite-based classes, "node" for the
        // rest.
        registry.registerClass<ZMGameScene>("ZMGameScene", "scene");
        registry.registerClass<ZMHomeScene>("ZMHomeScene", "scene");
        registry.registerClass<ZMButton>("ZMButton", "sprite");
        registry.registerClass<ZMBackgroundButton>("ZMBackgroundButton", "sprite");
        registry.registerClass<ZMUntouchedNode>("ZMUntouchedNode", "node");
        registry.registerClass<ZMUntouchedBackground>("ZMUntouchedBackground", "sprite");
        registry.registerClass<ZMBossElertNode>("ZMBossElertNode", "node");
        registry.registerClass<ZMFreeContinueNode>("ZMFreeContinueNode", "node");
        registry.registerClass<ZMContinueNode>("ZMContinueNode", "node");
        registry.registerClass<ZMGameoverNode>("ZMGameoverNode", "node");
        registry.registerClass<ZMFailedChallengeNode>("ZMFailedChallengeNode", "node");
        registry.registerClass<ZMNextChallengeNode>("ZMNextChallengeNode", "node");
        registry.registerClass<ZMPauseNode>("ZMPauseNode", "node");
        registry.registerClass<ZMSettingNode>("ZMSettingNode", "node");
        registry.registerClass<ZMYesNoTable>("ZMYesNoTable", "node");
        registry.registerClass<ZMGiftReceiveNode>("ZMGiftReceiveNode", "node");
        registry.registerClass<ZMContinueClock>("ZMContinueClock", "node");
        registry.registerClass<ZMKnifeShopNode>("ZMKnifeShopNode", "node");
        registry.registerClass<ZMKnifeShopBuyButton>("ZMKnifeShopBuyButton", "sprite");
        registry.registerClass<ZMKnifeShopPageDot>("ZMKnifeShopPageDot", "node");
        registry.registerClass<ZMChallengeNode>("ZMChallengeNode", "node");
        registry.registerClass<ZMGiftTimeNode>("ZMGiftTimeNode", "node");
    });
}
