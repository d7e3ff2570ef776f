/*
 * Builds and runs the knife shop popup. setup runs once from prepare: it finds the base node,
 * wires the back, buy, play, use-all and reward controls, the labels and the icon, then builds a
 * star-border effect and a cropped window of knife-cell pages. Each prepare marks the current
 * knife again, refreshes the toggle and reward button, and places the scroll view and reward
 * button for the current knife's page. show and hide move the base in and out through the scene's
 * flash transition. teardown drops the nodes and references and lets go of the shared scroll
 * view's delegate.
 */
#include "Scene/ZMKnifeShopNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Extension/ZMLabelText.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/SKNodeLayout.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMKnifeShopBuyButton.h"
#include "Scene/ZMKnifeShopPageDot.h"
#include "Scene/ZMUntouchedBackground.h"
#include "Scene/ZMUserDataLayout.h"
#include "Scene/ZMVideoGift.h"

namespace {

constexpr const char* kChooseSound = "ChooseSkin.wav";
constexpr const char* kUnlockSound = "UnlockKnife.mp3";
// Time the buy button takes to shrink to scale 0.
constexpr double kButtonPopSeconds = 0.1;

// Linear search; the first pair with this knife wins, and a knife not in the list gives none.
std::optional<int> listValue(const ZMKnifeType::List& list, ZMKnifeType knife) {
    for (const auto& [k, v] : list)
        if (k == knife) return v;
    return std::nullopt;
}

// A null node gives a null label.
sk::LabelNodePtr labelIn(const sk::NodePtr& node, const std::string& name) {
    return node ? sk::nodeCast<sk::LabelNode>(node->childNodeWithName(name)) : nullptr;
}

// A label that already has a shadow is returned as it is, so calling this twice does not wrap it
// twice; null gives null.
std::shared_ptr<SKDropShadowLabelNode> shadowed(const sk::LabelNodePtr& label) {
    if (!label) return nullptr;
    if (auto already = sk::nodeCast<SKDropShadowLabelNode>(label)) return already;
    return SKDropShadowLabelNode::initWithLabel(label, sk::Color::black(), {1, -1});
}

} // namespace

// MARK: - Cells

std::shared_ptr<ZMKnifeShopNode::KnifeSelectButton> ZMKnifeShopNode::KnifeSelectButton::withImageNamed(
    const std::string& name) {
    // A missing texture gives a zero-size cell.
    auto texture = sk::Texture::named(name);
    return createShowing<KnifeSelectButton>(texture, sk::Color::white(), texture ? texture->size() : sk::Size{});
}

void ZMKnifeShopNode::KnifeSelectButton::setBorder(const std::string& imageName) {
    // The old border is removed first, so showOwnedCellLook's second call leaves one border per
    // cell.
    if (borderSprite) borderSprite->removeFromParent();
    borderSprite = sk::SpriteNode::withImageNamed(imageName);
    borderSprite->userInteractionEnabled = false;
    // Its z of 0.01 puts the border under the knife image (0.1) and the lock (0.2); it stays
    // hidden until its cell is the current knife.
    borderSprite->zPosition = 0.01;
    borderSprite->hidden = true;
    addChild(borderSprite);
}

void ZMKnifeShopNode::KnifeSelectButtonGroup::hideAllBorders() {
    for (const auto& button : buttons)
        if (button && button->borderSprite) button->borderSprite->hidden = true;
}

// MARK: - Life

ZMKnifeShopNode::~ZMKnifeShopNode() { fnd::consoleLog("Deinit knife shop"); }

std::shared_ptr<ZMKnifeShopNode> ZMKnifeShopNode::self() {
    // Requires the shop to be owned by a shared_ptr already.
    return std::static_pointer_cast<ZMKnifeShopNode>(shared_from_this());
}

