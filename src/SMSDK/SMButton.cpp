/*
 * Turns sprites into touch buttons. setupButton or convertToButton fills in the released and
 * pressed looks and the action. Touches then drive highlight and unhighlight, which swap the
 * texture or the alpha, fire the selection closures once per press through isSelected, and move
 * children marked with originalY by offsetY. The action runs only when the touch is released
 * inside the button, tested in its parent's space.
 */
#include "SMSDK/SMButton.h"

#include "Platform/SpriteKit/Texture.h"

std::function<void(SMButton* button)> selectSoundHook;

namespace {

constexpr const char* kOriginalY = "originalY";
constexpr const char* kOffsetY = "offsetY";

// Either numeric kind counts, so a whole-number offset in the user data is accepted as well as a
// fractional one.
bool isNumber(const fnd::Value& v) { return v.isInteger() || v.isDouble(); }

// y as the 32-bit float that marks a child.
fnd::Value markedY(double y) { return fnd::Value(double(float(y))); }

// Only children that are already marked are touched. Their whole user data is replaced by a new
// dictionary holding just originalY at the current y, so any other entries are dropped and nothing
// stays shared with another node.
void remarkChild(sk::Node& child) {
    if (!child.userData || !child.userData->count(kOriginalY)) return;
    child.userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{kOriginalY, markedY(child.position.y)}});
}

} // namespace

SMButton::SMButton() = default;

std::shared_ptr<SMButton> SMButton::create(sk::TexturePtr texture, sk::Color color, sk::Size size) {
    return createShowing<SMButton>(std::move(texture), color, size);
}

void SMButton::setupButton(std::optional<std::string> highlightImageName, std::function<void()> newAction) {
    userInteractionEnabled = true;
    // Recorded here so that unhighlight has a texture to restore.
    textureNormal = texture;
    if (highlightImageName) textureHighlight = sk::Texture::named(*highlightImageName);
    action = std::move(newAction);
    const fnd::Value& offset = userValue(kOffsetY);
    // The value is rounded through float, so an offsetY of 0.1 becomes 0.100000001490116.
    if (isNumber(offset)) offsetY = double(float(offset.doubleOr(0)));
}

void SMButton::setupButtonWithHoverName(const std::string& key, std::function<void()> newAction) {
    std::optional<std::string> name;
    // A missing or non-text value leaves the name empty, so no highlight texture is loaded here.
    if (const std::string* text = userValue(key).asString()) name = *text;
    setupButton(name, std::move(newAction));
    const fnd::Value& offset = userValue(kOffsetY);
    // This overwrites the float-rounded value that setupButton just stored.
    if (isNumber(offset)) offsetY = offset.doubleOr(0);
}

void SMButton::moveMarkedChildren(bool pressed) {
    for (const sk::NodePtr& child : std::vector<sk::NodePtr>(children())) {
        const fnd::Value& y = child->userValue(kOriginalY);
        if (!isNumber(y)) continue;
        // The y is set from the stored originalY rather than shifted, so repeated highlight calls
        // during touchesMoved do not add the offset up.
        child->position.y = y.doubleOr(0) + (pressed ? offsetY : 0);
    }
}

void SMButton::highlight() {
    if (textureHighlight) texture = textureHighlight;
    else alpha = selectedAlpha;
    // This guard fires the sound and actionBegan once per press, although highlight runs again on
    // every move back inside.
    if (!isSelected) {
        isSelected = true;
        if (didSelected) didSelected(*this);
        else if (selectSoundHook && !muted) selectSoundHook(this);
        if (actionBegan) actionBegan();
    }
    moveMarkedChildren(true);
}

void SMButton::unhighlight() {
    // Mirrors highlight: the texture is restored only when a pressed texture exists, otherwise the
    // alpha goes back to normalAlpha.
    if (textureHighlight) texture = textureNormal;
    else alpha = normalAlpha;
    if (isSelected) {
        isSelected = false;
        if (actionEnd) actionEnd();
    }
    moveMarkedChildren(false);
}

