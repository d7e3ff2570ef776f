// The knife shop of the scene shown:
//   shop                       prints the shop: open, page, lit dot, title, chestnuts, the current
//                              knife, use all, the selected and the starred cell, the buy button's
//                              mode and text, whether play shows, the free-chestnut gift
//   shop open                  opens it as the knife buttons do and waits until it shows
//   shop page N                turns to page N as a swipe would and waits until it settles
//   shop cell KNIFE            turns to the knife's page, taps its cell (KNIFE: a raw value or a
//                              case name such as redJew) and waits until the display settles
//   shop tap back|buy|play|reward|use-all   taps one of the shop's controls
//   shop egg N                 sets the player's chestnuts (saved, the counters follow)
//   wheel DX DY                a mouse-wheel turn over the game's view (DY > 0 away from the
//                              player), as the window delivers it
#include <charconv>

#include "CommandTable.h"
#include "Host.h"
#include "NodeDump.h"
#include "Output.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/UIKit/Application.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMKnifeShopBuyButton.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMKnifeShopPageDot.h"

namespace drive {
namespace {

// Every shop subcommand finds the shop here, as the child named "KnifeShop" of the presented
// scene, so a scene without one fails the command with an error instead of acting on nothing.
std::shared_ptr<ZMKnifeShopNode> shopOf(Host& host) {
    auto scene = host.view().scene();
    if (!scene) throw CommandError("no scene is presented");
    auto shop = sk::nodeCast<ZMKnifeShopNode>(scene->childNodeWithName("KnifeShop"));
    if (!shop) throw CommandError("the scene shown has no knife shop");
    return shop;
}

// Advances the view one step per frame at 60 frames a second: 0.4 s gives int(24.0) = 24 steps and
// 0.5 s gives 30; a part frame is dropped, so 0.01 s gives none.
void settle(Host& host, double seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) host.view().step();
}

// A raw number is tried first: "12" is taken only when it parses to the end and initRawValue
// accepts it, while "12x" stops early and falls through. The name search tries each raw value from
// 0 to caseCount - 1 and compares its caseName, so a number no case accepts ends in "no knife"
// too.
ZMKnifeType knifeNamed(const std::string& text) {
    int raw = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
    if (error == std::errc() && end == text.data() + text.size())
        if (auto knife = ZMKnifeType::initRawValue(raw)) return *knife;
    for (int i = 0; i < ZMKnifeType::caseCount(); ++i)
        if (auto knife = ZMKnifeType::initRawValue(i); knife && knife->caseName() == text) return *knife;
    throw CommandError("no knife '" + text + "'");
}

// Taps as a player would, with a touch down and up at the node's centre in scene coordinates and
// then one step so the touch's effects run; a null node, a node out of the tree or one without
// area fails the command.
void tapNode(Host& host, const sk::NodePtr& node) {
    auto scene = host.view().scene();
    if (!node || !node->parent() || !scene) throw CommandError("the shop has no such control");
    const auto at = centreInScene(*node, *scene);
    if (!at) throw CommandError("the control covers no area");
    host.view().touchDownAtScene(*at);
    host.view().touchUpAtScene(*at);
    host.view().step();
}

// Gives the name of the first child, in child order, that is not hidden; empty when the holder is
// null or every child is hidden.
std::string shownChild(const sk::NodePtr& holder) {
    if (holder)
        for (const auto& child : holder->children())
            if (!child->hidden) return child->name;
    return "";
}

std::string labelText(const sk::NodePtr& holder) {
    auto label = holder ? sk::nodeCast<sk::LabelNode>(holder->childNodeWithName("text")) : nullptr;
    return label ? label->text : "";
}

// Reads the shop's state from its nodes as they are drawn. Cells are named by the knife's raw
// value; the selected cell is one whose border shows and the starred one is the parent of the
// choose effect, and when several match, the last cell wins.
void printShop(ZMKnifeShopNode& shop) {
    fnd::Dictionary fields;
    fields["open"] = fnd::Value(shop.isOpen());
    fields["page"] = fnd::Value(int64_t(shop.currentPage()));
    fields["pages"] = fnd::Value(int64_t(shop.numberOfPages));
    if (shop.baseNode) fields["title"] = fnd::Value(shownChild(shop.baseNode->childNodeWithName("title")));
    fields["egg"] = fnd::Value(int64_t(ZMUserData::shared().egg()));
    fields["eggLabel"] = fnd::Value(shop.eggLb ? shop.eggLb->text : "");
    fields["currentKnife"] = fnd::Value(ZMUserData::shared().currentKnife().caseName());
    fields["useAll"] = fnd::Value(ZMUserSetting::shared().useAll());
    std::string selected, starred;
    if (shop.knifeButtonGroup)
        for (const auto& cell : shop.knifeButtonGroup->buttons) {
            auto knife = ZMKnifeType::initRawValue(std::stoi(cell->name));
            if (cell->borderSprite && !cell->borderSprite->hidden && knife) selected = knife->caseName();
            if (shop.knifeChoseEffect && shop.knifeChoseEffect->parent() == cell.get() && knife) starred = knife->caseName();
        }
    fields["selected"] = fnd::Value(selected);
    fields["starred"] = fnd::Value(starred);
    if (auto buy = shop.buyBtn) {
        // A buy button shrunk to an xScale of 0.01 or less reads as "hidden" though it stays in
        // the tree; otherwise a visible "reward" child makes it "video", and the text comes from
        // that child's label.
        const bool shown = buy->xScale > 0.01;
        auto egg = buy->childNodeWithName("egg");
        auto reward = buy->childNodeWithName("reward");
        const bool video = reward && !reward->hidden;
        fields["buy"] = fnd::Value(!shown ? "hidden" : video ? "video" : "egg");
        fields["buyText"] = fnd::Value(video ? labelText(reward) : labelText(egg));
        fields["buyEnabled"] = fnd::Value(buy->userInteractionEnabled);
    }
    fields["play"] = fnd::Value(shop.playBtn && !shop.playBtn->hidden);
    fields["gift"] = fnd::Value(int64_t(shop.rewardGiftCount));
    fields["giftEnabled"] = fnd::Value(shop.rewardBtn && shop.rewardBtn->userInteractionEnabled);
    printEvent("shop", std::move(fields));
}

// With no arguments the shop is printed; otherwise the first word picks the subcommand and each
// branch checks its own argument count.
Registration shop("shop", "[open | page N | cell KNIFE | tap CONTROL | egg N]", [](Host& host, const Command& c) {
    if (c.args.empty()) {
        printShop(*shopOf(host));
        return;
    }
    const std::string& what = c.text(0);
    if (what == "open") {
        c.expectCount(1);
        auto shop = shopOf(host);
        // The home scene opens the shop only when it is the one presented, else the current game
        // scene does, and only without either does the shop show itself.
        if (auto home = ZMHomeScene::current(); home && host.view().scene().get() == home.get()) home->openKnifeShop();
        else if (auto game = ZMGameScene::current()) game->openKnifeShop();
        else shop->show();
        // Waits at most 120 steps, two seconds at 60 a second, for the shop to report open, then
        // 0.4 s more so the display settles before the check and the print.
        for (int frame = 0; frame < 120 && !shop->isOpen(); ++frame) host.view().step();
        settle(host, 0.4);
        if (!shop->isOpen()) throw CommandError("the knife shop did not open");
        printShop(*shop);
    } else if (what == "page") {
        c.expectCount(2);
        auto shop = shopOf(host);
        // The number is truncated by int, so 2.7 turns to page 2; the range is not checked here.
        shop->turnToPage(int(c.number(1)));
        settle(host, 0.5);
        printShop(*shop);
    } else if (what == "cell") {
        c.expectCount(2);
        auto shop = shopOf(host);
        auto cell = shop->cellOf(knifeNamed(c.text(1)));
        if (!cell) throw CommandError("the shop shows no such knife");
        const int page = shop->pageOfCell(*cell);
        // The cell's centre is only hit while its page is on screen, so the shop turns first; a
        // cell already shown costs no settling.
        if (page != shop->currentPage()) {
            shop->turnToPage(page);
            settle(host, 0.5);
        }
        tapNode(host, cell);
        settle(host, 0.4);
        printShop(*shop);
    } else if (what == "tap") {
        c.expectCount(2);
        auto shop = shopOf(host);
        const std::string& control = c.text(1);
        // Maps each command word to the name of its node under baseNode.
        const char* name = control == "back"      ? "backBtn"
                           : control == "buy"     ? "buyBtn"
                           : control == "play"    ? "playBtn"
                           : control == "reward"  ? "rewardBtn"
                           : control == "use-all" ? "useAllToggle"
                                                  : nullptr;
        if (!name) throw CommandError("'shop tap' takes back, buy, play, reward or use-all");
        // Without a baseNode a null node goes to tapNode, which fails with "the shop has no such
        // control".
        tapNode(host, shop->baseNode ? shop->baseNode->childNodeWithName(name) : nullptr);
    } else if (what == "egg") {
        c.expectCount(2);
        ZMUserData::shared().setEgg(int(c.number(1)));
        // Reads the count back after setting it, so the event shows what the user data kept rather
        // than the argument.
        printEvent("egg", {{"egg", fnd::Value(int64_t(ZMUserData::shared().egg()))}});
    } else {
        throw CommandError("'shop' takes open, page, cell, tap or egg");
    }
});

Registration wheel("wheel", "DX DY", [](Host& host, const Command& c) {
    c.expectCount(2);
    // The view's centre: a view of 1024 x 768 gives (512, 384).
    const sk::Point middle(host.view().size().width / 2, host.view().size().height / 2);
    // The turn reaches the input map only when the application does not give the wheel at the
    // centre to a view.
    if (!host.application().wheelTakenByView(middle)) input::InputMap::shared().handleWheel(c.number(0), c.number(1));
    host.view().step();
});

} // namespace
} // namespace drive