void ZMKnifeShopNode::setup() {
    auto me = self();
    // Aliasing shared_ptr: the listener shares the shop's ownership while pointing at its ZMPEgg
    // base.
    ZMUserData::shared().eggDelegate.addEggListener(std::shared_ptr<ZMPEgg>(me, this));
    // Without a base node nothing else is built, and hasInit is still set by prepare.
    if (!findBaseNode()) return;
    baseNode->hidden = true;
    if (auto bg = sk::nodeCast<ZMUntouchedBackground>(baseNode->childNodeWithName("bg"))) bg->userInteractionEnabled = true;
    setupControls();
    setupLabels();
    setupIcon();
    makeChoseEffect();
    makePageWindow();
    buildPages();
    if ((knifePageDot = sk::nodeCast<ZMKnifeShopPageDot>(baseNode->childNodeWithName("pageDot"))))
        knifePageDot->configure("ZM_KnifeShop_YellowDot", "ZM_KnifeShop_WhiteDot", numberOfPages, {30, 0});
    updateEggLabel(ZMUserData::shared().egg());
    // The keys reach the cells of the page shown only.
    keyboardFocus().filter = calling(&ZMKnifeShopNode::focusAllows);
}

bool ZMKnifeShopNode::focusAllows(const SMButton& button) {
    // hideBuyButton scales the button to 0, so it leaves the keyboard order once its scale drops
    // to 0.01 or below.
    if (&button == buyBtn.get()) return button.xScale > 0.01;  // shrunk away
    auto cell = dynamic_cast<const KnifeSelectButton*>(&button);
    // Buttons that are not cells always pass; a cell passes only when its page is the key page.
    return !cell || pageOfCell(*cell) == keyPage();
}

void ZMKnifeShopNode::setupControls() {
    if (auto back = setupButton("backBtn", calling(&ZMKnifeShopNode::close))) setBackButton(back);
    if ((buyBtn = sk::nodeCast<ZMKnifeShopBuyButton>(baseNode->childNodeWithName("buyBtn")))) {
        buyBtn->setupButton(std::nullopt, calling(&ZMKnifeShopNode::buyOrUnlock));
        // startPos records where the button stands at setup.
        buyBtn->startPos = buyBtn->position;
        markSpending(buyBtn);
    }
    playBtn = setupButton("playBtn", calling(&ZMKnifeShopNode::playTapped));
    // Buy takes Play's place for a locked knife, and its part as the default, except in the game
    // scene, where keys press it only once moved onto it (markSpending).
    keyboardFocus().setDefaultButtons({playBtn, buyBtn});
    if ((useAllToggle = sk::nodeCast<SMToggle>(baseNode->childNodeWithName("useAllToggle")))) {
        useAllToggle->setupToggle("ZM_Setting_Bg_On_Off", calling(&ZMKnifeShopNode::useAllChanged), 0.3, {1, 0});
        useAllToggle->didToogleSelected = calling(&ZMKnifeShopNode::useAllTapped);
        keyboardFocus().addButton(useAllToggle);
    }
    if ((rewardBtn = setupButton("rewardBtn", calling(&ZMKnifeShopNode::rewardTapped)))) {
        markSpending(rewardBtn);
        // The reward label's original color is kept in colorGiftLabel.
        if ((rewardGiftLabel = labelIn(rewardBtn, "plus"))) colorGiftLabel = rewardGiftLabel->fontColor;
    }
}

void ZMKnifeShopNode::setupLabels() {
    // The page titles on their ribbons, in the popups' title font where the scene file names it.
    if (auto titles = baseNode->childNodeWithName("title")) {
        // The children are copied first, so the loop does not depend on the child list while
        // applyBitmapFont works on each title.
        const std::vector<sk::NodePtr> each = titles->children();
        for (const auto& title : each) ZMUserDataLayout::applyBitmapFont(title);
    }
    if (auto label = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("eggLb"))) {
        label->text = "";
        eggLb = shadowed(label);
        alignToScreen(*eggLb, HorizontalAnchorType::right, VerticalAnchorType::center);
    }
    if ((eggIcon = baseNode->childNodeWithName("eggIcon")))
        alignToScreen(*eggIcon, HorizontalAnchorType::right, VerticalAnchorType::center);
    if (auto board = baseNode->childNodeWithName("eggBoard")) ZMUserDataLayout::alignByAnchorHori(*board);
    if ((priceNode = baseNode->childNodeWithName("price"))) {
        ZMUserDataLayout::alignByAnchorHori(*priceNode);
        if (auto label = labelIn(priceNode, "priceLb")) {
            label->text = "";
            priceLb = shadowed(label);
        }
    }
    if ((knifeNameNode = baseNode->childNodeWithName("knifeName"))) {
        shadowed(labelIn(knifeNameNode, "boughtLb"));
        shadowed(labelIn(knifeNameNode, "unboughtLb"));
        if (auto label = labelIn(knifeNameNode, "nameLb")) {
            label->text = "";
            knifeNameLb = shadowed(label);
        }
    }
}

