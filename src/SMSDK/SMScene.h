#pragma once
#include <functional>
#include <memory>

#include "Platform/Services/Device.h"
#include "Platform/SpriteKit/Scene.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesPopup.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/SMButton.h"

// The base of the game's scenes. Each time it is shown in a view it works out how much of the
// scene the view shows (screenSize), sets the gravity, builds the cross-promotion nodes its
// scene file asks for by placeholders, turns marked labels into shadowed labels and asks for a
// rewarded video to be loaded. The cross-promotion nodes are built at the first presentation
// only, so a scene shown again does not get them twice.
class SMScene : public sk::Scene, public QPMoreGamesPopupDelegate {
public:
    SMScene();
    explicit SMScene(sk::Size size);
    static std::shared_ptr<SMScene> create(sk::Size size) { return std::make_shared<SMScene>(size); }

    sk::Size originSize{768, 1248};
    sk::Size screenSize;
    std::weak_ptr<QPNewGameNode> newGameNode;
    std::weak_ptr<QPMoreGamesNode> moreGameNode;
    std::weak_ptr<QPMoreGamesPopup> moreGamesPopup;
    std::weak_ptr<SMButton> moreGameButton;

    void didMoveToView(sk::View& view) override;
    virtual void setupCrossPromotion();
    virtual void convertDropShadowLabels();
    void showMoreGamesPopup();
    // The more-games popup's grid is ready: the button shows.
    void moreGamesPopupReady() override;

    // The part of a scene of size `scene` that a view of size `view` shows under aspect fill;
    // with a controller, the view's sides are first oriented by the status bar.
    static sk::Size visibleSceneSize(sk::Size scene, sk::Size view, bool hasViewController,
                                     svc::InterfaceOrientation statusBar);

    std::string className() const override { return "SMScene"; }

private:
    bool crossPromotionBuilt_ = false;
};
