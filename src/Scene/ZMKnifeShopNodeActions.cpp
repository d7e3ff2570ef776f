// The knife shop's actions (choosing, buying, unlocking, free chestnuts, use all, play), its
// paging and its keys.
#include <algorithm>
#include <cmath>

#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/Action.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMKnifeShopBuyButton.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMKnifeShopPageDot.h"
#include "Scene/ZMVideoGift.h"

namespace {

constexpr const char* kSlideSound = "Slide.mp3";
// Each half of the buy button's pop lasts this long: up to 1.1 and back to 1.0, so 0.2 seconds in
// all.
constexpr double kPopSeconds = 0.1;

// Sets the text of the holder's child named "text". A null holder, or a child that is not a label,
// leaves everything as it is.
void setChildText(const sk::NodePtr& holder, const std::string& text) {
    auto node = holder ? holder->childNodeWithName("text") : nullptr;
    if (auto label = sk::nodeCast<sk::LabelNode>(node)) label->text = text;
}

} // namespace

// MARK: - Choosing

void ZMKnifeShopNode::selectCell(ZMKnifeType knife, int value, const std::shared_ptr<KnifeSelectButton>& cell) {
    // A null cell changes nothing.
    if (!cell) return;
    // Every border is cleared first so that only this cell's border shows. buyOrUnlock relies on
    // that, because it finds the chosen cell by its visible border.
    if (knifeButtonGroup) knifeButtonGroup->hideAllBorders();
    if (cell->borderSprite) cell->borderSprite->hidden = false;
    const bool owned = ZMUserData::shared().hasKnife(knife);
    // The stars are taken from wherever they were. They go back onto this cell only when the knife
    // is owned, so a not-owned choice shows no stars.
    if (knifeChoseEffect) {
        knifeChoseEffect->removeFromParent();
        if (owned) cell->addChild(knifeChoseEffect);
    }
    if (owned) {
        hideBuyButton();
        if (playBtn) playBtn->hidden = false;
        updatePriceNode(value);
        if (knifeNameNode) knifeNameNode->hidden = true;
        animateKnifeIcon(knife.textureName(), true);
        // Only an owned knife becomes the current knife. A not-owned choice only changes the
        // display.
        ZMUserData::shared().setCurrentKnife(knife);
    } else {
        if (buyBtn)
            buyBtn->runAction(sk::Action::sequence({sk::Action::scaleTo(1.1, kPopSeconds), sk::Action::scaleTo(1.0, kPopSeconds)}));
        if (playBtn) playBtn->hidden = true;
        // A knife of the video list with a value of 1 or more shows its videos still to watch. Any
        // other knife, including a video-list knife whose value is 0, shows the value as a
        // chestnut price.
        if (knifeListContains(ZMKnifeType::rewardKnifeList(), knife) && value >= 1) configureBuyButton(true, videosLeft(knife));
        else configureBuyButton(false, value);
        updatePriceNode(value);
        if (knifeNameNode) knifeNameNode->hidden = true;
        animateKnifeIcon(knife.textureName(), false);
    }
    // Choosing a cell always turns use all off. The refresh then shows the toggle off and keeps
    // this choice on screen.
    saveUseAll(false);
    refreshUseAllToggle();
}

// The button is disabled only in video mode while no video is available. Exactly one of the
// "reward" ("N LEFT") and "egg" children shows, so the mode can later be read back from the
// "reward" child's visibility.
void ZMKnifeShopNode::configureBuyButton(bool videoMode, int count) {
    if (!buyBtn) return;
    if (!videoMode || ZMVideoGift::available()) buyBtn->enable();
    else buyBtn->disable();
    if (auto reward = buyBtn->childNodeWithName("reward")) {
        setChildText(reward, std::to_string(count) + " LEFT");
        reward->hidden = !videoMode;
    }
    if (auto egg = buyBtn->childNodeWithName("egg")) {
        setChildText(egg, std::to_string(count));
        egg->hidden = videoMode;
    }
}