void ZMKnifeShopNode::setupIcon() {
    auto icon = baseNode->childNodeWithName("icon");
    if (!icon) return;
    if ((knifeNode = icon->childNodeWithName("knifeIcon"))) {
        // An empty sprite; animateKnifeIcon gives it its texture.
        knifeIcon = sk::SpriteNode::withTexture(nullptr, {0, 0});
        knifeNode->addChild(knifeIcon);
        // Tilted by -45 degrees, the same angle as the knife images in the cells.
        knifeNode->zRotation = -std::numbers::pi / 4;
    }
    if (auto effect = icon->childNodeWithName("effect")) {
        // Only the effect, its children and their children are unpaused; deeper nodes keep their
        // state.
        effect->isPaused = false;
        for (const auto& child : effect->children()) {
            child->isPaused = false;
            for (const auto& inner : child->children()) inner->isPaused = false;
        }
    }
}

void ZMKnifeShopNode::makeChoseEffect() {
    knifeChoseEffect = sk::Node::create();
    knifeChoseEffect->zPosition = 1;
    // Offsets of 70 above, left, below and right of the cell's centre.
    const sk::Point sides[] = {{0, 70}, {-70, 0}, {0, -70}, {70, 0}};
    // 4 sides times 5 star textures (4 to 8) gives 20 emitters; a file that fails to load skips
    // that emitter.
    for (int s = 1; s <= 4; ++s)
        for (int n = 4; n <= 8; ++n) {
            auto emitter = sk::EmitterNode::fromFile("ZM_Particle_Star_Border.sks");
            if (!emitter) continue;
            emitter->particleTexture = sk::Texture::named("ZM_Particle_Star" + std::to_string(n));
            emitter->position = sides[s - 1];
            emitter->zPosition = 0;
            emitter->userInteractionEnabled = false;
            emitter->isPaused = false;
            // Sides 2 and 4 are left and right; their emitters spread over a {10, 150} range.
            if (s == 2 || s == 4) emitter->particlePositionRange = {10, 150};
            knifeChoseEffect->addChild(emitter);
        }
}

void ZMKnifeShopNode::makePageWindow() {
    auto crop = sk::CropNode::create();
    crop->name = "pageWindow";
    crop->zPosition = 10;
    auto item = baseNode->childNodeWithName("itemNode");
    crop->position = item ? item->position : sk::Point{0, -15};
    // The mask is as wide as the visible scene and pageWindowHeight tall, so cells outside the
    // window are cut off.
    crop->maskNode = sk::SpriteNode::withColor(sk::Color::white(), {SMScrollView::visibleSceneSize().width, pageWindowHeight});
    baseNode->addChild(crop);
    knifeListNode = sk::Node::create();
    knifeListNode->name = "knifeList";
    crop->addChild(knifeListNode);
}

void ZMKnifeShopNode::buildPages() {
    // Pages per list, rounded up by nine: 10 knives give 2 pages, 9 give 1, an empty list 0.
    auto pagesOf = [](const ZMKnifeType::List& list) { return int((list.size() + 8) / 9); };
    numberOfPages = pagesOf(knifeNormalArray) + pagesOf(knifeRewardArray);
    for (const auto& pack : ZMKnifeType::knifePacks()) numberOfPages += pagesOf(pack);
    for (int j = 0; j < numberOfPages; ++j) {
        auto page = sk::Node::create();
        page->name = std::to_string(j);
        // Page j sits at x = -(pages - 1 - j) * offsetPage: the last page at 0, earlier ones to
        // the left. With 3 pages, page 0 is at -2 * offsetPage.
        page->position = {-(numberOfPages - 1 - j) * offsetPage, 0};
        knifeListNode->addChild(page);
    }
    // Lists fill consecutive pages in the same order used to count them: normal, reward, then each
    // pack.
    int first = 0;
    buildPageCells(knifeNormalArray, first);
    first += pagesOf(knifeNormalArray);
    buildPageCells(knifeRewardArray, first);
    first += pagesOf(knifeRewardArray);
    for (const auto& pack : ZMKnifeType::knifePacks()) {
        buildPageCells(pack, first);
        first += pagesOf(pack);
    }
}

