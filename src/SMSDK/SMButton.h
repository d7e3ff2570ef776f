#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/SpriteKit/SpriteNode.h"

class SMButton;

// The kit's one click sound, played at the start of every press of a button that is not muted
// and has no didSelected closure; empty until the application's launch sets it. Called with no
// button by screens that play the click themselves.
extern std::function<void(SMButton* button)> selectSoundHook;

// A sprite that shows a pressed look while a finger is on it, shifts its marked children (user
// data "originalY") by offsetY while pressed, and runs its action when the finger is lifted,
// or the touch cancelled, inside it. Inert until setupButton.
class SMButton : public sk::SpriteNode {
public:
    SMButton();
    static std::shared_ptr<SMButton> create() { return std::make_shared<SMButton>(); }
    // A button showing a texture, tinted, at a size.
    static std::shared_ptr<SMButton> create(sk::TexturePtr texture, sk::Color color, sk::Size size);

    bool muted = false;
    std::function<void(SMButton& button)> didSelected;  // replaces the click sound when set
    sk::TexturePtr textureNormal;
    sk::TexturePtr textureHighlight;  // pressed look; without it the pressed look is an alpha
    std::function<void()> action;
    bool isSelected = false;
    std::function<void()> actionBegan;
    std::function<void()> actionEnd;
    double selectedAlpha = 0.7;
    double normalAlpha = 1.0;
    double offsetY = 0;

    // Makes the button live: user interaction on, the current texture as the released look, the
    // highlight image (when named) as the pressed look, the action, and "offsetY" of the user
    // data (read as a 32-bit float) when it is a number.
    virtual void setupButton(std::optional<std::string> highlightImageName, std::function<void()> action);
    virtual void highlight();
    virtual void unhighlight();
    virtual void disable();

    // setupButton with the highlight image named under key in the user data; "offsetY" then
    // taken at full precision.
    void setupButtonWithHoverName(const std::string& key, std::function<void()> action);

    // A new button looking like the sprite (its x scale on both axes, the same user data), with
    // the sprite's children moved to it when moveChildren; marked children keep only
    // "originalY" (their current y).
    static std::shared_ptr<SMButton> buttonFromSprite(const sk::SpriteNodePtr& sprite, bool moveChildren);
    // Makes a scene-file sprite a live button in place (an SMButton already is one) and returns
    // it; the highlight image is the user data's text under highlightKey.
    static std::shared_ptr<SMButton> convertToButton(const sk::SpriteNodePtr& sprite, const std::string& highlightKey,
                                                     bool keepChildren, std::function<void()> action);

    void touchesBegan(const sk::Touches& touches) override;
    void touchesMoved(const sk::Touches& touches) override;
    void touchesEnded(const sk::Touches& touches) override;
    void touchesCancelled(const sk::Touches& touches) override;

    std::string className() const override { return "SMButton"; }

protected:
    // A new button of class T showing a texture, tinted, at a size.
    template <class T>
    static std::shared_ptr<T> createShowing(sk::TexturePtr texture, sk::Color color, sk::Size size) {
        auto button = std::make_shared<T>();
        button->texture = std::move(texture);
        button->color = color;
        button->size = size;
        return button;
    }
    // A fresh button of class T with this one's sprite look (closures and state stay behind).
    template <class T>
    sk::NodePtr copyAs() const {
        auto copy = std::make_shared<T>();
        copySpritePropertiesTo(*copy);
        return copy;
    }
    // Whether the first touch lies inside the button (in its parent's space); nullopt without a
    // touch or a parent.
    std::optional<bool> firstTouchInside(const sk::Touches& touches) const;
    // Releases the button and runs the action when the touch ended inside.
    void releaseTouch(const sk::Touches& touches);
    sk::NodePtr makeCopy() const override;

private:
    void moveMarkedChildren(bool pressed);
};

using SMButtonPtr = std::shared_ptr<SMButton>;
