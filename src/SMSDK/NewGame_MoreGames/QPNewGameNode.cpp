/*
 * Drives a single promotion tile: it looks up the configured game, caches its store id and icon,
 * and pops the tile in once an icon is at hand. setup restores the cached id and icon, then starts
 * a lookup. lookUpFinished either reuses the saved icon or downloads a new one. Every path ends in
 * show, which hops to the main queue before showNow sets up the pop-in and the pulse.
 * fitGameNameLabel fits a name into a label and is also used by the more-games grid.
 */
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"

#include <utility>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGameManager.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/SMViewController.h"

namespace {
// Characters of a UTF-8 text (code points).
size_t characters(const std::string& text) {
    size_t n = 0;
    // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx), so "é", stored in two
    // bytes, counts as one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

void fitGameNameLabel(const std::string& name, sk::LabelNode& label) {
    constexpr size_t kLimit = 21;
    std::vector<std::string> words(1);
    for (char c : name) {
        // Each space or hyphen starts a new word and is itself dropped. Two separators in a row
        // leave an empty word, which still adds a space.
        if (c == ' ' || c == '-') words.emplace_back();
        else words.back() += c;
    }
    std::string text;
    size_t length = 0;
    // A first word of 21 or more characters leaves the label empty, at scale 1.
    if (characters(words.front()) < kLimit) {
        for (const std::string& word : words) {
            // The first word is always taken; later words stop the text once they would reach 21.
            // For example, "Super Jump Hero" gives " Super Jump Hero" with length 6 + 5 + 5 = 16,
            // so the scale is 12 / 16 = 0.75.
            if (!text.empty() && length + characters(word) >= kLimit) break;
            text += " " + word;
            length += characters(word) + 1;
        }
    }
    label.text = text;
    label.setScale(length >= 13 ? 12.0 / double(length) : 1.0);
}

QPNewGameNode::QPNewGameNode() = default;

std::weak_ptr<QPNewGameNode> QPNewGameNode::weakSelf() {
    // This is valid only once the tile is owned by a shared_ptr, as it is after make_shared in
    // makeFromTemplate.
    return std::static_pointer_cast<QPNewGameNode>(shared_from_this());
}

std::shared_ptr<QPNewGameNode> QPNewGameNode::makeFromTemplate(const sk::NodePtr& templateNode, const std::string& fileName) {
    auto file = sk::loadScene(fileName);
    // Unlike the more-games grid, a missing template is a failure here as well.
    if (!file || !templateNode) return nullptr;
    sk::NodePtr content = file->childNodeWithName("mainNode");
    if (!content) return nullptr;
    auto tile = std::make_shared<QPNewGameNode>();
    content->removeFromParent();
    content->hidden = true;
    content->isPaused = false;
    tile->addChild(content);
    tile->mainNode = content;
    tile->position = templateNode->position;
    tile->zPosition = templateNode->zPosition;
    tile->name = templateNode->name;
    if (sk::Node* parent = templateNode->parent()) parent->addChild(tile);
    tile->setup();
    return tile;
}

void QPNewGameNode::setup() {
    std::weak_ptr<QPNewGameNode> weak = weakSelf();
    if (auto frame = sk::nodeCast<sk::SpriteNode>(childNodeWithName("//holderFrame"))) {
        // The icon and the name sit on the face: they stay the button's, so a tap on them is its.
        button = SMButton::convertToButton(frame, "hoverName", true, [weak] {
            if (auto self = weak.lock()) self->buttonTapped();
        });
    }
    auto& store = fnd::UserDefaults::standard();
    // The last stored id and saved icon let a tap or a failed lookup still use the previous game.
    if (auto stored = store.stringForKey(kAppIdKey)) appId = *stored;
    image = loadImageFromDocuments(kSavedImageFile);
    if (mainNode) mainNode->hidden = true;
    auto bundleId = QPAppConfig::newGame();
    if (!bundleId) return;
    QPAPIClient::lookUp(*bundleId, [weak](std::optional<fnd::Dictionary> answer) {
        if (auto self = weak.lock()) self->lookUpFinished(answer);
    });
}

void QPNewGameNode::lookUpFinished(const std::optional<fnd::Dictionary>& answer) {
    auto result = QPLookUpResult::from(answer);
    // An unusable answer still shows the tile, with whatever icon setup restored.
    if (!result) {
        show();
        return;
    }
    gameName = result->name;
    appId = result->appId;
    auto& store = fnd::UserDefaults::standard();
    store.setString(appId, kAppIdKey);
    store.synchronize();
    // A matching stored link means the saved file already holds this icon, so no download is made.
    if (auto stored = store.stringForKey(kImageURLKey); stored && *stored == result->artworkURL) {
        image = loadImageFromDocuments(kSavedImageFile);
        show();
        return;
    }
    fnd::consoleLog("Download Started");
    std::weak_ptr<QPNewGameNode> weak = weakSelf();
    const std::string link = result->artworkURL;
    QPAPIClient::downloadImage(link, [weak, link](std::shared_ptr<const fnd::Image> downloaded, bool failed) {
        if (auto self = weak.lock()) self->iconDownloaded(downloaded, failed, link);
    });
}

void QPNewGameNode::iconDownloaded(const std::shared_ptr<const fnd::Image>& downloaded, bool failed, const std::string& link) {
    if (!downloaded || failed) {
        show();  // with the icon cached, if any
        fnd::EventLog::emit("syslog", {{"text", "GameIcon Download Error " + link}});
        return;
    }
    image = downloaded;
    // The link is stored only after the file is saved, so a failed save leads to a fresh download
    // next time.
    if (saveImageToDocuments(kSavedImageFile, *downloaded)) {
        auto& store = fnd::UserDefaults::standard();
        store.setString(link, kImageURLKey);
        store.synchronize();
    }
    show();
}

void QPNewGameNode::show() {
    std::weak_ptr<QPNewGameNode> weak = weakSelf();
    // showNow runs later on the main queue, and not at all if the tile is gone by then.
    fnd::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) self->showNow();
    });
}