void ZMKnifeShopNode::buildPageCells(const ZMKnifeType::List& list, int firstPage) {
    if (!knifeListNode) return;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto [knife, value] = list[i];
        const int perPage = row * col;
        // With row and col both 3, item 10 goes to page firstPage + 1, slot 1.
        const int p = firstPage + int(i) / perPage;
        const int k9 = int(i) % perPage;
        auto page = knifeListNode->childNodeWithName(std::to_string(p));
        if (!page) continue;
        const bool owned = ownsKnife(knife);
        auto cell = KnifeSelectButton::withImageNamed(owned ? imgKnifeBgBought : imgKnifeBgUnbought);
        knifeButtonGroup->buttons.push_back(cell);
        cell->setBorder(owned ? imgKnifeBorderBought : imgKnifeBorderUnbought);
        std::weak_ptr<KnifeSelectButton> weakCell = cell;
        // The closure holds both the shop and the cell weakly; a tap after either is gone does
        // nothing.
        cell->setupButton(std::nullopt, [weak, weakCell, knife, value] {
            auto shop = std::dynamic_pointer_cast<ZMKnifeShopNode>(weak.lock());
            auto tapped = weakCell.lock();
            if (shop && tapped) shop->selectCell(knife, value, tapped);
        });
        cell->muted = false;
        cell->didSelected = [](SMButton&) { ZMGameSound::playEffect(kChooseSound); };
        // With col 3, the columns sit at -offsetCell, 0 and +offsetCell and the rows go down from
        // +offsetCell: slot 0 is top-left, slot 4 the centre.
        cell->position = {-offsetCell + offsetCell * (k9 % col), offsetCell - offsetCell * (k9 / col)};
        cell->name = std::to_string(knife.rawValue());
        cell->knife = knife;
        cell->page = p;
        page->addChild(cell);
        auto image = sk::SpriteNode::withImageNamed(knife.textureName());
        image->name = knifeRealName;
        image->zRotation = -std::numbers::pi / 4;
        image->userInteractionEnabled = false;
        image->setScale(ratioCellScale);
        image->zPosition = 0.1;
        cell->addChild(image);
        auto lock = sk::SpriteNode::withImageNamed(imgKnifeBgLock);
        lock->name = knifeLockName;
        lock->zPosition = 0.2;
        lock->userInteractionEnabled = false;
        // The lock shows only on knives not owned.
        lock->hidden = owned;
        cell->addChild(lock);
        keyboardFocus().addButton(cell);
    }
    // Records the list's first page with the group of its first knife; an empty list adds nothing.
    if (!list.empty()) pageGroup.emplace_back(firstPage, list.front().first.knifeGroup());
}

void ZMKnifeShopNode::prepare() {
    if (!hasInit) {
        setup();
        hasInit = true;
    }
    // The current knife's page drives where the scroll view opens and where the reward button
    // slides.
    const int page = selectCurrentKnife();
    refreshUseAllToggle();
    attachScrollView(page);
    updateRewardButtonState();
    slideRewardButton(page);
}

void ZMKnifeShopNode::updateRewardButtonState() {
    if (!rewardBtn) return;
    if (ZMVideoGift::available()) {
        rewardBtn->enable();
        // A button offered without a drawn gift would pay nothing: draw it now.
        if (rewardGiftCount <= 0) {
            rewardGiftCount = ZMVideoGift::drawCount();
            updateRewardGiftLabel();
        }
    } else {
        rewardBtn->disable();
    }
}

// MARK: - Marking the current knife

bool ZMKnifeShopNode::ownsKnife(ZMKnifeType knife) const { return ZMUserData::shared().hasKnife(knife); }

std::optional<int> ZMKnifeShopNode::priceOf(ZMKnifeType knife) const { return listValue(knifeShopArray, knife); }

std::optional<int> ZMKnifeShopNode::videosOf(ZMKnifeType knife) const { return listValue(knifeRewardArray, knife); }

int ZMKnifeShopNode::videosLeft(ZMKnifeType knife) const {
    // The full count comes from the reward list, at least 1 (1 when the knife is absent). What is
    // left is clamped into [1, full]: with full 3, a stored 0 shows 1 and a stored 5 shows 3.
    const int full = std::max(videosOf(knife).value_or(1), 1);
    return std::clamp(knife.rewardVideosLeft(), 1, full);
}

