/*
 * Builds the home scene's challenge menu from its named nodes and routes its taps. setup reads the
 * remote gift values and page addresses first, because the page badges and the page openings use
 * them. It then wires the back button, the package cards and the two page buttons with closures
 * that hold the menu weakly. A card starts its package through the run state, the challenge mode
 * and the home scene. A page button opens its page through the shared view controller, and the
 * completion pays the one-time gift and marks the page visited.
 */
#include "Scene/ZMChallengeNode.h"

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Services/RemoteConfig.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMShareDefaults.h"
#include "Scene/ZMUserDataLayout.h"

namespace {

// A remote text: empty gives `fallback`, none at all stays empty.
std::string remotePageText(const char* key, const std::string& fallback) {
    // Three outcomes: no remote value gives "", an empty one gives the fallback, anything else is
    // used as is. For example, a remote "" for "ZM_GoFBPath" yields
    // ZMShareDefaults::facebookPage().
    auto text = svc::RemoteConfig::shared().stringForKey(key);
    if (!text) return "";
    return text->empty() ? fallback : *text;
}

const char* pageButtonName(ZMChallengeNode::Page page) {
    return page == ZMChallengeNode::Page::facebook ? "goFbBtn" : "goIgBtn";
}

} // namespace

std::string ZMChallengeNode::progressText(const ZMChallengePackage& package) {
    // For example, 3 passed levels out of 50 gives "CHALLENGE 3/50".
    const auto [passed, count] = ZMUserData::shared().challengeProgress(package);
    return "CHALLENGE " + std::to_string(passed) + "/" + std::to_string(count);
}

void ZMChallengeNode::readRemoteValues() {
    goFbGiftVal = ZMSettingNode::giftValue(goFbGiftKey);
    goIgGiftVal = ZMSettingNode::giftValue(goIgGiftKey);
    goFbPath = remotePageText(goFbPathKey, ZMShareDefaults::facebookPage());
    goFbId = remotePageText(goFbIdKey, ZMShareDefaults::facebookPageId());
    goIgPath = remotePageText(goIgPathKey, ZMShareDefaults::instagramPage());
    goIgId = remotePageText(goIgIdKey, ZMShareDefaults::instagramUser());
}

void ZMChallengeNode::setup() {
    readRemoteValues();
    // The shade only swallows touches behind the menu.
    backgroundButton(nullptr);
    if (!findBaseNode()) return;
    baseNode->userInteractionEnabled = true;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    auto back = setupButton("backBtn", [weak] {
        if (auto self = std::dynamic_pointer_cast<ZMChallengeNode>(weak.lock())) self->hide();
    });
    if (back) setBackButton(back);
    prepareLabel("title");
    prepareAnimatedNode(baseNode->childNodeWithName("title_board"));
    setupPackageButtons();
    setupPageButton(Page::facebook);
    setupPageButton(Page::instagram);
}

void ZMChallengeNode::setupPackageButtons() {
    const auto& packages = ZMChallengeMode::packages();
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // Card numbers start at 1 and stop at the smaller of 4 and the package count. With 3 packages,
    // "challengeBtn_4" is never set up. Each closure keeps its own n and starts package n − 1.
    for (int n = 1; n <= packageButtonCount && n <= int(packages.size()); ++n) {
        const std::string name = "challengeBtn_" + std::to_string(n);
        auto button = setupButton(name, [weak, n] {
            if (auto self = std::dynamic_pointer_cast<ZMChallengeNode>(weak.lock())) self->startPackage(n - 1);
        });
        if (!button) continue;
        // The first card is the default button.
        if (n == 1) setDefaultButton(button);
        auto label = sk::nodeCast<sk::LabelNode>(button->childNodeWithName("progress"));
        auto shadowed = sk::nodeCast<SKDropShadowLabelNode>(label);
        // A plain label is wrapped into a shadowed one (black, offset 1, −1); a label that is
        // already shadowed is used as is.
        if (label && !shadowed) shadowed = SKDropShadowLabelNode::initWithLabel(label, sk::Color::black(), {1, -1});
        if (shadowed) shadowed->setText(progressText(*packages[size_t(n - 1)]));
    }
}

