/*
 * Builds the settings popup on top of the switch popup. Set-up reads the two share gifts from the
 * remote configuration, then wires back, rate, the switches and a share button per service through
 * the shared view controller. A finished share returns through a weak pointer to didShare.
 * didShare offers the gift once through the gift popup, records the service as shared and hides
 * its badge. markShared also runs at set-up for a service already shared. teardown drops the badge
 * and checkbox references and empties the base node.
 */
#include "Scene/ZMSettingNode.h"

#include <cmath>

#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMUserDataLayout.h"

namespace {
const char* buttonName(bool facebook) { return facebook ? "shareFbBtn" : "shareTtBtn"; }
} // namespace

ZMSettingNode::~ZMSettingNode() { fnd::consoleLog("Deinit Setting"); }

int ZMSettingNode::giftValue(const char* key) {
    const auto number = svc::RemoteConfig::shared().numberForKey(key);
    // Any value that is missing, below 1, above a million or fractional gives the default: 2.5 or
    // 0 give 50, while 120 gives 120.
    if (!number || *number < 1 || *number > 1e6 || std::floor(*number) != *number) return defaultShareGift;
    return int(*number);
}

void ZMSettingNode::setup() {
    shareFbGiftVal = giftValue(shareFbGiftKey);
    shareTtGiftVal = giftValue(shareTtGiftKey);
    // The gift values are read before this check, so the fields hold them even when the popup has
    // no base node.
    if (!findBaseNode()) return;
    // Escape presses it wherever the popup opens (home, game over, challenge failed).
    setBackButton(setupButton("backBtn", [weak = weak_from_this()] {
        if (auto self = std::dynamic_pointer_cast<ZMSettingNode>(weak.lock())) self->hide();
    }));
    prepareLabel("title");
    prepareAnimatedNode(baseNode->childNodeWithName("title_board"));
    setupSwitches();
    setupButton("rateBtn", &GameViewController::openRatingFromMenu);
    setupShareButton(Service::facebook);
    setupShareButton(Service::twitter);
}

void ZMSettingNode::setupShareButton(Service service) {
    const bool facebook = service == Service::facebook;
    auto button = sk::nodeCast<ZMButton>(baseNode->childNodeWithName(std::string("//") + buttonName(facebook)));
    if (!button) return;
    if (auto badge = button->childNodeWithName("gift")) {
        // The "unparent" flag can move the badge to the base node, after which the button no
        // longer finds it, so it is kept in a field here.
        ZMUserDataLayout::unparentToBase(badge, baseNode);
        if (auto count = badge->childNodeWithName("count")) {
            if (auto label = sk::nodeCast<sk::LabelNode>(count))
                label->text = "+" + std::to_string(facebook ? shareFbGiftVal : shareTtGiftVal);
            ZMUserDataLayout::applyBitmapFont(count);
        }
        (facebook ? fbBadge_ : ttBadge_) = badge;
    }
    // The callbacks hold the popup weakly, so a share that ends after the popup is gone does
    // nothing.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    setupButton(buttonName(facebook), [weak, service, facebook] {
        auto controller = GameViewController::shared();
        if (!controller) return;
        auto done = [weak, service] {
            if (auto self = std::dynamic_pointer_cast<ZMSettingNode>(weak.lock())) self->didShare(service);
        };
        if (facebook) controller->shareToFacebook(done);
        else controller->shareToTwitter(done);
    });
    auto& settings = ZMUserSetting::shared();
    if (facebook ? settings.hasSharedFb() : settings.hasSharedTwitter()) markShared(service);
}

void ZMSettingNode::markShared(Service service) {
    if (!baseNode) return;
    const bool facebook = service == Service::facebook;
    if (auto& badge = facebook ? fbBadge_ : ttBadge_) badge->hidden = true;
    if (auto button = baseNode->childNodeWithName(std::string("//") + buttonName(facebook)))
        if (auto icon = button->childNodeWithName("icon")) icon->position.y = 0;
}

void ZMSettingNode::didShare(Service service) {
    const bool facebook = service == Service::facebook;
    auto& settings = ZMUserSetting::shared();
    ZMGiftReceiveNode::offerOnce(facebook ? settings.hasSharedFb() : settings.hasSharedTwitter(),
                                 facebook ? shareFbGiftVal : shareTtGiftVal, [facebook] {
                                     if (facebook) ZMUserSetting::shared().setHasSharedFb(true);
                                     else ZMUserSetting::shared().setHasSharedTwitter(true);
                                 });
    markShared(service);
}

void ZMSettingNode::show() { showPopup(); }

void ZMSettingNode::teardown() {
    dropCheckboxes();
    fbBadge_.reset();
    ttBadge_.reset();
    if (baseNode) baseNode->removeAllChildren();
}
