#pragma once
#include <functional>
#include <memory>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"

class ZMGameNode;
class ZMObstacle;

// The boss banner's kinds: before a boss level is built, and after it is beaten.
enum class ZMBossElertType { fight = 0, defeat = 1 };
// The items of the continue offer (the heart is never offered).
enum class ZMContinueItemUse { heart = 0, egg = 1, reward = 2 };

// The scene a run is played in, as the run sees it: what the game node, the knife queues and
// the obstacles ask of it. The game scene implements it; tests may put a fake in its place.
//
// The shown one is process-wide: the game scene makes itself current when it moves into a view
// and clears it when it is left. Every caller does nothing while there is none.
class ZMRunScene {
public:
    ZMRunScene() = default;
    virtual ~ZMRunScene() = default;
    ZMRunScene(const ZMRunScene&) = delete;
    ZMRunScene& operator=(const ZMRunScene&) = delete;

    // The scene being shown; null while none is.
    static std::shared_ptr<ZMRunScene> current();
    // Makes `scene` the shown one; null clears it.
    static void setCurrent(const std::shared_ptr<ZMRunScene>& scene);

    // The run, owned by the scene; none after the scene has been left.
    std::shared_ptr<ZMGameNode> gameNode;

    // The scene node: knife queues, knives in flight or knocked off, broken pieces and the
    // level's nodes are its children; the run's delayed steps wait on it.
    virtual sk::NodePtr sceneNode() = 0;

    // Heads-up display.
    // Writes the score in decimal into the score label.
    virtual void updateScoreLabel(int score) = 0;
    // The level label: a plain or a bitmap-font label; null when the scene has none.
    virtual sk::NodePtr levelLabel() = 0;
    // Knife icons: `total` shown, the first `thrown` of them lit.
    virtual void updateKnifeIcons(int thrown, int total) = 0;
    // The challenge's stage dots, for the stage at 0-based `index` among `stages`.
    virtual void updateStageProgress(int index, int stages) = 0;
    // Writes a count >= 0 into the chestnut label; a negative count changes nothing.
    virtual void updateEggLabel(int count) = 0;
    // Writes the player's heart count into the heart label.
    virtual void updateHeartLabel() = 0;
    // Lays the display out for the player's hand and refreshes the counters.
    virtual void layoutForHandedness() = 0;

    // Pins a flying knife into the turning target where it is (z -1, hasPunc).
    virtual void stickKnife(const sk::SpriteNodePtr& target, const std::shared_ptr<ZMObstacle>& knife) = 0;
    // The background flash: fade in over 0.3 s, the block, fade out over 0.3 s. Without the
    // flash overlay nothing happens and the block does not run.
    virtual void flashTransition(std::function<void()> block) = 0;

    // Popups around the end of a run and between levels. A show call on a popup the scene
    // lacks shows nothing.
    // The boss banner of that kind; the completion runs once it has faded out. False, and the
    // completion not run, without a banner.
    virtual bool showBossAlert(ZMBossElertType kind, std::function<void()> completion) = 0;
    // The free second-chance banner; the completion runs when it has played.
    virtual bool hasFreeContinue() const = 0;
    virtual void showFreeContinue(std::function<void()> completion) = 0;
    // The continue offer with one item.
    virtual bool hasContinueOffer() const = 0;
    virtual void showContinueOffer(ZMContinueItemUse item) = 0;
    // The end of a classic run, and of a challenge run.
    virtual void showGameover() = 0;
    virtual void showFailedChallenge() = 0;
    // The challenge-completed popup; its next button runs the completion.
    virtual bool hasNextChallenge() const = 0;
    virtual void showNextChallenge(std::function<void()> completion) = 0;
};
