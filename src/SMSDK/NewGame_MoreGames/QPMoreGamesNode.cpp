/*
 * Builds a grid of promoted-game buttons from a scene file and shows it once every entry that has
 * a catalogue game also has its icon. make moves the scene's "mainNode" under the grid, collects
 * the numbered game sprites as buttons, registers with QPMoreGameManager and fills each entry.
 * fillEntry sets each entry's ready flag, and showWhenReady fades the grid in once all flags are
 * set. Icons that arrive later come through imageDidDownload, which refills that entry and checks
 * again.
 */
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"

#include <utility>

#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/SMViewController.h"

QPMoreGamesNode::QPMoreGamesNode() = default;

std::shared_ptr<QPMoreGamesNode> QPMoreGamesNode::make(const sk::NodePtr& templateNode, const std::string& fileName,
                                                       std::weak_ptr<QPMoreGamesDelegate> delegate) {
    auto grid = std::make_shared<QPMoreGamesNode>();
    grid->delegate = std::move(delegate);
    auto file = sk::loadScene(fileName);
    if (!file) {
        fnd::consoleLog("Warring: create QPMoreGamesNode failed, because can't not found the scene " + fileName + " ");
        return nullptr;
    }
    // The loaded scene's content is moved under the grid and unpaused so that actions run on it
    // there.
    if (sk::NodePtr content = file->childNodeWithName("mainNode")) {
        content->removeFromParent();
        content->isPaused = false;
        grid->addChild(content);
    }
    if (templateNode) {
        grid->position = templateNode->position;
        grid->zPosition = templateNode->zPosition;
        grid->name = templateNode->name;
    }
    grid->collectGameNodes();
    // An empty list means not even "game_0" was found, so the grid is dropped before it joins any
    // parent or the manager's listeners.
    if (grid->gameNodes.empty()) {
        fnd::consoleLog("Warring: create QPMoreGamesNode failed, because no game_ node found. maybe the scene " + fileName +
                        " is wrong format");
        return nullptr;
    }
    if (templateNode && templateNode->parent()) templateNode->parent()->addChild(grid);
    // Hidden at alpha 0 so that fadeIn starts from transparent. Registering with the manager
    // before filling lets icons downloaded later reach imageDidDownload.
    grid->hidden = true;
    grid->alpha = 0;
    QPMoreGameManager::shared().addListener(std::static_pointer_cast<QPMoreGameManagerDelegate>(grid));
    for (int i = 0; i < int(grid->gameNodes.size()); ++i) grid->fillEntry(i);
    grid->showWhenReady();
    return grid;
}

void QPMoreGamesNode::collectGameNodes() {
    gameNodes.clear();
    sk::NodePtr content = childNodeWithName("mainNode");
    if (content) {
        std::weak_ptr<sk::Node> weak = weak_from_this();
        // Sprites are searched at any depth as game_0, game_1, and so on, and the first missing
        // number ends the list: game_0, game_1, game_3 gives two entries.
        for (int i = 0;; ++i) {
            auto sprite = sk::nodeCast<sk::SpriteNode>(content->childNodeWithName("//game_" + std::to_string(i)));
            if (!sprite) break;
            // Each button's action holds the grid weakly, together with its own index, so the
            // buttons do not keep the grid alive.
            gameNodes.push_back(SMButton::convertToButton(sprite, "hoverName", true, [weak, i] {
                if (auto self = std::static_pointer_cast<QPMoreGamesNode>(weak.lock())) self->entryTapped(i);
            }));
        }
    }
    // There is one ready flag per entry, and each stays false until fillEntry sets it.
    gameNodesAreReady.assign(gameNodes.size(), false);
}

void QPMoreGamesNode::fillEntry(int index) {
    if (index < 0 || index >= int(gameNodes.size())) return;
    const size_t i = size_t(index);
    QPMoreGameManager& catalogue = QPMoreGameManager::shared();
    if (index >= catalogue.count()) {
        // More entries than promoted games: the entry stays out of sight and out of the way.
        gameNodes[i]->hidden = true;
        gameNodesAreReady[i] = true;
        return;
    }
    // Without a downloaded icon the entry stays not ready, which holds the whole grid hidden until
    // imageDidDownload refills it.
    auto icon = catalogue.image(index);
    if (!icon) {
        gameNodesAreReady[i] = false;
        return;
    }
    if (auto iconSprite = sk::nodeCast<sk::SpriteNode>(gameNodes[i]->childNodeWithName("icon")))
        iconSprite->texture = sk::Texture::fromImage(*icon, 2);
    setNameLabel(catalogue.name(index), index);
    gameNodesAreReady[i] = true;
}

void QPMoreGamesNode::setNameLabel(const std::string& gameName, int index) {
    if (index < 0 || index >= int(gameNodes.size())) return;
    if (auto label = sk::nodeCast<sk::LabelNode>(gameNodes[size_t(index)]->childNodeWithName("lbName")))
        fitGameNameLabel(gameName, *label);
}

void QPMoreGamesNode::showWhenReady() {
    for (size_t i = 0; i < gameNodes.size(); ++i)
        if (!gameNodesAreReady[i]) fillEntry(int(i));
    bool ready = true;
    for (bool entry : gameNodesAreReady) ready = ready && entry;
    if (ready) {
        fadeIn();
    } else if (isShowing) {
        isShowing = false;
        removeAllActions();
        hidden = true;
        alpha = 0;
    }
}

void QPMoreGamesNode::fadeIn() {
    // Repeated calls while showing neither restart the fade nor notify the delegate again.
    if (isShowing) return;
    isShowing = true;
    removeAllActions();
    hidden = false;
    runAction(sk::Action::fadeIn(kFadeSeconds)->withTimingMode(sk::TimingMode::EaseOut));
    if (auto d = delegate.lock()) d->moreGamesDidAppear();
}

void QPMoreGamesNode::entryTapped(int index) {
    svc::Analytics::logEvent("click_on_moregamenode");
    // The store id is read from the catalogue at tap time, for the same index the entry was filled
    // from.
    SMViewController::openStorePage(QPMoreGameManager::shared().appId(index), topMostViewController.lock());
}

void QPMoreGamesNode::imageDidDownload(int index) {
    // fillEntry ignores an index outside the grid, but readiness is still rechecked.
    fillEntry(index);
    showWhenReady();
}
