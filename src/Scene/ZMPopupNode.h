#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/SpriteKit/Node.h"
#include "SMSDK/SMButton.h"

class ZMGameScene;
class ZMGameNode;

// Base of the popups laid over a run. A popup waits parked off screen and hidden; presenting it
// puts it at the scene's centre above the play and reports the request (ZMPopupLog).
class ZMPopupNode : public sk::Node {
public:
    ZMPopupNode();

    static constexpr double parkedX = 4000;
    static constexpr double popupZ = 200;

    bool isShowing() const { return !hidden; }
    // Moves the popup off screen, hidden, without actions.
    void park();
    // Off screen and hidden, its actions left alone (the last steps of its own sequences).
    void hideAway();

protected:
    // Shows the popup at the centre and records the request.
    void present(const std::string& kind = "");
    // The shown game scene and its game node when this popup is part of it.
    std::shared_ptr<ZMGameScene> gameScene() const;
    std::shared_ptr<ZMGameNode> gameNode() const;
    // Hides the popup and starts a new run: at level 1, or in a challenge at the first stage of
    // the challenge being played.
    void restartRun();
    // A child label's text, when the popup has that label.
    void setText(const std::string& childName, const std::string& text);
    // Makes the child sprite childName a live button running action; a texture name, when not
    // empty, becomes its look with "<texture>_Hover" as its pressed look. Null without that child.
    SMButtonPtr wireButton(const std::string& childName, std::function<void()> action, const std::string& texture = "");
    // A closure calling method on this popup while it lives.
    template <class T>
    std::function<void()> calling(void (T::*method)()) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        return [weak, method] {
            if (auto self = std::dynamic_pointer_cast<T>(weak.lock())) (self.get()->*method)();
        };
    }
};
