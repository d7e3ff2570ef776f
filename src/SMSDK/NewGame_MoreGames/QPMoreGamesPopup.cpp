/*
 * Wraps a more-games grid in a popup with a dimming backdrop and a slide-in, slide-out motion.
 * make builds the grid, parks it and the backdrop at a shared resting spot off screen, and wires
 * the close button and backdrop taps to hide. The popup itself becomes visible once the grid
 * reports that it has appeared. show and hide move the grid under one action key, and hide puts
 * the backdrop away only if no show came in between.
 */
#include "SMSDK/NewGame_MoreGames/QPMoreGamesPopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "SMSDK/SMScene.h"

QPMoreGamesPopup::QPMoreGamesPopup() = default;

std::shared_ptr<QPMoreGamesPopup> QPMoreGamesPopup::make(SMScene& scene, const std::string& fileName,
                                                         std::weak_ptr<QPMoreGamesPopupDelegate> delegate, double z) {
    auto popup = std::make_shared<QPMoreGamesPopup>();
    popup->delegate = std::move(delegate);
    // A fresh parentless node serves as the template, so the grid's own make attaches it nowhere;
    // it is added under the popup below.
    auto grid = QPMoreGamesNode::make(sk::Node::create(), fileName, std::static_pointer_cast<QPMoreGamesDelegate>(popup));
    if (!grid) return nullptr;
    popup->moreGamesNode = grid;
    scene.addChild(popup);
    popup->addChild(grid);
    grid->zPosition = 0.2;
    popup->zPosition = z;

    sk::SpriteNodePtr backdrop;
    // The scene file is read a second time only to take its "background" sprite.
    if (auto file = sk::loadScene(fileName))
        backdrop = sk::nodeCast<sk::SpriteNode>(file->childNodeWithName("//background"));
    if (backdrop) {
        backdrop->removeFromParent();
        popup->addChild(backdrop);
        const double w = std::max(scene.size.width, backdrop->size.width);
        const double h = std::max(scene.size.height, backdrop->size.height);
        // A backdrop within w by h of the origin on both axes is moved to (w, 0). For example, a
        // 1024 by 768 scene with a same-size backdrop at (0, 0) puts it at (1024, 0), while one
        // already at (2000, 0) stays where it is.
        if (std::abs(backdrop->position.x) < w && std::abs(backdrop->position.y) < h) backdrop->position = {w, 0};
    } else {
        backdrop = sk::SpriteNode::withColor(sk::Color::black().withAlpha(0.7f), scene.screenSize);
        backdrop->position = {scene.screenSize.width, 0};
        popup->addChild(backdrop);
    }
    popup->background = backdrop;
    backdrop->zPosition = 0;

    std::weak_ptr<sk::Node> weak = popup;
    auto hideAction = [weak] {
        if (auto self = std::static_pointer_cast<QPMoreGamesPopup>(weak.lock())) self->hide();
    };
    const fnd::Value& interaction = backdrop->userValue("isUserInteractionEnabled");
    // Only an explicit boolean false turns off the tap catcher; a missing or non-boolean value
    // keeps it.
    if (!(interaction.isBool() && !interaction.boolOr(true))) {
        auto catcher = SMButton::create(nullptr, sk::Color::clear(), backdrop->size);
        catcher->setupButtonWithHoverName("hoverName", hideAction);
        catcher->zPosition = 0.01;
        backdrop->addChild(catcher);
    }
    // Backdrop and grid share this resting spot, which is also the point hide slides the grid back
    // to.
    popup->hiddenPosition = backdrop->position;
    grid->position = popup->hiddenPosition;
    backdrop->hidden = true;
    backdrop->isPaused = false;

    if (auto close = sk::nodeCast<sk::SpriteNode>(grid->childNodeWithName("//closeButton")))
        SMButton::convertToButton(close, "hoverName", true, hideAction);

    // The grid may already have faded in during its own make, calling moreGamesDidAppear. Hiding
    // and then rechecking isShowing keeps the popup visible in that case and tells the delegate
    // again.
    popup->hidden = true;
    if (grid->isShowing) {
        popup->hidden = false;
        if (auto d = popup->delegate.lock()) d->moreGamesPopupReady();
    }
    grid->delegate = std::static_pointer_cast<QPMoreGamesDelegate>(popup);
    return popup;
}

void QPMoreGamesPopup::moreGamesDidAppear() {
    hidden = false;
    if (auto d = delegate.lock()) d->moreGamesPopupReady();
}

void QPMoreGamesPopup::show() {
    open_ = true;
    if (background) {
        background->hidden = false;
        background->position = {0, 0};
    }
    // The backdrop jumps into place at once and only the grid slides; running under kSlideKey
    // replaces a slide-out still in progress.
    if (moreGamesNode)
        moreGamesNode->runAction(sk::Action::moveTo({0, 0}, kSlideSeconds)->withTimingMode(sk::TimingMode::EaseOut), kSlideKey);
}

void QPMoreGamesPopup::hide() {
    open_ = false;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    auto putAway = [weak] {
        auto self = std::static_pointer_cast<QPMoreGamesPopup>(weak.lock());
        // A show since this hide leaves open_ true, so the backdrop stays up.
        if (!self || self->open_ || !self->background) return;
        self->background->hidden = true;
        self->background->position = self->hiddenPosition;
    };
    if (!moreGamesNode) {
        putAway();
        return;
    }
    moreGamesNode->runAction(sk::Action::moveTo(hiddenPosition, kSlideSeconds)->withTimingMode(sk::TimingMode::EaseOut),
                             kSlideKey, putAway);
}