void ZMKnifeShopNode::showOwnedCellLook(KnifeSelectButton& cell) {
    cell.setBorder(imgKnifeBorderBought);
    // Both the shown texture and the normal texture change, so the owned look stays after
    // highlighting.
    cell.texture = cell.textureNormal = sk::Texture::named(imgKnifeBgBought);
}

void ZMKnifeShopNode::hideBuyButton() {
    if (buyBtn) buyBtn->runAction(sk::Action::scaleTo(0, kButtonPopSeconds));
}

// Walks every cell, gives each owned cell the owned look, and marks the current knife. It returns
// that cell's page, or 0 when no cell holds the current knife.
int ZMKnifeShopNode::selectCurrentKnife() {
    if (!knifeListNode) return 0;
    const ZMKnifeType current = ZMUserData::shared().currentKnife();
    int result = 0;
    bool found = false;
    for (const auto& page : knifeListNode->children()) {
        for (const auto& child : page->children()) {
            auto cell = sk::nodeCast<KnifeSelectButton>(child);
            if (!cell || !cell->knife) continue;
            const auto& knife = cell->knife;
            if (ownsKnife(*knife)) showOwnedCellLook(*cell);
            // Only the first cell of the current knife is marked; any later cell for the same
            // knife gets its border hidden.
            if (*knife == current && !found) {
                found = true;
                knifeButtonGroup->hideAllBorders();
                if (cell->borderSprite) cell->borderSprite->hidden = false;
                if (knifeChoseEffect) {
                    knifeChoseEffect->removeFromParent();
                    // The star effect is attached only around a current knife the player owns.
                    if (ownsKnife(current)) cell->addChild(knifeChoseEffect);
                }
                hideBuyButton();
                if (playBtn) playBtn->hidden = false;
                animateKnifeIcon(current.textureName(), true);
                // For a knife with a chestnut price, the price label is set and the name node
                // hidden.
                if (auto price = priceOf(current)) {
                    updatePriceNode(*price);
                    if (knifeNameNode) knifeNameNode->hidden = true;
                }
                result = cell->page;
            } else if (cell->borderSprite) {
                cell->borderSprite->hidden = true;
            }
        }
    }
    return result;
}

void ZMKnifeShopNode::animateKnifeIcon(const std::optional<std::string>& imageName, bool owned) {
    if (imageName && knifeIcon) {
        auto texture = sk::Texture::named(*imageName);
        knifeIcon->texture = texture;
        knifeIcon->size = texture ? texture->size() : sk::Size{};
    }
    // knifeNode's name holds the last image name, so the same knife again skips the pop; no image
    // name always runs it.
    if (knifeNode && (!imageName || *imageName != knifeNode->name)) {
        knifeNode->removeAllActions();
        knifeNode->setScale(0);
        using A = sk::Action;
        if (owned) {
            knifeNode->alpha = 1;
            // Pops to 0.9 and settles at 0.8. An owned knife then breathes between 0.9 and 0.8
            // every second; a locked one stays at 0.8, half transparent.
            knifeNode->runAction(A::sequence({A::scaleTo(0.9, 0.2), A::scaleTo(0.8, 0.1),
                                              A::repeatForever(A::sequence({A::scaleTo(0.9, 1.0), A::scaleTo(0.8, 1.0)}))}));
        } else {
            knifeNode->alpha = 0.5;
            knifeNode->runAction(A::sequence({A::scaleTo(0.9, 0.2), A::scaleTo(0.8, 0.1)}));
        }
        knifeNode->name = imageName.value_or("");
    }
    auto icon = baseNode ? baseNode->childNodeWithName("icon") : nullptr;
    auto effect = icon ? icon->childNodeWithName("effect") : nullptr;
    if (!effect || effect->children().empty()) return;
    auto first = effect->children().front();
    auto flare = first->childNodeWithName("flare");
    // The flare's hidden flag equals owned only when the owned state is changing. Then the effect
    // pops, and the unlock sound plays when the knife becomes owned.
    if (flare && flare->hidden == owned) {
        first->removeAllActions();
        first->setScale(0);
        first->runAction(sk::Action::sequence({sk::Action::scaleTo(1.1, 0.2), sk::Action::scaleTo(1.0, 0.1)}));
        if (owned) ZMGameSound::playEffect(kUnlockSound);
    }
    for (const char* name : {"flare", "star_3", "star_4"})
        if (auto node = first->childNodeWithName(name)) node->hidden = !owned;
    if (auto ring = first->childNodeWithName("effect_1")) {
        using A = sk::Action;
        ring->removeAllActions();
        if (owned) {
            ring->alpha = 1;
            // Owned: a half turn every 3 seconds with a 1.5-second scale pulse. Locked: a quarter
            // turn every 5 seconds at a fixed scale of 0.8.
            ring->runAction(A::repeatForever(A::group(
                {A::rotateByAngle(-std::numbers::pi, 3.0), A::sequence({A::scaleTo(0.9, 1.5), A::scaleTo(0.8, 1.5)})})));
        } else {
            ring->alpha = 0.5;
            ring->setScale(0.8);
            ring->runAction(A::repeatForever(A::rotateByAngle(-std::numbers::pi / 2, 5.0)));
        }
    }
}

