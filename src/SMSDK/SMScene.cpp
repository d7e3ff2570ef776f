#include "SMSDK/SMScene.h"

#include <utility>
#include <vector>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/SpriteView.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMSceneServices.h"

namespace {

// A user-data value that acts only when it is a Bool and true.
bool flag(const sk::Node& node, const std::string& key) {
    const fnd::Value& v = node.userValue(key);
    return v.isBool() && v.boolOr(false);
}

std::string text(const sk::Node& node, const std::string& key, const std::string& fallback) {
    const std::string* s = node.userValue(key).asString();
    return s ? *s : fallback;
}

bool hasViewController(const sk::View& view) {
    for (const ui::View* v = ui::SpriteView::forView(view); v; v = v->superview())
        if (v->viewController()) return true;
    return false;
}

} // namespace

SMScene::SMScene() = default;

SMScene::SMScene(sk::Size size) : sk::Scene(size) {}

sk::Size SMScene::visibleSceneSize(sk::Size s, sk::Size v, bool withController, svc::InterfaceOrientation statusBar) {
    if (withController) {
        const bool portrait = statusBar == svc::InterfaceOrientation::Portrait;
        if (portrait ? v.width > v.height : v.width < v.height) std::swap(v.width, v.height);
    }
    if (s.height <= 0 || v.height <= 0 || v.width <= 0) return s;
    if (s.width / s.height < v.width / v.height) return {s.width, s.width * v.height / v.width};
    return {s.height * v.width / v.height, s.height};
}

void SMScene::didMoveToView(sk::View& view) {
    sk::Scene::didMoveToView(view);
    screenSize = visibleSceneSize(size, view.size(), hasViewController(view), svc::Device::current().statusBarOrientation);
    if (physicsWorld) physicsWorld->gravity = {0, -19};
    setupCrossPromotion();
    convertDropShadowLabels();
    if (const auto& load = SMSceneServices::shared().loadRewardVideo) load();
}

void SMScene::setupCrossPromotion() {
    SMSceneServices& services = SMSceneServices::shared();
    if (sk::NodePtr placeholder = childNodeWithName("//newGameNode"); placeholder && flag(*placeholder, "autoCreate")) {
        std::string file = text(*placeholder, "fileNamed", "QPNewGameNode.sks");
        if (services.makeNewGameTile)
            if (sk::NodePtr tile = services.makeNewGameTile(placeholder, file)) newGameNode = tile;
    }
    if (sk::NodePtr placeholder = childNodeWithName("//moreGamesNode"); placeholder && flag(*placeholder, "autoCreate")) {
        std::string file = text(*placeholder, "fileNamed", "QPMoreGamesNode.sks");
        if (services.makeMoreGamesGrid)
            if (sk::NodePtr grid = services.makeMoreGamesGrid(file, placeholder)) moreGameNode = grid;
    }
    auto sprite = std::dynamic_pointer_cast<sk::SpriteNode>(childNodeWithName("//moreGamesPopup"));
    if (!sprite || !flag(*sprite, "autoCreate")) return;
    const fnd::Value& zValue = sprite->userValue("popupZPosition");
    const double z = zValue.isInteger() || zValue.isDouble() ? zValue.doubleOr(10) : 10;
    const std::string file = text(*sprite, "fileNamed", "QPMoreGamesPopup.sks");
    std::weak_ptr<sk::Node> weakScene = weak_from_this();
    auto button = SMButton::convertToButton(sprite, "hoverName", true, [weakScene] {
        if (auto scene = std::dynamic_pointer_cast<SMScene>(weakScene.lock())) scene->showMoreGamesPopup();
    });
    moreGameButton = button;
    std::optional<SMSceneServices::Popup> popup;
    if (services.makeMoreGamesPopup) popup = services.makeMoreGamesPopup(*this, file, z);
    if (!popup || !popup->node) {
        button->removeFromParent();
        moreGameButton.reset();
        return;
    }
    moreGamesPopup = popup->node;
    showPopup_ = popup->show;
    button->hidden = !(popup->isShowing && popup->isShowing());
}

void SMScene::showMoreGamesPopup() {
    if (!moreGamesPopup.lock()) return;
    if (showPopup_) showPopup_();
}

void SMScene::moreGamesPopupReady() {
    if (auto button = moreGameButton.lock()) button->hidden = false;
}

void SMScene::convertDropShadowLabels() {
    if (!flag(*this, "autoConvertDropShadow")) return;
    std::vector<sk::LabelNodePtr> labels;
    enumerateChildNodes("//SKLabelNode", [&](const sk::NodePtr& node, bool&) {
        if (auto label = std::dynamic_pointer_cast<sk::LabelNode>(node)) labels.push_back(label);
    });
    for (const auto& label : labels) SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig");
}