// MARK: - Buying and unlocking

void ZMKnifeShopNode::buyOrUnlock() {
    // The chosen cell is the first cell, in page then child order, with a shown border and a knife
    // the player does not own. An owned choice therefore does nothing here.
    if (!knifeListNode) return;
    std::shared_ptr<KnifeSelectButton> selected;
    std::optional<ZMKnifeType> knife;
    for (const auto& page : knifeListNode->children()) {
        for (const auto& child : page->children()) {
            auto cell = sk::nodeCast<KnifeSelectButton>(child);
            if (!cell || !cell->knife || !cell->borderSprite || cell->borderSprite->hidden) continue;
            if (ZMUserData::shared().hasKnife(*cell->knife)) continue;
            selected = cell;
            knife = cell->knife;
            break;
        }
        if (selected) break;
    }
    if (!selected || !knife) return;
    auto& data = ZMUserData::shared();
    // A knife with a price never reaches the video path. If the price is below 1, or the player
    // has too few chestnuts, the tap is ignored.
    if (auto price = priceOf(*knife)) {
        // Only a real price sells a knife.
        if (*price < 1 || data.egg() < *price) return;
        // The chestnuts are taken before the knife is unlocked and made current.
        data.setEgg(data.egg() - *price);
        data.unlockKnife(*knife);
        data.setCurrentKnife(*knife);
        showAsBought(selected);
        return;
    }
    auto videos = videosOf(*knife);
    // A knife with neither a price nor a positive video count cannot be unlocked here.
    if (!videos || *videos <= 0) return;
    auto* client = QPAppClient::shared();
    if (!client) return;
    // The callback holds only weak references, so a video that ends after the shop or the cell is
    // gone does nothing. A failed video is ignored.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    std::weak_ptr<KnifeSelectButton> weakCell = selected;
    const ZMKnifeType k = *knife;
    client->showRewardVideo(
        [weak, weakCell, k] {
            auto shop = std::dynamic_pointer_cast<ZMKnifeShopNode>(weak.lock());
            if (shop) shop->countRewardVideo(k, weakCell.lock());
        },
        [] {});
}

// videosLeft stays within 1 and the full count, so a result of 1 means this video was the last
// one. For example, with 3 videos the counts run 3 → 2 → 1, and the next video unlocks the knife.
void ZMKnifeShopNode::countRewardVideo(ZMKnifeType knife, const std::shared_ptr<KnifeSelectButton>& cell) {
    const int left = videosLeft(knife);
    if (left <= 1) {
        auto& data = ZMUserData::shared();
        // If the unlock fails, the stored count is left as it was.
        if (!data.unlockKnife(knife)) return;
        knife.setRewardVideosLeft(0);
        data.setCurrentKnife(knife);
        if (cell) showAsBought(cell);
        return;
    }
    knife.setRewardVideosLeft(left - 1);
    configureBuyButton(true, left - 1);
}

// The cell must not be null, since it is dereferenced. Passing no image keeps the big knife's
// picture and only switches it to the owned look.
void ZMKnifeShopNode::showAsBought(const std::shared_ptr<KnifeSelectButton>& cell) {
    hideBuyButton();
    if (playBtn) playBtn->hidden = false;
    animateKnifeIcon(std::nullopt, true);
    if (auto lock = cell->childNodeWithName(knifeLockName)) lock->hidden = true;
    if (knifeChoseEffect) {
        knifeChoseEffect->removeFromParent();
        cell->addChild(knifeChoseEffect);
    }
    showOwnedCellLook(*cell);
}

// MARK: - Free chestnuts

