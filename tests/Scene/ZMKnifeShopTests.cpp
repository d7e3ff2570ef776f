// The knife shop on the home scene: its pages and cells, choosing, buying, unlocking by videos,
// use all, paging by offset, keys and wheel, the page dots, and the chosen knife in the next run
// (use all drawing owned skins is the knife queue's, tested there).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameItem/ZMQueu.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/HomeFlowFixture.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMKnifeShopBuyButton.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMKnifeShopPageDot.h"

namespace {

using Cell = ZMKnifeShopNode::KnifeSelectButton;
using svc::RewardedVideo;
using svc::RewardedVideoOutcome;

class KnifeShopTest : public HomeFlowTest {
protected:
    std::shared_ptr<ZMKnifeShopNode> shop() { return home()->knifeShopNode; }
    void open() {
        home()->openKnifeShop();
        headless.advance(0.7);
    }
    std::shared_ptr<Cell> cell(ZMKnifeType knife) { return shop()->cellOf(knife); }
    // Turns to the knife's page and taps its cell.
    void tapCell(ZMKnifeType knife) {
        auto c = cell(knife);
        ASSERT_TRUE(c);
        shop()->turnToPage(shop()->pageOfCell(*c));
        headless.advance(0.5);
        tap(c, 0.3);
    }
    void tapBuy(double seconds = 0.3) { tap(shop()->buyBtn, seconds); }
    // The buy button's video, played to its end with the outcome; the next one then loads.
    void watchBuyVideo(RewardedVideoOutcome outcome) {
        RewardedVideo::shared().setOutcome(outcome);
        tapBuy(0.05);
        RewardedVideo::shared().finish();
        headless.advance(0.7);
    }
    std::string buyText() {
        auto reward = shop()->buyBtn->childNodeWithName("reward");
        auto holder = reward->hidden ? shop()->buyBtn->childNodeWithName("egg") : reward;
        return sk::nodeCast<sk::LabelNode>(holder->childNodeWithName("text"))->text;
    }
    bool borderShown(ZMKnifeType knife) { return !cell(knife)->borderSprite->hidden; }
    bool starred(ZMKnifeType knife) { return shop()->knifeChoseEffect->parent() == cell(knife).get(); }
    bool buyShown() { return shop()->buyBtn->xScale > 0.01; }
    // The game scene's shop, opened over a run; null without one.
    std::shared_ptr<ZMKnifeShopNode> openGameShop() {
        controller->presentScene(true);
        headless.advance(1.0);
        auto game = ZMGameScene::current();
        auto gameShop = game ? sk::nodeCast<ZMKnifeShopNode>(game->childNodeWithName("KnifeShop")) : nullptr;
        if (!gameShop) return nullptr;
        game->openKnifeShop();
        headless.advance(0.7);
        return gameShop;
    }
    // A key as the window hands it on, then `seconds` pass.
    void press(sk::Key key, double seconds = 0.5) {
        sk::KeyEvent e;
        e.key = key;
        input::InputMap::shared().handleKey(e);
        headless.advance(seconds);
    }
    size_t soundsNamed(const std::string& name) { return mutedFlags(name).size(); }
};

TEST_F(KnifeShopTest, OpensOnTheCurrentKnifesPageWithItsCellMarkedAndTheCatalogueLaidOut) {
    open();
    auto s = shop();
    ASSERT_TRUE(s->isOpen());
    EXPECT_EQ(s->numberOfPages, 10);
    EXPECT_EQ(s->knifeButtonGroup->buttons.size(), 75u);
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_TRUE(borderShown(ZMKnifeType::normal));
    EXPECT_TRUE(starred(ZMKnifeType::normal));
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(s->playBtn->hidden);
    EXPECT_EQ(s->eggLb->text, "300");
    EXPECT_FALSE(s->baseNode->childNodeWithName("title")->childNodeWithName("normal")->hidden);
    for (const auto& title : s->baseNode->childNodeWithName("title")->children()) {  // in the popups' title font
        auto label = sk::nodeCast<sk::BitmapLabelNode>(title);
        ASSERT_TRUE(label) << title->name;
        EXPECT_EQ(label->fontName(), "ZMTitleFont");
    }
    // Pages 1 to 5 hold only darkened, locked cells; the packs are owned.
    for (const auto& c : s->knifeButtonGroup->buttons) {
        const int page = s->pageOfCell(*c);
        const bool locked = !c->childNodeWithName(s->knifeLockName)->hidden;
        if (page >= 1 && page <= 5) {
            EXPECT_TRUE(locked && c->texture->name() == "ZM_KnifeShop_Cell_Dark") << c->name;
        } else if (page >= 6) {
            EXPECT_FALSE(locked) << c->name;
        }
    }
    // The last price-list knife ends page 2; the second pack starts page 7.
    EXPECT_EQ(s->pageOfCell(*cell(ZMKnifeType::ring)), 2);
    EXPECT_EQ(cell(ZMKnifeType::ring)->position, sk::Point(162, -162));
    EXPECT_EQ(s->pageOfCell(*cell(ZMKnifeType::quadraSide)), 7);
    EXPECT_EQ(cell(ZMKnifeType::quadraSide)->position, sk::Point(-162, 162));
    std::vector<std::pair<int, ZMKnifeGroup>> groups{{0, ZMKnifeGroup::normal}, {3, ZMKnifeGroup::reward},
                                                     {6, ZMKnifeGroup::vip},    {7, ZMKnifeGroup::vip},
                                                     {8, ZMKnifeGroup::vip},    {9, ZMKnifeGroup::vip}};
    EXPECT_EQ(s->pageGroup, groups);
    for (ZMKnifeType never : {ZMKnifeType::diamond, ZMKnifeType::goldWing, ZMKnifeType::spiral}) EXPECT_FALSE(cell(never));

    // Back closes it; the scroll view hides with it.
    tap(s->baseNode->childNodeWithName("backBtn"));
    EXPECT_FALSE(s->isOpen());
    EXPECT_TRUE(SMScrollView::sharedScrollView()->hidden);
}

TEST_F(KnifeShopTest, BuyingTakesExactlyThePriceAndSavesTheKnife) {
    struct Case {
        int egg;
        bool bought;
    };
    for (const Case c : {Case{1499, false}, Case{1500, true}}) {
        SCOPED_TRACE(c.egg);
        ZMUserData::shared().setEgg(c.egg);
        open();
        tapCell(ZMKnifeType::scissors);  // 1500 chestnuts
        EXPECT_TRUE(buyShown());
        EXPECT_TRUE(shop()->playBtn->hidden);
        EXPECT_EQ(buyText(), "1500");
        const size_t unlockSounds = soundsNamed("UnlockKnife.mp3");
        tapBuy();
        auto& data = ZMUserData::shared();
        EXPECT_EQ(data.hasKnife(ZMKnifeType::scissors), c.bought);
        EXPECT_EQ(data.egg(), c.bought ? 0 : 1499);
        EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultEgg), c.bought ? 0 : 1499);
        EXPECT_EQ(shop()->eggLb->text, c.bought ? "0" : "1499");
        const auto owned = store().arrayForKey(ZMUserData::kZMUserDefaultKnifeArray);
        ASSERT_TRUE(owned);
        const bool saved = std::any_of(owned->begin(), owned->end(), [](const fnd::Value& v) {
            return v.intOr(-1) == ZMKnifeType(ZMKnifeType::scissors).rawValue();
        });
        EXPECT_EQ(saved, c.bought);
        EXPECT_EQ(data.currentKnife() == ZMKnifeType::scissors, c.bought);
        EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultCurrentKnife) == ZMKnifeType::scissors, c.bought);
        EXPECT_EQ(buyShown(), !c.bought);
        EXPECT_EQ(shop()->playBtn->hidden, !c.bought);
        EXPECT_EQ(cell(ZMKnifeType::scissors)->childNodeWithName(shop()->knifeLockName)->hidden, c.bought);
        EXPECT_EQ(starred(ZMKnifeType::scissors), c.bought);
        EXPECT_EQ(soundsNamed("UnlockKnife.mp3") - unlockSounds, c.bought ? 1u : 0u);
        shop()->hide(false);
    }
    // The default knife (no price) is never sold, even when the owned list lost it.
    ZMUserData::shared().setKnifeArr({ZMKnifeType::bone});
    ZMUserData::shared().setEgg(500);
    open();
    tapCell(ZMKnifeType::normal);
    tapBuy();
    EXPECT_EQ(ZMUserData::shared().egg(), 500);
}

