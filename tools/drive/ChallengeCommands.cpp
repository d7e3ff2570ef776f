// The home scene's challenge menu and free-gift box:
//   challenge-menu         prints the menu: shown, each card's progress text and whether it
//                          starts a package, each page's gift and whether its badge shows
//   challenge-start N      taps card N of the shown menu; the game scene it starts plays a run
//                          the autoplayer can play; waits until that scene shows (an error when
//                          nothing starts, for example because the rating prompt came up)
//   gift-timer             prints the free-gift box: its time text, ready, the stored date
//   clock-advance SECONDS  moves the wall clock on (back for a negative number)
#include <cmath>

#include "CommandTable.h"
#include "DriveGameNode.h"
#include "Host.h"
#include "NodeDump.h"
#include "Output.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGiftTimeNode.h"
#include "Scene/ZMHomeScene.h"

namespace drive {
namespace {

std::shared_ptr<ZMHomeScene> shownHome(Host& host) {
    auto home = ZMHomeScene::current();
    if (!home || host.view().scene().get() != home.get()) throw CommandError("the home scene is not shown (use 'home')");
    return home;
}

std::string labelText(const sk::NodePtr& node) {
    auto label = sk::nodeCast<sk::LabelNode>(node);
    return label ? label->text : "";
}

Registration menu("challenge-menu", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto menu = shownHome(host)->challengeNode;
    if (!menu) throw CommandError("the home scene has no challenge menu");
    fnd::Dictionary fields;
    fields["shown"] = menu->isShowing() && menu->position.x == ZMPopupNode::shownX;
    fnd::Array cards;
    for (int n = 1; n <= ZMChallengeNode::packageButtonCount; ++n) {
        auto card = sk::nodeCast<SMButton>(menu->childNodeWithName("//challengeBtn_" + std::to_string(n)));
        if (!card) continue;
        fnd::Dictionary entry;
        entry["name"] = card->name;
        entry["live"] = card->userInteractionEnabled && bool(card->action);
        entry["progress"] = labelText(card->childNodeWithName("progress"));
        cards.emplace_back(std::move(entry));
    }
    fields["cards"] = std::move(cards);
    auto page = [&](const char* badgeOwner, int gift) {
        fnd::Dictionary entry;
        entry["gift"] = gift;
        auto button = menu->childNodeWithName(std::string("//") + badgeOwner);
        auto icon = button ? button->childNodeWithName("icon") : nullptr;
        entry["iconY"] = icon ? icon->position.y : 0.0;
        return entry;
    };
    auto facebook = page("goFbBtn", menu->goFbGiftVal), instagram = page("goIgBtn", menu->goIgGiftVal);
    // The badges may have moved out of their buttons: found in button order.
    int index = 0;
    menu->enumerateChildNodes("//gift", [&](const sk::NodePtr& badge, bool&) {
        (index++ == 0 ? facebook : instagram)["badge"] = !badge->hidden;
    });
    fields["facebook"] = std::move(facebook);
    fields["instagram"] = std::move(instagram);
    printEvent("challenge-menu", std::move(fields));
});

Registration start("challenge-start", "N", [](Host& host, const Command& c) {
    c.expectCount(1);
    const double n = c.number(0);
    if (n != std::floor(n) || n < 1 || n > ZMChallengeNode::packageButtonCount)
        throw CommandError("'challenge-start' takes a card from 1 to " +
                           std::to_string(ZMChallengeNode::packageButtonCount));
    auto home = shownHome(host);
    auto menu = home->challengeNode;
    if (!menu || !menu->isShowing()) throw CommandError("the challenge menu is not shown");
    auto card = menu->childNodeWithName("//challengeBtn_" + std::to_string(int(n)));
    if (!card) throw CommandError("the menu has no card " + std::to_string(int(n)));
    const sk::Point centre = centreInScene(*card, *card->scene()).value_or(sk::Point{});
    host.view().touchDownAtScene(centre);
    host.view().touchUpAtScene(centre);
    host.view().step();
    auto controller = GameViewController::shared();
    auto game = controller ? std::dynamic_pointer_cast<ZMGameScene>(controller->curScene) : nullptr;
    if (!game) throw CommandError("no game scene was started");
    // Chosen, not yet shown: its run is made when it shows.
    if (!game->gameNode)
        game->makeGameNode = [] {
            auto node = std::make_shared<DriveGameNode>();
            node->setupGame();
            return std::static_pointer_cast<ZMGameNode>(node);
        };
    for (int frame = 0; frame < 120 && host.view().scene() != game; ++frame) host.view().step();
    if (host.view().scene() != game) throw CommandError("the game scene did not show");
    game->makeGameNode = nullptr;
});

Registration timer("gift-timer", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto box = shownHome(host)->giftTimeNode;
    if (!box) throw CommandError("the home scene has no free-gift box");
    fnd::Dictionary fields;
    const auto text = box->remainingTimeText();
    fields["ready"] = !text;
    fields["label"] = box->timeLb ? box->timeLb->text : "";
    fields["enabled"] = box->giftBtn && box->giftBtn->userInteractionEnabled;
    fields["lastFreeGift"] = box->lastTimeFreeGift() ? fnd::Value(*box->lastTimeFreeGift()) : fnd::Value();
    printEvent("gift-timer", std::move(fields));
});

Registration clock("clock-advance", "SECONDS", [](Host&, const Command& c) {
    c.expectCount(1);
    const double seconds = c.number(0);
    if (std::abs(seconds) > 10 * 365 * 86400.0) throw CommandError("'clock-advance' takes at most ten years");
    fnd::Clock::advanceForTesting(seconds);
});

} // namespace
} // namespace drive