void ZMKnifeShopNode::setRewardVideoAvailable(bool available) {
    if (rewardBtn) {
        if (available) {
            rewardBtn->enable();
            // Each time videos become available, a new gift amount is drawn and shown.
            rewardGiftCount = ZMVideoGift::drawCount();
            updateRewardGiftLabel();
        } else {
            rewardBtn->disable();
        }
    }
    if (!buyBtn) return;
    auto reward = buyBtn->childNodeWithName("reward");
    // The buy button is disabled only while it is in video mode (its "reward" child shown) and no
    // video is available. In every other case it is enabled, including price mode.
    if (reward && !reward->hidden && !available) buyBtn->disable();
    else buyBtn->enable();
}

void ZMKnifeShopNode::updateRewardGiftLabel() {
    if (rewardGiftLabel) rewardGiftLabel->text = "+" + std::to_string(rewardGiftCount);
}

void ZMKnifeShopNode::rewardTapped() {
    svc::Analytics::logEvent("Shop_Knife_Reward");
    auto* client = QPAppClient::shared();
    // With no client, the tap is treated as a failed video.
    if (!client) {
        rewardVideoFailed();
        return;
    }
    client->showRewardVideo(calling(&ZMKnifeShopNode::rewardVideoWatched), calling(&ZMKnifeShopNode::rewardVideoFailed));
}

void ZMKnifeShopNode::rewardVideoWatched() {
    auto scene = currentScene();
    if (!scene) return;
    std::vector<sk::NodePtr> targets;
    if (eggLb) targets.push_back(eggLb);
    if (eggIcon) targets.push_back(eggIcon);
    // The gift uses the amount drawn when videos last became available. The chestnut label and
    // icon are passed as the targets that receive it.
    scene->showGiftReceive(true, rewardGiftCount, std::move(targets), true, nullptr);
}

void ZMKnifeShopNode::rewardVideoFailed() {
    // After a failure the button stays disabled until setRewardVideoAvailable(true) runs again.
    if (rewardBtn) rewardBtn->disable();
    if (rewardGiftLabel && colorGiftLabel) rewardGiftLabel->fontColor = *colorGiftLabel;
}

// MARK: - Use all

void ZMKnifeShopNode::saveUseAll(bool on) {
    ZMUserSetting::shared().setUseAll(on);
}

// The toggle follows the saved setting. When use all is on, the single-knife look is cleared: the
// borders, the buy button and the stars.
void ZMKnifeShopNode::refreshUseAllToggle() {
    const bool on = ZMUserSetting::shared().useAll();
    if (useAllToggle) {
        useAllToggle->isOn = on;
        useAllToggle->animateToState();
    }
    if (!on) return;
    if (knifeButtonGroup) knifeButtonGroup->hideAllBorders();
    hideBuyButton();
    if (knifeChoseEffect) knifeChoseEffect->removeFromParent();
}

void ZMKnifeShopNode::useAllTapped(bool on) {
    // Turning use all off marks the current knife again, so one knife shows as chosen.
    if (!on) selectCurrentKnife();
    ZMGameSound::playEffect(kSlideSound);
}

void ZMKnifeShopNode::useAllChanged(bool on) {
    // The setting is saved before the look changes. When it is on, the same clearing as in
    // refreshUseAllToggle follows.
    saveUseAll(on);
    if (!on) return;
    if (knifeButtonGroup) knifeButtonGroup->hideAllBorders();
    hideBuyButton();
    if (knifeChoseEffect) knifeChoseEffect->removeFromParent();
}

// MARK: - Play

void ZMKnifeShopNode::playTapped() {
    svc::Analytics::logEvent("Shop_Knife_Play");
    auto controller = GameViewController::shared();
    if (!controller) return;
    // From the menu the shop's play is the classic game, as the menu's own play button.
    if (auto home = ZMHomeScene::current(); home && scene() == home.get()) ZMRunState::shared().isChallengeMode = false;
    controller->presentScene(true);
}

// MARK: - Paging

