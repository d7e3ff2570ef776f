#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/Node.h"
#include "SMSDK/SMButton.h"

// The keyboard's and controller's focus on one popup: its buttons in reading order (those shown
// on the screen and taking touches), the one Enter presses, and a ring behind it while the
// keyboard or a controller is in use. Escape presses the back button, or else runs the back
// action.
//
// While spending is guarded (the popup's scene holds a run's popups: ZMPScene::holdsRunPopups),
// a button that spends (chestnuts, a heart) or starts a video is never the focus the popup
// starts with or falls back to: a key presses it only after the player moved the focus onto it,
// with Tab or an arrow, since the popup was last shown; and the focus moves only while a button
// that spends nothing can take it too. So no rhythm of throwing keys, nor a key brushed while
// only a spending button shows, can buy or start a video.
class ZMPopupFocus {
public:
    static constexpr const char* ringName = "keyFocusRing";
    static constexpr double ringMargin = 9;  // points outside the button's frame

    // `owner` is the popup: buttons are taken in its coordinates.
    explicit ZMPopupFocus(sk::Node& owner) : owner_(owner) {}
    ~ZMPopupFocus();

    // A button set up on the popup; the first one is the default until one is marked.
    void addButton(const std::shared_ptr<SMButton>& button);
    void setDefaultButton(const std::shared_ptr<SMButton>& button) { defaults_ = {button}; }
    // Buttons shown in turn in one place: the first of them that can take the focus is the
    // default.
    void setDefaultButtons(std::initializer_list<std::shared_ptr<SMButton>> buttons) {
        defaults_.assign(buttons.begin(), buttons.end());
    }
    void setBackButton(const std::shared_ptr<SMButton>& button) { back_ = button; }
    // A button that spends or starts a video (see above).
    void addSpendingButton(const std::shared_ptr<SMButton>& button);
    // Whether the popup's scene keeps its spending buttons from the throwing keys.
    bool guardsSpending() const;
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The popup's own rule for which of its shown buttons can take the focus now (a paged
    // view: the buttons of the page shown); unset, all of them.
    std::function<bool(const SMButton&)> filter;
    // Puts the focus on a button of the popup.
    void moveTo(const std::shared_ptr<SMButton>& button);
    // Whether the focus was moved since the mouse was last used (so the ring showed it).
    bool movedSincePointerUse() const;

    // The buttons that can take the focus now, in the order Tab visits them.
    std::vector<std::shared_ptr<SMButton>> order() const;
    // The focused button: the one moved to (unless the mouse was used since), else the
    // default, else the first in order; while spending is guarded, never a spending button the
    // focus was not moved to, and null when no other can take the focus.
    std::shared_ptr<SMButton> focused() const;
    // Back to the default button (the popup is shown again).
    void reset();
    // The popup starts to leave: the ring goes at once and stays away until reset.
    void leave();
    bool isLeaving() const { return leaving_; }
    // Acts on a command; Press and Back run the button's action as a tap would; Throw does
    // nothing.
    void handle(input::Command command);
    // Presses a button as a finger would, in its middle: down, then up.
    static void press(const std::shared_ptr<SMButton>& button);
    // Puts the ring behind the focused button, or takes it away. Called every frame while
    // the ring is shown.
    void updateRing();

private:
    sk::Node& owner_;
    std::vector<std::weak_ptr<SMButton>> buttons_;
    std::vector<std::weak_ptr<SMButton>> defaults_;
    std::vector<std::weak_ptr<SMButton>> spending_;
    std::weak_ptr<SMButton> back_, moved_;
    unsigned long movedAtPointerUses_ = 0;
    bool leaving_ = false;
    std::function<void()> backAction_;
    std::shared_ptr<sk::Node> ring_;
    sk::Size ringSize_;
    // A spending button kept from being the focus unless moved to (`guarded`: spending is).
    bool isGuarded(const std::shared_ptr<SMButton>& button, bool guarded) const;
    const std::shared_ptr<sk::Node>& makeRing();
    void showRingOn(const std::shared_ptr<SMButton>& button);
    void hideRing();
};
