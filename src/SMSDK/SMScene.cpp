/*
 * Runs the base scene's setup each time the scene is shown in a view: the visible scene size,
 * gravity, the one-time cross-promotion build, the drop-shadow conversion and a rewarded-video
 * request. Placeholders in the scene file, marked by user data, decide which cross-promotion nodes
 * are built. The more-games popup has the scene as its delegate and reports back through
 * moreGamesPopupReady, which reveals the button. The scene keeps only weak references to the nodes
 * it builds.
 */
#include "SMSDK/SMScene.h"

#include <utility>
#include <vector>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/SpriteView.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SKDropShadowLabelNode.h"

namespace {

// A user-data value that acts only when it is a Bool and true.
bool flag(const sk::Node& node, const std::string& key) {
    const fnd::Value& v = node.userValue(key);
    // A value that is not a Bool, such as the integer 1, counts as false.
    return v.isBool() && v.boolOr(false);
}

std::string text(const sk::Node& node, const std::string& key, const std::string& fallback) {
    const std::string* s = node.userValue(key).asString();
    return s ? *s : fallback;
}

// Walks from the sprite view up through its superviews; true as soon as any of them has a view
// controller.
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
        // The view's sides are swapped to match the status bar: a 1024 x 768 view under a portrait
        // bar becomes 768 x 1024.
        if (portrait ? v.width > v.height : v.width < v.height) std::swap(v.width, v.height);
    }
    // A zero or negative size leaves the scene size unchanged, which also keeps the next lines
    // from dividing by zero.
    if (s.height <= 0 || v.height <= 0 || v.width <= 0) return s;
    // Aspect fill. A scene of 768 x 1024 in a 1024 x 768 view gives 0.75 < 1.33, so the full width
    // shows at a height of 768 x 768 / 1024 = 576. In a 390 x 844 view the test fails, and the
    // next line keeps the full height with a width of about 473.
    if (s.width / s.height < v.width / v.height) return {s.width, s.width * v.height / v.width};
    return {s.height * v.width / v.height, s.height};
}

void SMScene::didMoveToView(sk::View& view) {
    sk::Scene::didMoveToView(view);
    screenSize = visibleSceneSize(size, view.size(), hasViewController(view), svc::Device::current().statusBarOrientation);
    if (physicsWorld) physicsWorld->gravity = {0, -19};
    // The flag keeps a scene presented a second time from building its cross-promotion nodes
    // again; the drop-shadow conversion and the video request still run on every presentation.
    if (!crossPromotionBuilt_) {
        crossPromotionBuilt_ = true;
        setupCrossPromotion();
    }
    convertDropShadowLabels();
    if (QPAppClient* client = QPAppClient::shared()) client->loadRewardVideo();
}

void SMScene::setupCrossPromotion() {
    // "//" searches the whole tree; a placeholder without a true autoCreate Bool is left alone,
    // and its fileNamed string can replace the default template.
    if (sk::NodePtr placeholder = childNodeWithName("//newGameNode"); placeholder && flag(*placeholder, "autoCreate")) {
        std::string file = text(*placeholder, "fileNamed", "QPNewGameNode.sks");
        if (auto tile = QPNewGameNode::makeFromTemplate(placeholder, file)) newGameNode = tile;
    }
    if (sk::NodePtr placeholder = childNodeWithName("//moreGamesNode"); placeholder && flag(*placeholder, "autoCreate")) {
        std::string file = text(*placeholder, "fileNamed", "QPMoreGamesNode.sks");
        if (auto grid = QPMoreGamesNode::make(placeholder, file)) moreGameNode = grid;
    }
    auto sprite = std::dynamic_pointer_cast<sk::SpriteNode>(childNodeWithName("//moreGamesPopup"));
    if (!sprite || !flag(*sprite, "autoCreate")) return;
    const fnd::Value& zValue = sprite->userValue("popupZPosition");
    // A numeric popupZPosition sets the popup's depth; anything else, or no value, gives 10.
    const double z = zValue.isInteger() || zValue.isDouble() ? zValue.doubleOr(10) : 10;
    const std::string file = text(*sprite, "fileNamed", "QPMoreGamesPopup.sks");
    // The button's closure holds the scene weakly, so the scene does not keep itself alive through
    // its own button.
    std::weak_ptr<sk::Node> weakScene = weak_from_this();
    auto button = SMButton::convertToButton(sprite, "hoverName", true, [weakScene] {
        if (auto scene = std::dynamic_pointer_cast<SMScene>(weakScene.lock())) scene->showMoreGamesPopup();
    });
    moreGameButton = button;
    auto self = std::static_pointer_cast<SMScene>(shared_from_this());
    // Aliasing constructor: the delegate shares ownership of the scene but points at its delegate
    // base. shared_from_this needs the scene to be owned by a shared_ptr already.
    auto popup = QPMoreGamesPopup::make(*this, file, std::shared_ptr<QPMoreGamesPopupDelegate>(self, this), z);
    // When no popup can be made, the converted button is taken out of the scene and forgotten.
    if (!popup) {
        button->removeFromParent();
        moreGameButton.reset();
        return;
    }
    moreGamesPopup = popup;
    // The button stays hidden until the popup's grid is showing; moreGamesPopupReady reveals it
    // later.
    button->hidden = !(popup->moreGamesNode && popup->moreGamesNode->isShowing);
}

void SMScene::showMoreGamesPopup() {
    if (auto popup = moreGamesPopup.lock()) popup->show();
}

void SMScene::moreGamesPopupReady() {
    if (auto button = moreGameButton.lock()) button->hidden = false;
}

void SMScene::convertDropShadowLabels() {
    if (!flag(*this, "autoConvertDropShadow")) return;
    // The labels are gathered first and converted only after the walk ends, so the tree is not
    // altered during the enumeration.
    std::vector<sk::LabelNodePtr> labels;
    enumerateChildNodes("//SKLabelNode", [&](const sk::NodePtr& node, bool&) {
        if (auto label = std::dynamic_pointer_cast<sk::LabelNode>(node)) labels.push_back(label);
    });
    for (const auto& label : labels) SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig");
}