int ZMKnifeShopNode::pageForOffset(double offset, int pages, double pageWidth) {
    // Pages run backwards along the offset: an offset of 0 is the last page. For example, with 3
    // pages 576 wide, an offset of 0 gives trunc(288/576) = 0, so page 2. An offset of 288 gives
    // trunc(1.0) = 1, so page 1. Any overshoot is clamped into 0 ... pages-1.
    if (pages <= 0 || pageWidth <= 0) return 0;
    const double q = std::trunc((offset + pageWidth / 2) / pageWidth);
    const double page = double(pages - 1) - q;
    return int(std::clamp(page, 0.0, double(pages - 1)));
}

std::optional<ZMKnifeGroup> ZMKnifeShopNode::groupOfPage(int page) const {
    if (pageGroup.empty()) return std::nullopt;
    std::optional<ZMKnifeGroup> group;
    // Every entry whose first page is at or below the page overwrites the previous one, so the
    // last such entry in the vector wins. For example, with {(0, normal), (2, reward)}, page 1 is
    // normal and page 3 is reward. A page before every entry gets the first entry's group.
    for (const auto& [first, g] : pageGroup)
        if (first <= page) group = g;
    return group ? group : pageGroup.front().second;
}

int ZMKnifeShopNode::currentPage() const { return knifePageDot ? knifePageDot->curPage() : 0; }

void ZMKnifeShopNode::attachScrollView(int page) {
    // The list node starts at the origin; from then on only the scroll view moves it.
    if (knifeListNode) knifeListNode->position = {0, 0};
    auto controller = GameViewController::shared();
    auto facade = controller ? controller->scrollView : nullptr;
    auto view = SMScrollView::sharedScrollView();
    if (facade && view) {
        view->scrollDirection = ScrollDirection::horizontal;
        facade->setFrame(facade->size().width, pageWindowHeight, 0, -15);
        view->pagingEnabled = true;
        SMScrollView::setContentSize(offsetPage * numberOfPages, 480);
        // The offset is reversed to match pageForOffset. For example, with 3 pages, page 0 sits at
        // 576 × 2 = 1152.
        SMScrollView::setContentOffset(false, offsetPage * (numberOfPages - page - 1), 0);
        view->moveableNode = knifeListNode;
        // An immediate scroll callback places the list node at the new offset before anything is
        // drawn.
        view->scrollViewDidScroll(*view);
        // This shared_ptr shares ownership with the shop while pointing at its delegate part.
        view->smDelegate = std::shared_ptr<SMScrollViewDelegate>(self(), this);
        view->hidden = true;
    }
    if (knifePageDot) knifePageDot->setCurPage(page);
    updatePageTitle(page);
}

void ZMKnifeShopNode::scrollViewDidScroll(ui::ScrollView& view) {
    // Offsets come in points and are converted to scene units. The divisor falls back to 1 when
    // the scale is not positive.
    const double s = SMScrollView::pointsPerSceneUnit();
    const double x = view.contentOffset().x / (s > 0 ? s : 1);
    const int page = pageForOffset(x, numberOfPages, offsetPage);
    // The dots still hold the old page at this point, so the reward button slides only when the
    // page actually changes.
    if (knifePageDot && page != knifePageDot->curPage()) slideRewardButton(page);
    if (knifePageDot) knifePageDot->setCurPage(page);
    updatePageTitle(page);
}

void ZMKnifeShopNode::updatePageTitle(int page) {
    if (!baseNode) return;
    auto group = groupOfPage(page);
    if (!group) return;
    // Any group other than normal, reward or vip shows the "vipSub" child.
    const std::string name = group == ZMKnifeGroup::normal ? "normal"
                             : group == ZMKnifeGroup::reward ? "reward"
                             : group == ZMKnifeGroup::vip    ? "vip"
                                                              : "vipSub";
    // In both holders, only the child named after the group stays visible.
    for (const char* holder : {"title", "titleBar"})
        if (auto node = baseNode->childNodeWithName(holder))
            for (const auto& child : node->children()) child->hidden = child->name != name;
}