void ZMChallengeNode::setupPageButton(Page page) {
    auto button = baseNode->childNodeWithName(std::string("//") + pageButtonName(page));
    // Without a ZMButton of that name, nothing is set up: no badge, no icon and no action.
    if (!sk::nodeCast<ZMButton>(button)) return;
    const bool facebook = page == Page::facebook;
    auto gift = button->childNodeWithName("gift");
    iconOf(page) = button->childNodeWithName("icon");
    if (gift) {
        // The badge is moved under the base node before its count is filled.
        ZMUserDataLayout::unparentToBase(gift, baseNode);
        if (auto count = gift->childNodeWithName("count")) {
            if (auto label = sk::nodeCast<sk::LabelNode>(count))
                label->text = "+" + std::to_string(facebook ? goFbGiftVal : goIgGiftVal);
            ZMUserDataLayout::applyBitmapFont(count);
        }
    }
    badgeOf(page) = gift;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    setupButton(pageButtonName(page), [weak, page] {
        if (auto self = std::dynamic_pointer_cast<ZMChallengeNode>(weak.lock())) self->visitPage(page);
    });
    const auto& settings = ZMUserSetting::shared();
    // A page visited in an earlier session starts with its badge hidden.
    if (facebook ? settings.hasGoneFb() : settings.hasGoneInstagram()) markVisited(page);
}

void ZMChallengeNode::markVisited(Page page) {
    // A missing badge or icon is skipped.
    if (auto& badge = badgeOf(page)) badge->hidden = true;
    if (auto& icon = iconOf(page)) icon->position.y = 0;
}

void ZMChallengeNode::show() { showPopup(); }

void ZMChallengeNode::showImmediately() { ZMPopupNode::showImmediately(); }

void ZMChallengeNode::startPackage(int index) {
    const auto& packages = ZMChallengeMode::packages();
    // An index outside the package list is ignored.
    if (index < 0 || index >= int(packages.size())) return;
    ZMRunState::shared().isChallengeMode = true;
    ZMChallengeMode::setCurrentPackage(packages[size_t(index)]);
    // Without a current home scene, the challenge mode and package are still set, but no game
    // starts.
    if (auto home = ZMHomeScene::current()) home->startGame();
}

void ZMChallengeNode::visitPage(Page page) {
    auto controller = GameViewController::shared();
    // Without a shared controller no page opens and no completion ever runs.
    if (!controller) return;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    auto done = [weak, page](bool opened) {
        if (auto self = std::dynamic_pointer_cast<ZMChallengeNode>(weak.lock())) self->didOpenPage(page, opened);
    };
    if (page == Page::facebook) controller->openFacebookPage(goFbPath, goFbId, done);
    else controller->openInstagramPage(goIgPath, goIgId, done);
}

void ZMChallengeNode::didOpenPage(Page page, bool opened) {
    // An opening that fails pays nothing, and the badge stays.
    if (!opened) return;
    const bool facebook = page == Page::facebook;
    auto& settings = ZMUserSetting::shared();
    // Passes whether the page was already visited, the gift amount, and a closure that sets that
    // page's visited flag.
    ZMGiftReceiveNode::offerOnce(facebook ? settings.hasGoneFb() : settings.hasGoneInstagram(),
                                 facebook ? goFbGiftVal : goIgGiftVal, [facebook] {
                                     if (facebook) ZMUserSetting::shared().setHasGoneFb(true);
                                     else ZMUserSetting::shared().setHasGoneInstagram(true);
                                 });
    // The badge is hidden after every successful opening, whether or not a gift was paid.
    markVisited(page);
}