void QPNewGameNode::showNow() {
    if (auto icon = sk::nodeCast<sk::SpriteNode>(childNodeWithName("//newGameImage"))) {
        std::shared_ptr<const fnd::Image> shown = image ? image : loadImageFromDocuments(kSavedImageFile);
        // With no icon at all nothing is shown, not even the name.
        if (!shown) return;
        if (mainNode) {
            mainNode->hidden = false;
            mainNode->alpha = 0;
            mainNode->isPaused = false;
        }
        icon->texture = sk::Texture::fromImage(*shown, 2);
        if (mainNode) {
            std::weak_ptr<QPNewGameNode> weak = weakSelf();
            // After kShowDelay, the content fades in over 0.1 s while growing to 1.1 in 0.2 s,
            // settles back to 1.0 in 0.1 s, and then starts the pulse.
            mainNode->runAction(sk::Action::sequence(
                {sk::Action::wait(kShowDelay),
                 sk::Action::group({sk::Action::fadeIn(0.1), sk::Action::scaleTo(1.1, 0.2)}),
                 sk::Action::scaleTo(1.0, 0.1), sk::Action::run([weak] {
                     if (auto self = weak.lock()) self->startPulse();
                 })}));
        }
    }
    if (auto label = sk::nodeCast<sk::LabelNode>(childNodeWithName("//lbName"))) fitGameNameLabel(gameName, *label);
}

void QPNewGameNode::startPulse() {
    // When scaleActionEnable is false, the chain of pulses stops at its next turn.
    if (!scaleActionEnable) return;
    // Removing the keyed action first keeps a single pulse chain running even when startPulse is
    // called again.
    removeActionForKey(kEffectActionKey);
    // A 32-bit random value times 2^-32 gives u in [0, 1), so each wait lasts from 4 to just under
    // 6 seconds.
    const float u = float(sk::Random::shared().next32()) * 0x1p-32f;
    std::weak_ptr<QPNewGameNode> weak = weakSelf();
    runAction(sk::Action::sequence({sk::Action::wait(4 + 2 * double(u)), sk::Action::scaleTo(1.3, 0.2), sk::Action::scaleTo(0.9, 0.1),
                                    sk::Action::scaleTo(1.15, 0.2), sk::Action::scaleTo(1.0, 0.1), sk::Action::run([weak] {
                                        if (auto self = weak.lock()) self->startPulse();
                                    })}),
              kEffectActionKey);
}

void QPNewGameNode::buttonTapped() {
    svc::Analytics::logEvent("click_on_newgamenode");
    // appId may be the stored one from an earlier run if the lookup has not finished or has
    // failed.
    SMViewController::openStorePage(appId, topMostViewController.lock());
}
