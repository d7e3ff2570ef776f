#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMPScene.h"
#include "Scene/ZMPopupFocus.h"

class ZMGameScene;
class ZMGameNode;
class ZMBackgroundButton;

// The base of every popup: a node of its scene's file, laid out there, whose class is the
// popup's. It wires its named children once (setup, run by refresh) and comes in and goes out
// inside the current scene's flash transition. Shown: visible at x 0 with its animated node at
// the end of its appear action; hidden: hidden at x 768, y as laid out.
//
// The animated node is the child "title_board" of the base node (a title banner) or the base
// node itself; its pose as laid out and its appear action (user data "anim") are kept.
//
// Keyboard and controller: while it is the topmost popup shown, Enter presses the focused
// button (at first the default one: the first set up, or the one marked), Tab and the arrows
// move a visible focus between its buttons, and Escape presses its back button (marked, or
// user data "keyRole": "back"), or else runs its background button's action. A button's user
// data "keyRole": "default" marks the default button. Space presses nothing. Enter, Escape, Tab
// and the arrows reach the buttons only once the popup has finished showing: its scene's flash
// and its own entrance are over (ZMInputRouter). In the game scene a button that spends or
// starts a video is pressed by a key only once the player moved the focus onto it
// (ZMPopupFocus).
class ZMPopupNode : public sk::Node {
public:
    ZMPopupNode() : focus_(*this) {}

    static constexpr double shownX = 0;
    static constexpr double hiddenX = 768;

    bool hasInit = false;        // setup has run
    sk::NodePtr baseNode;        // the child "node": everything that moves in and out
    sk::Point startPos;          // the animated node's position as laid out
    double startRot = 0;         // its rotation as laid out
    sk::ActionPtr appearAction;  // its entrance, from the action file

    // Runs setup once, then brings the content up to date (updateContent).
    void refresh();
    bool isShowing() const { return !hidden; }
    // Shown, not leaving, its scene's flash over and its own entrance too: keys may reach its
    // buttons.
    bool hasFinishedShowing() const;
    // Takes the popup out inside the flash: x 768, hidden, then the completion. Nothing happens
    // without a current scene.
    void hide(std::function<void()> completion = {});
    // The same at once.
    void hideImmediately();
    // Stops and removes the particle emitters that are direct children of the base node.
    void removeParticleEffects();
    // The buttons wired by setupButton, in set-up order.
    std::vector<std::shared_ptr<SMButton>> buttons() const;

    // The scene being shown, through the view controller; null when there is none.
    static std::shared_ptr<ZMPScene> currentScene();

    // A key's or a controller's command while this popup is the topmost; a popup takes every
    // command, so none reaches the scene under it.
    virtual void handleCommand(input::Command command) { focus_.handle(command); }
    ZMPopupFocus& keyboardFocus() { return focus_; }
    // The popup shown in front in a scene: the highest global z, the later drawn on a tie;
    // null when none is shown.
    static std::shared_ptr<ZMPopupNode> topmostShowing(sk::Node& scene);

protected:
    // The popup's one-time wiring (setup steps 2 to 7).
    virtual void setup() {}
    // Labels, switches and other content brought up to date after setup.
    virtual void updateContent() {}

    // Set-up steps. Each returns or keeps what it found; a missing child skips its step.
    // baseNode = the child "node"; false without it.
    bool findBaseNode();
    // "bg" a ZMUntouchedBackground and the base node a ZMUntouchedNode: both swallow touches.
    void blockTouches();
    // "bg" a ZMBackgroundButton running `action` (an empty one only swallows the tap).
    std::shared_ptr<ZMBackgroundButton> backgroundButton(std::function<void()> action);
    // Remembers the animated node's pose and loads its "anim".
    void prepareAnimatedNode(const sk::NodePtr& node);
    // The animated node's actions stopped and its pose as laid out; then its appear action.
    void resetAnimatedNode();
    void runAppearAction();
    // The base node's label `name` after "parent" and "bitmapFont" (null without it).
    sk::NodePtr prepareLabel(const std::string& name);
    // The base node's descendant `name`, when a ZMButton, given its action: with its "hoverName"
    // pressed texture when it has one, else with the click sound or `soundOn`; then aligned by
    // its "anchorHori".
    ZMButtonPtr setupButton(const std::string& name, std::function<void()> action, bool soundOn = true);
    // The button Enter presses when the popup comes up, and the one Escape presses.
    void setDefaultButton(const SMButtonPtr& button) { focus_.setDefaultButton(button); }
    void setBackButton(const SMButtonPtr& button) { focus_.setBackButton(button); }
    // A button that spends chestnuts or a heart, or starts a video: in a scene that holds a run's
    // popups (ZMPScene::holdsRunPopups) keys press it only once the player moved the focus onto
    // it.
    void markSpending(const SMButtonPtr& button);
    // The popup's own entrance goes on `seconds` from now (game time): keys reach its buttons
    // only after it. Entrances noted together end with the longest.
    void noteEntrance(double seconds);
    // The popup starts a leave of its own (its controls shrink away): the focus ring goes at
    // once and keys reach its buttons no more. Showing it again ends that.
    void startLeaving() { focus_.leave(); }

    // Show steps: refresh, actions stopped, the animated node back to its pose, then inside the
    // flash the appear action, x 0 and `onShown`; the popup unhidden at once and `sound` played.
    void showPopup(std::function<void()> onShown = {}, const std::string& sound = "");
    // The same without the flash: in place at once.
    void showImmediately(std::function<void()> onShown = {});

    // A closure calling method on this popup, with the closure's arguments, while it lives;
    // once the popup is gone it does nothing (and returns a default value).
    template <class T, class R, class... Args>
    std::function<R(Args...)> calling(R (T::*method)(Args...)) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        return [weak, method](Args... args) -> R {
            if (auto self = std::dynamic_pointer_cast<T>(weak.lock())) return (self.get()->*method)(args...);
            if constexpr (!std::is_void_v<R>) return R{};
        };
    }

    // The run's helpers for the popups of the game scene.
    std::shared_ptr<ZMGameScene> gameScene() const;
    std::shared_ptr<ZMGameNode> gameNode() const;
    // Hides the popup at once and starts a new run: at level 1, or in a challenge at the first
    // stage of the challenge being played.
    void restartRun();
    // A label's text under the base node (or the popup), when it has that label.
    void setText(const std::string& childName, const std::string& text);

private:
    // Show steps 1 to 3: refresh, the base node's actions stopped, the animated node back to its
    // start pose.
    void prepareToShow();
    void moveIn(const std::function<void()>& onShown);
    void moveOut();
    // The game time of the view showing the popup; none without one.
    std::optional<double> viewTime() const;
    sk::NodePtr animatedNode_;
    std::optional<double> entranceEnds_;  // game time
    std::vector<std::weak_ptr<SMButton>> buttons_;
    ZMPopupFocus focus_;
};