TEST_F(KnifeShopTest, AVideoKnifeUnlocksWithItsLastRewardedVideo) {
    open();
    tapCell(ZMKnifeType::blueEnergy);  // 3 videos
    EXPECT_EQ(buyText(), "3 LEFT");
    EXPECT_TRUE(shop()->buyBtn->userInteractionEnabled);
    watchBuyVideo(RewardedVideoOutcome::Rewarded);
    EXPECT_EQ(buyText(), "2 LEFT");
    watchBuyVideo(RewardedVideoOutcome::ClosedEarly);  // no reward, no count
    EXPECT_EQ(buyText(), "2 LEFT");
    watchBuyVideo(RewardedVideoOutcome::Rewarded);
    EXPECT_EQ(buyText(), "1 LEFT");
    EXPECT_EQ(ZMKnifeType(ZMKnifeType::blueEnergy).rewardVideosLeft(), 1);
    watchBuyVideo(RewardedVideoOutcome::Rewarded);
    EXPECT_TRUE(ZMUserData::shared().hasKnife(ZMKnifeType::blueEnergy));
    EXPECT_EQ(ZMUserData::shared().currentKnife(), ZMKnifeType::blueEnergy);
    EXPECT_EQ(ZMKnifeType(ZMKnifeType::blueEnergy).rewardVideosLeft(), 0);
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(shop()->playBtn->hidden);

    // Opened again it is owned and chosen: no buy button, play shown, its page.
    shop()->hide(false);
    open();
    EXPECT_EQ(shop()->currentPage(), 3);
    EXPECT_TRUE(starred(ZMKnifeType::blueEnergy));
    EXPECT_FALSE(buyShown());

    // Without a video the buy button of a video knife is disabled.
    RewardedVideo::shared().setReadyForTesting(false);
    tapCell(ZMKnifeType::curtains);
    EXPECT_EQ(buyText(), "3 LEFT");
    EXPECT_FALSE(shop()->buyBtn->userInteractionEnabled);
}