void ZMKnifeShopNode::slideRewardButton(int page) {
    if (!rewardBtn) return;
    auto startY = rewardBtn->userValue("startY").asDouble();
    auto endY = rewardBtn->userValue("endY").asDouble();
    // The button moves only if both heights were stored on it. Normal pages use startY and all
    // other pages use endY.
    if (!startY || !endY) return;
    const bool normal = groupOfPage(page) == ZMKnifeGroup::normal;
    rewardBtn->runAction(sk::Action::moveToY(normal ? *startY : *endY, pageSlideSeconds));
}

void ZMKnifeShopNode::turnToPage(int page) {
    if (numberOfPages <= 0) return;
    page = std::clamp(page, 0, numberOfPages - 1);
    // The target is recorded even when the scroll view is not showing this shop's list, in which
    // case nothing scrolls.
    keyTargetPage_ = page;
    auto view = SMScrollView::sharedScrollView();
    if (!view || view->moveableNode != knifeListNode) return;
    SMScrollView::setContentOffset(true, offsetPage * (numberOfPages - page - 1), 0);
}

std::shared_ptr<ZMKnifeShopNode::KnifeSelectButton> ZMKnifeShopNode::cellOf(ZMKnifeType knife) const {
    if (!knifeButtonGroup) return nullptr;
    // The first cell made for the knife is returned.
    for (const auto& cell : knifeButtonGroup->buttons)
        if (cell && cell->knife == knife) return cell;
    return nullptr;
}

int ZMKnifeShopNode::pageOfCell(const KnifeSelectButton& cell) const {
    auto page = cell.parent();
    // The stored page is trusted only while the cell sits in a page node directly under the list
    // node.
    if (!page || !knifeListNode || page->parent() != knifeListNode.get()) return -1;
    return cell.page;
}

// MARK: - Keys

int ZMKnifeShopNode::keyPage() const {
    auto view = SMScrollView::sharedScrollView();
    // The target page counts only while the scroll is still animating. Once it settles, the lit
    // dot is the page actually shown.
    if (keyTargetPage_ && view && view->isAnimating()) return *keyTargetPage_;
    return currentPage();
}

void ZMKnifeShopNode::handleCommand(input::Command command) {
    using input::Command;
    const bool next = command == Command::Right || command == Command::PageNext || command == Command::PageDown;
    const bool previous = command == Command::Left || command == Command::PagePrevious || command == Command::PageUp;
    if (!next && !previous) {
        ZMPopupNode::handleCommand(command);
        return;
    }
    // The focus is read before turning, because the turn itself does not move it.
    auto focused = std::dynamic_pointer_cast<KnifeSelectButton>(keyboardFocus().focused());
    // The max keeps the range valid when there are no pages.
    const int to = std::clamp(keyPage() + (next ? 1 : -1), 0, std::max(numberOfPages - 1, 0));
    turnToPage(to);
    // A focused cell hands the focus to the cell in its place on the new page (or its last).
    if (focused && knifeListNode) {
        auto cellsOf = [](const sk::NodePtr& page) {
            std::vector<std::shared_ptr<KnifeSelectButton>> cells;
            if (page)
                for (const auto& child : page->children())
                    if (auto cell = sk::nodeCast<KnifeSelectButton>(child)) cells.push_back(cell);
            return cells;
        };
        const auto oldCells = cellsOf(focused->parentPtr());
        // Page nodes are found by their index written as a decimal name.
        const auto newCells = cellsOf(knifeListNode->childNodeWithName(std::to_string(to)));
        // A focused cell that is not among its page's cells gives the old cell count as its place.
        // The clamp below then lands that on the new page's last cell.
        const auto place = size_t(std::find(oldCells.begin(), oldCells.end(), focused) - oldCells.begin());
        // For example, the fifth cell (index 4) moving to a page of 2 cells lands on index 1.
        if (!newCells.empty()) keyboardFocus().moveTo(newCells[std::min(place, newCells.size() - 1)]);
    }
    // The focus ring is redrawn whether or not the focus moved.
    keyboardFocus().updateRing();
}
