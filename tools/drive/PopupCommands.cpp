// The popups around a run, shown on demand for looking at them:
//   show-popup gift egg|heart COUNT [notitle] [fly]
//                                the shown scene's gift popup (home or game); `fly` names the
//                                scene's chestnut counter as the target of the claim
//   show-popup continue egg|reward
//   show-popup gameover | free-continue | boss fight|defeat
//                                the game scene's popups, as the run shows them
//   gift-state                   the gift popup of the shown scene: shown, claimed, count
#include <cmath>
#include <memory>
#include <vector>

#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMHomeScene.h"

namespace drive {
namespace {

// Reads the controller's curScene, not the scene the view is showing. It throws when there is no
// controller or no current scene.
std::shared_ptr<ZMPScene> shownScene() {
    auto controller = GameViewController::shared();
    auto scene = controller ? controller->curScene : nullptr;
    if (!scene) throw CommandError("no scene is shown (use 'home' or 'run')");
    return scene;
}

// A game scene whose gameNode has not been made counts as not shown.
std::shared_ptr<ZMGameScene> shownGameScene() {
    auto scene = std::dynamic_pointer_cast<ZMGameScene>(shownScene());
    if (!scene || !scene->gameNode) throw CommandError("the game scene is not shown (use 'run')");
    return scene;
}

// Any scene other than a game or home scene gives null, and so can a scene without a popup.
// gift-state turns null into an error.
std::shared_ptr<ZMGiftReceiveNode> giftPopup() {
    auto scene = shownScene();
    if (auto game = std::dynamic_pointer_cast<ZMGameScene>(scene)) return game->giftReceiveNode;
    if (auto home = std::dynamic_pointer_cast<ZMHomeScene>(scene)) return home->giftReceiveNode;
    return nullptr;
}

// args[0] is "gift", args[1] the kind and args[2] the count. Options follow from index 3 in any
// order, and repeats are allowed. For example, "gift egg 25 fly" gives an egg gift of 25 with a
// title and fly targets.
void showGift(const Command& c) {
    if (c.args.size() < 3) throw CommandError("'show-popup gift' takes egg|heart COUNT [notitle] [fly]");
    const std::string& kind = c.text(1);
    if (kind != "egg" && kind != "heart") throw CommandError("'show-popup gift' takes egg or heart");
    const double count = c.number(2);
    // The checks come before the int conversion, so 2.5, -1 or 100001 are rejected rather than
    // truncated.
    if (count != std::floor(count) || count < 0 || count > 100000)
        throw CommandError("'show-popup gift' takes a whole COUNT from 0 to 100000");
    bool title = true, fly = false;
    for (size_t i = 3; i < c.args.size(); ++i) {
        if (c.args[i] == "notitle") title = false;
        else if (c.args[i] == "fly") fly = true;
        else throw CommandError("'show-popup gift' takes notitle or fly, not '" + c.args[i] + "'");
    }
    auto scene = shownScene();
    std::vector<sk::NodePtr> targets;
    // The counter's label and icon are the targets. Missing ones are erased, so the list may end
    // up empty, and it stays empty on other scene types.
    if (fly) {
        if (auto game = std::dynamic_pointer_cast<ZMGameScene>(scene)) targets = {game->eggLabel, game->eggIcon};
        else if (auto home = std::dynamic_pointer_cast<ZMHomeScene>(scene)) targets = {home->eggLb, home->eggIcon};
        std::erase(targets, nullptr);
    }
    // true asks for chestnuts and false for hearts.
    scene->showGiftReceive(kind == "egg", int(count), std::move(targets), title, nullptr);
}

// Dispatches on args[0], and each branch checks its own argument count. Errors are thrown before
// the final step, so a failed command advances no frame.
Registration showPopup("show-popup", "gift egg|heart COUNT [notitle] [fly] | continue egg|reward | gameover | "
                                     "free-continue | boss fight|defeat",
                       [](Host& host, const Command& c) {
                           if (c.args.empty()) throw CommandError("'show-popup' takes the popup's name");
                           const std::string& what = c.text(0);
                           if (what == "gift") {
                               showGift(c);
                           } else if (what == "continue") {
                               c.expectCount(2);
                               const std::string& kind = c.text(1);
                               if (kind != "egg" && kind != "reward")
                                   throw CommandError("'show-popup continue' takes egg or reward");
                               // Needs a run on the game scene. "egg" maps to the egg item use and
                               // "reward" to the reward one.
                               shownGameScene()->showContinueOffer(kind == "egg" ? ZMContinueItemUse::egg
                                                                                 : ZMContinueItemUse::reward);
                           } else if (what == "gameover") {
                               c.expectCount(1);
                               shownGameScene()->showGameover();
                           } else if (what == "free-continue") {
                               c.expectCount(1);
                               shownGameScene()->showFreeContinue(nullptr);
                           } else if (what == "boss") {
                               c.expectCount(2);
                               const std::string& kind = c.text(1);
                               if (kind != "fight" && kind != "defeat")
                                   throw CommandError("'show-popup boss' takes fight or defeat");
                               // "fight" maps to the fight alert and "defeat" to the defeat one.
                               shownGameScene()->showBossAlert(
                                   kind == "fight" ? ZMBossElertType::fight : ZMBossElertType::defeat, nullptr);
                           } else {
                               throw CommandError("'show-popup' does not know '" + what + "'");
                           }
                           // One frame is stepped so the popup is in place before the next command
                           // looks at it.
                           host.view().step();
                       });

// Prints a "gift" event. shown is the inverse of hidden, and doubleShown is false when the popup
// has no double button.
Registration giftState("gift-state", "", [](Host&, const Command& c) {
    c.expectCount(0);
    auto popup = giftPopup();
    if (!popup) throw CommandError("the shown scene has no gift popup");
    fnd::Dictionary fields;
    fields["shown"] = !popup->hidden;
    fields["claimed"] = popup->claimed;
    fields["count"] = popup->curGiftCount;
    fields["doubleShown"] = popup->doubleBtn && !popup->doubleBtn->hidden;
    printEvent("gift", std::move(fields));
});

} // namespace
} // namespace drive