TEST_F(KnifeShopTest, ChoosingAndUseAll) {
    open();
    // An owned knife is chosen and saved at once.
    tapCell(ZMKnifeType::katana);
    EXPECT_EQ(ZMUserData::shared().currentKnife(), ZMKnifeType::katana);
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultCurrentKnife), ZMKnifeType(ZMKnifeType::katana).rawValue());
    EXPECT_TRUE(starred(ZMKnifeType::katana));
    EXPECT_FALSE(borderShown(ZMKnifeType::normal));

    // Use all on: saved when the switch's 0.3 s move ends; no cell marked; buy finds no cell.
    tap(shop()->useAllToggle, 0.1);
    EXPECT_FALSE(store().boolForKey(ZMUserSetting::kZMUserDefaultUseAll));
    headless.advance(0.4);
    EXPECT_TRUE(ZMUserSetting::shared().useAll());
    EXPECT_TRUE(store().boolForKey(ZMUserSetting::kZMUserDefaultUseAll));
    for (const auto& c : shop()->knifeButtonGroup->buttons) EXPECT_TRUE(c->borderSprite->hidden);
    EXPECT_FALSE(shop()->knifeChoseEffect->parent());
    const int egg = ZMUserData::shared().egg();
    shop()->buyOrUnlock();  // shrunk away: its action alone
    EXPECT_EQ(ZMUserData::shared().egg(), egg);

    // Opened with use all on: nothing marked.
    shop()->hide(false);
    open();
    for (const auto& c : shop()->knifeButtonGroup->buttons) EXPECT_TRUE(c->borderSprite->hidden);

    // Off: the current knife is marked again at once, "Slide.mp3" plays; saved after the move.
    const size_t slides = soundsNamed("Slide.mp3");
    tap(shop()->useAllToggle, 0.05);
    EXPECT_TRUE(borderShown(ZMKnifeType::katana));
    EXPECT_EQ(soundsNamed("Slide.mp3"), slides + 1);
    headless.advance(0.4);
    EXPECT_FALSE(store().boolForKey(ZMUserSetting::kZMUserDefaultUseAll));

    // Any cell tap turns use all off, a locked one too.
    ZMUserSetting::shared().setUseAll(true);
    tapCell(ZMKnifeType::bird);
    EXPECT_FALSE(store().boolForKey(ZMUserSetting::kZMUserDefaultUseAll));
    EXPECT_EQ(ZMUserData::shared().currentKnife(), ZMKnifeType::katana);
}