void SMButton::disable() {}

std::optional<bool> SMButton::firstTouchInside(const sk::Touches& touches) const {
    const sk::Node* p = parent();
    // nullopt lets callers tell "no answer" from "outside"; touchesMoved then leaves the look as
    // it is.
    if (touches.empty() || !p) return std::nullopt;
    return containsPoint(touches.front().locationInNode(*p));
}

void SMButton::touchesBegan(const sk::Touches&) {
    auto keep = weak_from_this().lock();  // closures may take the button out of the tree
    // Cleared first so that highlight treats each new touch as a fresh press, even if an earlier
    // one never ended.
    isSelected = false;
    highlight();
}

void SMButton::touchesMoved(const sk::Touches& touches) {
    auto keep = weak_from_this().lock();
    auto inside = firstTouchInside(touches);
    if (!inside) return;
    if (*inside) highlight();
    else unhighlight();
}

void SMButton::releaseTouch(const sk::Touches& touches) {
    auto keep = weak_from_this().lock();
    // Released before the action runs, so actionEnd has fired and the normal look shows when the
    // action starts.
    unhighlight();
    auto inside = firstTouchInside(touches);
    if (inside && *inside && action) action();
}

void SMButton::touchesEnded(const sk::Touches& touches) { releaseTouch(touches); }

void SMButton::touchesCancelled(const sk::Touches& touches) { releaseTouch(touches); }

std::shared_ptr<SMButton> SMButton::buttonFromSprite(const sk::SpriteNodePtr& sprite, bool moveChildren) {
    auto button = create(sprite->texture, sprite->color, sprite->size);
    button->colorBlendFactor = sprite->colorBlendFactor;
    button->position = sprite->position;
    button->zPosition = sprite->zPosition;
    button->anchorPoint = sprite->anchorPoint;
    button->name = sprite->name;
    button->setScale(sprite->xScale);
    button->alpha = sprite->alpha;
    button->userData = sprite->userData;
    if (moveChildren) {
        // Walks a copy of the list because each child leaves the sprite's list inside the loop.
        for (const sk::NodePtr& child : std::vector<sk::NodePtr>(sprite->children())) {
            child->removeFromParent();
            button->addChild(child);
            // Re-marked after the move, so originalY holds the child's y as it now sits.
            remarkChild(*child);
        }
    }
    return button;
}

std::shared_ptr<SMButton> SMButton::convertToButton(const sk::SpriteNodePtr& sprite, const std::string& highlightKey,
                                                    bool keepChildren, std::function<void()> newAction) {
    if (!sprite) return nullptr;
    // A node that is already an SMButton is reused in place. Anything else is rebuilt as a new
    // button that replaces the sprite in its parent.
    std::shared_ptr<SMButton> button = std::dynamic_pointer_cast<SMButton>(sprite);
    if (button) {
        if (keepChildren) {
            for (const sk::NodePtr& child : std::vector<sk::NodePtr>(button->children())) remarkChild(*child);
        } else {
            // Without keepChildren an existing button loses all its children, while a rebuilt one
            // leaves them on the detached sprite.
            button->removeAllChildren();
        }
    } else {
        button = buttonFromSprite(sprite, keepChildren);
        // A sprite with no parent yields a detached button.
        if (sk::NodePtr parent = sprite->parentPtr()) {
            sprite->removeFromParent();
            parent->addChild(button);
        }
    }
    std::optional<std::string> highlightName;
    // An empty key skips the lookup, so no highlight texture is named.
    if (!highlightKey.empty())
        if (const std::string* text = button->userValue(highlightKey).asString()) highlightName = *text;
    const fnd::Value& offset = button->userValue(kOffsetY);
    if (isNumber(offset)) button->offsetY = double(float(offset.doubleOr(0)));
    button->setupButton(highlightName, std::move(newAction));
    return button;
}

// The copy gets only the sprite look; closures and state are not copied.
sk::NodePtr SMButton::makeCopy() const { return copyAs<SMButton>(); }
