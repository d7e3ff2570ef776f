#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Scene.h"

// What the view controller and every popup may ask of the scene being shown (the home scene or
// the game scene). Each scene file holds a background "bg", which survives leaving, and a
// full-screen overlay "bgTop" for the flash.
class ZMPScene {
public:
    static constexpr double flashDuration = 0.3;  // seconds, in and again out

    virtual ~ZMPScene() = default;

    // The scene node itself.
    virtual sk::Scene& asScene() = 0;

    // Makes the scene safe to drop: the shared scroll view moves nothing, the chestnut listeners
    // are emptied, the rewarded-video client forgets its delegate, the menus are torn down, the
    // scene's current-scene reference is cleared, and every child but "bg" is stripped of its
    // actions and children and removed.
    virtual void prepareToLeave() = 0;

    // The gift-received popup: `count` chestnuts (hearts when not isEgg) flying to `targets`
    // (none: the scene's own counter), with or without its title; `completion` after the claim.
    // `savedWithPayment` stores what records the gift as taken (its date, its one-time flag): it
    // runs when the gift is paid, and reaches the disk in the payment's own write.
    virtual void showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                                 std::function<void()> completion, std::function<void()> savedWithPayment = {}) = 0;

    // "bgTop" fades in over 0.3 s, the block runs, "bgTop" fades out over 0.3 s. Without "bgTop"
    // nothing happens and the block never runs. A transition started before an earlier one has
    // run its block runs that block at once first, so no block is ever dropped.
    virtual void flashTransition(std::function<void()> block);
    // Whether a flash transition is still running (fading in or out).
    bool isFlashing();
    // Whether this scene's popups come up during a run (the game scene's): their buttons that
    // spend or start a video are kept from the throwing keys (ZMPopupFocus).
    virtual bool holdsRunPopups() const { return false; }

    // Every chestnut listener, in order, told the current count.
    static void tellEggListeners();

protected:
    // The leaving steps every scene shares: the scroll view, the chestnut listeners and the
    // rewarded-video delegate (before a scene's own steps).
    void releaseSharedServices();
    // The last leaving step: every child but "bg" loses its actions and children and leaves.
    void stripChildrenButBackground();

private:
    std::function<void()> pendingFlashBlock_;
};

using ZMPScenePtr = std::shared_ptr<ZMPScene>;