TEST_F(KnifeShopTest, ThePageComesFromTheOffsetAndTheRewardButtonSlidesBetweenGroups) {
    struct Case {
        double offset;
        int pages, page;
    };
    for (const Case c : {Case{0, 10, 9}, Case{287, 10, 9}, Case{288, 10, 8}, Case{576 * 9, 10, 0},
                         Case{1e6, 10, 0}, Case{-300, 10, 9}, Case{100, 1, 0}})
        EXPECT_EQ(ZMKnifeShopNode::pageForOffset(c.offset, c.pages), c.page) << c.offset << " " << c.pages;

    // The current knife on page 7: offset 576 x 2, the eighth dot lit, the vip title.
    ZMUserData::shared().setCurrentKnife(ZMKnifeType::glass);
    open();
    auto s = shop();
    EXPECT_NEAR(SMScrollView::sharedScrollView()->contentOffset().x / SMScrollView::pointsPerSceneUnit(), 1152, 1e-6);
    EXPECT_EQ(s->currentPage(), 7);
    EXPECT_FALSE(s->knifePageDot->childNodeWithName("7")->childNodeWithName("DotOn")->hidden);
    EXPECT_TRUE(s->knifePageDot->childNodeWithName("6")->childNodeWithName("DotOn")->hidden);
    EXPECT_FALSE(s->baseNode->childNodeWithName("title")->childNodeWithName("vip")->hidden);
    const double startY = s->rewardBtn->userValue("startY").doubleOr(0);
    const double endY = s->rewardBtn->userValue("endY").doubleOr(0);
    EXPECT_DOUBLE_EQ(s->rewardBtn->position.y, endY);
    s->turnToPage(2);
    headless.advance(0.7);
    EXPECT_EQ(s->currentPage(), 2);
    EXPECT_DOUBLE_EQ(s->rewardBtn->position.y, startY);
    s->turnToPage(3);
    headless.advance(0.7);
    EXPECT_DOUBLE_EQ(s->rewardBtn->position.y, endY);
    EXPECT_FALSE(s->baseNode->childNodeWithName("title")->childNodeWithName("reward")->hidden);
    // Slid below the screen it takes no focus; back on a chestnut page it does again.
    auto inFocusOrder = [&] {
        const auto order = s->keyboardFocus().order();
        return std::find(order.begin(), order.end(), s->rewardBtn) != order.end();
    };
    EXPECT_FALSE(inFocusOrder());
    s->turnToPage(1);
    headless.advance(0.7);
    EXPECT_TRUE(inFocusOrder());
}

TEST_F(KnifeShopTest, TheArrowKeysAndTheWheelTurnPagesAndTheFocusFollows) {
    open();
    auto& map = input::InputMap::shared();
    press(sk::Key::Left);  // at the first page
    EXPECT_EQ(shop()->currentPage(), 0);
    press(sk::Key::Up);  // from play onto the last cell of page 0
    press(sk::Key::Right);
    EXPECT_EQ(shop()->currentPage(), 1);
    auto focused = std::dynamic_pointer_cast<Cell>(shop()->keyboardFocus().focused());
    ASSERT_TRUE(focused);
    EXPECT_EQ(shop()->pageOfCell(*focused), 1);
    map.handleWheel(0, -1);  // towards the player: the next page
    headless.advance(0.5);
    EXPECT_EQ(shop()->currentPage(), 2);
    map.handleWheel(0, 1);
    map.handleWheel(0, 1);  // a second notch while the first still turns
    headless.advance(0.7);
    EXPECT_EQ(shop()->currentPage(), 0);
    // Enter on a focused cell taps it.
    press(sk::Key::Right);
    press(sk::Key::Up);
    press(sk::Key::Enter);
    auto chosen = std::dynamic_pointer_cast<Cell>(shop()->keyboardFocus().focused());
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->borderSprite->hidden);
    // Escape closes the shop.
    press(sk::Key::Escape);
    headless.advance(0.4);
    EXPECT_FALSE(shop()->isOpen());
}

TEST_F(KnifeShopTest, TheChosenKnifeIsThrownInTheNextRun) {
    ZMUserData::shared().setEgg(2000);
    open();
    tapCell(ZMKnifeType::scissors);
    tapBuy();
    tap(shop()->playBtn, 1.0);
    auto game = ZMGameScene::current();
    ASSERT_TRUE(game);
    std::set<std::string> skins;
    game->enumerateChildNodes("//*", [&](const sk::NodePtr& node, bool&) {
        if (auto queue = sk::nodeCast<ZMQueu>(node))
            for (const auto& knife : queue->children())
                if (auto sprite = sk::nodeCast<sk::SpriteNode>(knife); sprite && sprite->texture)
                    skins.insert(sprite->texture->name());
    });
    EXPECT_EQ(skins, std::set<std::string>{"ZM_Gameplay_Knife_Scissors"});
}

TEST_F(KnifeShopTest, TheGameScenesShopOpensOverTheRunAndClosesWithEscape) {
    auto gameShop = openGameShop();
    ASSERT_TRUE(gameShop);
    EXPECT_TRUE(gameShop->isOpen());
    EXPECT_FALSE(SMScrollView::sharedScrollView()->hidden);
    EXPECT_EQ(gameShop->eggLb->text, "300");
    EXPECT_EQ(SMScrollView::sharedScrollView()->moveableNode, gameShop->knifeListNode);
    press(sk::Key::Escape, 0.7);
    EXPECT_FALSE(gameShop->isOpen());
    EXPECT_TRUE(SMScrollView::sharedScrollView()->hidden);
}


