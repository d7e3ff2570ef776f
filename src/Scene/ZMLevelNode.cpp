#include "Scene/ZMLevelNode.h"

#include <algorithm>
#include <charconv>

#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/GameViewController.h"
#include "Scene/JJLevelButton.h"
#include "Scene/ZMGameScene.h"

namespace {

const char* holeTexture(int level) { return level == ZMRunState::shared().chosenLevel ? "JJ_hole_hover" : "JJ_hole"; }

} // namespace

std::shared_ptr<ZMLevelNode> ZMLevelNode::create() {
    auto node = std::make_shared<ZMLevelNode>();
    node->zPosition = 300;
    node->name = "LevelNode";
    node->setupBackground();
    node->setupScrollArea();
    node->hide();
    return node;
}

ZMLevelNode::~ZMLevelNode() {
    ZMLevelNode::teardown();
    fnd::consoleLog("deinit JJ Level Node");
}

double ZMLevelNode::contentOffsetFor(int chosenLevel) {
    return rowSpacing * std::min(std::max(chosenLevel - 1, 0) / columns, lastTopRow);
}

void ZMLevelNode::setupBackground() {
    auto bg = sk::SpriteNode::withImageNamed("ZM_KnifeShop_Bg");
    bg->zPosition = -10;
    addChild(bg);
    auto texture = sk::Texture::named("JJ_btn_back");
    auto back = SMButton::create(texture, sk::Color::clear(), texture ? texture->size() : sk::Size{112, 122});
    back->name = "backBtn";
    back->position = {-0.3 * size.width, 0.4 * size.height};
    back->zPosition = 25;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    back->setupButton(std::nullopt, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZMLevelNode>(weak.lock())) self->hide();
    });
    addChild(back);
}

void ZMLevelNode::setupScrollArea() {
    auto scene = ZMGameScene::current();
    if (!scene) return;
    cropNode = std::make_shared<sk::CropNode>();
    cropNode->maskNode = sk::SpriteNode::withColor(sk::Color::white(), {576, cropHeight});
    cropNode->addChild(moveableNode);
    cropNode->zPosition = zPosition + 5;
    cropNode->position = moveableNode->position = {0, 0};
    scene->addChild(cropNode);
    if (auto controller = GameViewController::shared()) scrollView = controller->scrollView;
    buildLevelGrid();
    attachScrollView();
}

void ZMLevelNode::attachScrollView() {
    auto view = SMScrollView::sharedScrollView();
    if (!view) return;
    view->scrollDirection = ScrollDirection::vertical;
    if (scrollView) scrollView->setFrame(scrollView->size().width, scrollView->size().height, 0, 0);
    view->pagingEnabled = false;
    view->smDelegate.reset();
    SMScrollView::setContentSize(size.width, rowSpacing * ((levelCount + columns - 1) / columns));
    SMScrollView::setContentOffset(true, 0, contentOffsetFor(ZMRunState::shared().chosenLevel));
    view->moveableNode = moveableNode;
    view->scrollViewDidScroll(*view);
}

void ZMLevelNode::buildLevelGrid() {
    std::weak_ptr<sk::Node> weak = weak_from_this();
    for (int k = 0; k < levelCount; ++k) {
        const int n = k + 1;
        auto texture = sk::Texture::named(holeTexture(n));
        auto button = JJLevelButton::create(texture, sk::Color::clear(), texture ? texture->size() : sk::Size{100, 100});
        button->position = {firstX + (k % columns) * columnSpacing, firstY - rowSpacing * (k / columns)};
        button->zPosition = 1;
        button->name = std::to_string(n);
        auto label = sk::LabelNode::create();
        label->fontName = "Orbitron Bold";
        label->text = std::to_string(n);
        label->verticalAlignmentMode = sk::LabelVerticalAlignment::Center;
        label->horizontalAlignmentMode = sk::LabelHorizontalAlignment::Center;
        label->fontColor = sk::Color::yellow();
        label->zPosition = -0.1;
        label->name = "LevelLabel";
        label->userInteractionEnabled = false;
        button->addChild(label);
        auto lock = sk::SpriteNode::withImageNamed("JJ_lockedlevel");
        lock->zPosition = 0.2;
        lock->name = "LevelLock";
        button->addChild(lock);
        std::weak_ptr<JJLevelButton> weakButton = button;
        button->setupButton(std::nullopt, [weak, weakButton] {
            auto self = std::dynamic_pointer_cast<ZMLevelNode>(weak.lock());
            auto tapped = weakButton.lock();
            if (self && tapped) self->levelButtonTapped(*tapped);
        });
        moveableNode->addChild(button);
    }
}

void ZMLevelNode::hide() {
    hidden = true;
    if (cropNode) cropNode->hidden = true;
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = true;
}

void ZMLevelNode::show() {
    if (!moveableNode) return;
    for (const auto& child : moveableNode->children())
        if (auto button = sk::nodeCast<SMButton>(child)) {
            int level = 0;
            std::from_chars(button->name.data(), button->name.data() + button->name.size(), level);
            button->texture = button->textureNormal = sk::Texture::named(holeTexture(level));
        }
    hidden = false;
    if (cropNode) cropNode->hidden = false;
    attachScrollView();
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = false;
}

void ZMLevelNode::levelButtonTapped(JJLevelButton& button) {
    if (button.name.empty()) return;
    auto scene = ZMGameScene::current();
    if (!scene) return;
    int level = 0;
    const auto [end, error] = std::from_chars(button.name.data(), button.name.data() + button.name.size(), level);
    if (error != std::errc() || level < 1) return;
    ZMRunState::shared().playAsEditor = false;
    scene->createGameNode();
    ZMRunState::shared().chosenLevel = level;
    auto node = scene->gameNode;
    if (!node) return;
    node->currentLevel = level;
    node->updateLevelLabel();
    hide();
    node->setupLevel(level);
}

void ZMLevelNode::teardown() {
    if (moveableNode) {
        moveableNode->removeAllChildren();
        moveableNode->removeFromParent();
        moveableNode.reset();
    }
    scrollView.reset();
    removeAllActions();
    removeAllChildren();
}