void ZMKnifeShopNode::updatePriceNode(int value) {
    if (priceNode) priceNode->hidden = true;
    // A value below 1 shows an empty price.
    setLabelText(priceLb, value >= 1 ? std::to_string(value) : "");
}

void ZMKnifeShopNode::updateEggLabel(int count) {
    if (count < 0 || !eggLb) return;
    eggLb->setText(std::to_string(count));
    ZMUserDataLayout::fitToLimitWidth(*eggLb);
}

// MARK: - Opening and closing

void ZMKnifeShopNode::show() {
    prepare();
    // Each show starts with the keyboard focus and key page reset.
    keyboardFocus().reset();
    keyTargetPage_.reset();
    if (!baseNode) return;
    baseNode->removeAllActions();
    // The base moves in from the flash's callback. Without a current scene the shop node shows but
    // its base stays hidden.
    if (auto scene = currentScene()) scene->flashTransition(calling(&ZMKnifeShopNode::moveBaseIn));
    hidden = false;
}

void ZMKnifeShopNode::moveBaseIn() {
    if (!baseNode) return;
    baseNode->position.x = shownBaseX;
    baseNode->hidden = false;
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = false;
}

void ZMKnifeShopNode::moveBaseOut() {
    if (baseNode) {
        baseNode->position.x = shownBaseX;
        baseNode->hidden = true;
    }
    hidden = true;
}

void ZMKnifeShopNode::hide(bool animated) {
    if (baseNode) baseNode->removeAllActions();
    // Animated, the base leaves in the flash's callback. Otherwise it is hidden at once with x set
    // to 0. The scroll view hides at once either way.
    if (animated) {
        if (auto scene = currentScene()) scene->flashTransition(calling(&ZMKnifeShopNode::moveBaseOut));
    } else {
        if (baseNode) {
            baseNode->position.x = 0;
            baseNode->hidden = true;
        }
        hidden = true;
    }
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = true;
}

void ZMKnifeShopNode::teardown() {
    // Each node is stopped, emptied and detached before its reference is reset below.
    auto drop = [](sk::NodePtr node) {
        if (!node) return;
        node->removeAllActions();
        node->removeAllChildren();
        node->removeFromParent();
    };
    drop(knifeListNode);
    drop(knifeNode);
    drop(knifeIcon);
    drop(buyBtn);
    drop(playBtn);
    drop(rewardGiftLabel);
    drop(rewardBtn);
    knifeListNode.reset();
    knifeNode.reset();
    knifeIcon.reset();
    buyBtn.reset();
    playBtn.reset();
    rewardGiftLabel.reset();
    rewardBtn.reset();
    if (knifePageDot) {
        knifePageDot->removeAllChildren();
        knifePageDot->removeFromParent();
        knifePageDot.reset();
    }
    if (baseNode) {
        baseNode->removeAllActions();
        baseNode->removeAllChildren();
        baseNode.reset();
    }
    if (knifeChoseEffect) {
        knifeChoseEffect->removeFromParent();
        knifeChoseEffect.reset();
    }
    if (auto view = SMScrollView::sharedScrollView())
        if (view->smDelegate.lock().get() == static_cast<SMScrollViewDelegate*>(this)) view->smDelegate.reset();
    // The cell list is emptied before the group is dropped, so another holder of the group no
    // longer keeps the cells.
    if (knifeButtonGroup) knifeButtonGroup->buttons.clear();
    knifeButtonGroup.reset();
    useAllToggle.reset();
    eggLb.reset();
    eggIcon.reset();
    removeAllActions();
    removeAllChildren();
    removeFromParent();
}