// The gift popup over the shop (its free-chestnut video paid): nothing of the shop shows above
// the gift's backdrop or takes a tap through it, the back button neither.
TEST_F(KnifeShopTest, NothingOfTheShopShowsOrTakesATapAboveTheGiftsBackdrop) {
    open();
    auto s = shop();
    ASSERT_TRUE(s->rewardBtn->userInteractionEnabled);
    RewardedVideo::shared().setOutcome(RewardedVideoOutcome::Rewarded);
    tap(s->rewardBtn, 0.05);
    RewardedVideo::shared().finish();
    headless.advance(0.7);
    auto gift = home()->giftReceiveNode;
    ASSERT_TRUE(gift->hasUnclaimedGift());
    const double shade = gift->bg->globalZ();
    s->enumerateChildNodes("//*", [&](const sk::NodePtr& node, bool&) { EXPECT_LT(node->globalZ(), shade) << node->name; });
    tap(s->baseNode->childNodeWithName("backBtn"), 1.0);
    EXPECT_TRUE(s->isOpen());
    EXPECT_TRUE(gift->hasUnclaimedGift());

    // A swipe over the backdrop turns no page of the shop beneath; once the gift is gone it does.
    auto swipeLeft = [&] {
        headless.view().touchDownAtScene({200, 0});
        for (double x = 150; x >= -150; x -= 50) {
            headless.step();
            headless.view().touchMoveAtScene({x, 0});
        }
        headless.step();
        headless.view().touchUpAtScene({-150, 0});
        headless.advance(0.7);
    };
    const int page = s->currentPage();
    swipeLeft();
    EXPECT_EQ(s->currentPage(), page);
    EXPECT_TRUE(gift->hasUnclaimedGift());
    gift->claim();
    headless.advance(2);
    ASSERT_FALSE(gift->hasUnclaimedGift());
    swipeLeft();
    EXPECT_EQ(s->currentPage(), page + 1);
}

// Opened from a run, the shop's buy button takes Enter only once the player moved the focus
// onto it; a locked knife picked with the mouse is not bought by the next Enter.
TEST_F(KnifeShopTest, TheGameScenesShopBuysByKeysOnlyOnceTheFocusIsOnBuy) {
    ZMUserData::shared().setEgg(2000);
    auto gameShop = openGameShop();
    ASSERT_TRUE(gameShop);
    auto locked = gameShop->cellOf(ZMKnifeType::scissors);
    ASSERT_TRUE(locked);
    gameShop->turnToPage(gameShop->pageOfCell(*locked));
    headless.advance(0.5);
    tap(locked, 0.3);  // picked: the hidden level chooser in front of the shop takes no tap
    ASSERT_GT(gameShop->buyBtn->xScale, 0.5);
    // Enter would close the shop (the back button spends nothing), not buy.
    auto first = gameShop->keyboardFocus().focused();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "backBtn");
    for (int i = 0; i < 20 && gameShop->keyboardFocus().focused() != gameShop->buyBtn; ++i) press(sk::Key::Tab);
    ASSERT_EQ(gameShop->keyboardFocus().focused(), gameShop->buyBtn);
    press(sk::Key::Enter);
    EXPECT_LT(ZMUserData::shared().egg(), 2000);
    EXPECT_TRUE(ZMUserData::shared().hasKnife(ZMKnifeType::scissors));
}

TEST(KnifeShopPageDotTest, DotsAreCentredAsTheyAreAddedAndLightOnePage) {
    for (int count : {1, 10}) {
        auto dots = std::make_shared<ZMKnifeShopPageDot>();
        dots->configure("ZM_KnifeShop_YellowDot", "ZM_KnifeShop_WhiteDot", count, {30, 0});
        ASSERT_EQ(dots->children().size(), size_t(count));
        EXPECT_DOUBLE_EQ(dots->childNodeWithName("0")->position.x, -15.0 * (count - 1));
        EXPECT_DOUBLE_EQ(dots->childNodeWithName(std::to_string(count - 1))->position.x, 15.0 * (count - 1));
        EXPECT_EQ(dots->curPage(), 0);
        EXPECT_FALSE(dots->childNodeWithName("0")->childNodeWithName("DotOn")->hidden);
        dots->setCurPage(count);  // no such dot: the page stays
        EXPECT_EQ(dots->curPage(), 0);
    }
}

} // namespace
