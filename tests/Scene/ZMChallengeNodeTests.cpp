// The home scene's challenge menu: progress texts, starting a package, the page gifts, and
// reopening after the challenge-failed popup.
#include <cmath>

#include "GameItem/ZMGameNode.h"
#include "HomeFlowFixture.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMShareDefaults.h"

namespace {

// Every test starts with both pages' remote address and id set and with recorded URL opens
// cleared. The remote config is reset again on tear-down so values never carry into the next test.
class ChallengeMenuTest : public HomeFlowTest {
protected:
    void SetUp() override {
        HomeFlowTest::SetUp();
        svc::URLOpener::resetRecording();
        svc::RemoteConfig::resetShared();
        setRemote(ZMChallengeNode::goFbPathKey, "https://www.example.com/fb");
        setRemote(ZMChallengeNode::goFbIdKey, "123");
        setRemote(ZMChallengeNode::goIgPathKey, "https://www.example.com/ig");
        setRemote(ZMChallengeNode::goIgIdKey, "zm");
    }
    void TearDown() override {
        svc::RemoteConfig::resetShared();
        HomeFlowTest::TearDown();
    }
    // Stores the value as fetched and activates it at once, so the next reenterHome reads it.
    static void setRemote(const char* key, fnd::Value value) {
        svc::RemoteConfig::shared().setFetchedValueAndActivate(key, value);
    }
    // A new home scene, as at every return home: the menu reads its values again.
    std::shared_ptr<ZMChallengeNode> reenterHome() {
        // presentScene(false) builds a new home scene and one second runs for it to come in. Null
        // is returned when no home scene is shown after that.
        controller->presentScene(false);
        headless.advance(1);
        return home() ? home()->challengeNode : nullptr;
    }
    // The menu is read before the tap, so the caller holds it while it moves in.
    std::shared_ptr<ZMChallengeNode> openMenu() {
        auto menu = home()->challengeNode;
        tap("playChallengeBtn");
        return menu;
    }
    // Returns empty for any node that casts to neither label type, so a node without text simply
    // fails the comparison.
    static std::string text(const sk::NodePtr& node) {
        if (auto label = sk::nodeCast<sk::LabelNode>(node)) return label->text;
        if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(node)) return bitmap->text;
        return "";
    }
    static sk::NodePtr card(ZMChallengeNode& menu, int n) {
        // The "//" prefix searches the whole subtree, so cards nested below other nodes are found.
        // Cards are numbered from 1.
        return menu.childNodeWithName("//challengeBtn_" + std::to_string(n));
    }
    // The menu's gift badges, in the order of their buttons.
    static std::vector<sk::NodePtr> badges(ZMChallengeNode& menu) {
        std::vector<sk::NodePtr> found;
        // The stop flag is never set, so every node named gift is collected. The tests treat the
        // first as goFbBtn's badge and the second as goIgBtn's.
        menu.enumerateChildNodes("//gift", [&](const sk::NodePtr& badge, bool&) { found.push_back(badge); });
        return found;
    }
};

} // namespace

// Two packages are expected, and both show 0/50 before any progress. Progress of 3 and 50 appears
// only after reenterHome, because the cards read it when the home scene is built. Cards 3 and 4
// leave challenge mode off and keep the home scene shown.
TEST_F(ChallengeMenuTest, CardsShowTheProgressOfTheirPackageAndStartIt) {
    const auto& packages = ZMChallengeMode::packages();
    ASSERT_EQ(packages.size(), 2u);
    auto menu = home()->challengeNode;
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->hidden);
    EXPECT_EQ(text(card(*menu, 1)->childNodeWithName("progress")), "CHALLENGE 0/50");
    EXPECT_EQ(text(card(*menu, 2)->childNodeWithName("progress")), "CHALLENGE 0/50");

    ZMUserData::shared().setChallengeProgress(*packages[0], 3);
    ZMUserData::shared().setChallengeProgress(*packages[1], 50);
    menu = reenterHome();
    ASSERT_TRUE(menu);
    EXPECT_EQ(text(card(*menu, 1)->childNodeWithName("progress")), "CHALLENGE 3/50");
    EXPECT_EQ(text(card(*menu, 2)->childNodeWithName("progress")), "CHALLENGE 50/50");

    // The challenge button brings it in through the flash.
    openMenu();
    EXPECT_FALSE(menu->hidden);
    EXPECT_EQ(menu->position.x, ZMPopupNode::shownX);

    // The cards beyond the two packages do nothing.
    for (int n : {3, 4}) {
        tap(card(*menu, n));
        EXPECT_FALSE(ZMRunState::shared().isChallengeMode) << n;
        EXPECT_EQ(shown(), home().get()) << n;
    }

    // The second card plays the second package from its first challenge not yet passed.
    ZMUserData::shared().setChallengeProgress(*packages[1], 4);
    // With progress 4, the second card starts at the first stage of group 5, the first challenge
    // not yet passed.
    tap(card(*menu, 2), 1);
    EXPECT_TRUE(ZMRunState::shared().isChallengeMode);
    EXPECT_EQ(ZMChallengeMode::currentPackage(), packages[1]);
    auto game = ZMGameScene::current();
    ASSERT_TRUE(game);
    EXPECT_EQ(shown(), game.get());
    ASSERT_TRUE(game->gameNode);
    EXPECT_EQ(game->gameNode->currentLevel, packages[1]->firstStageOfGroup(5));
}

// The back button hides the menu and parks it at hiddenX. The Back command, sent to the popup
// found as topmost, closes it too once 0.7 s has run.
TEST_F(ChallengeMenuTest, BackAndEscapeCloseTheMenu) {
    auto menu = openMenu();
    tap(menu->childNodeWithName("//backBtn"));
    EXPECT_TRUE(menu->hidden);
    EXPECT_EQ(menu->position.x, ZMPopupNode::hiddenX);

    openMenu();
    ASSERT_FALSE(menu->hidden);
    auto top = ZMPopupNode::topmostShowing(*home());
    ASSERT_EQ(top, menu);
    top->handleCommand(input::Command::Back);
    headless.advance(0.7);
    EXPECT_TRUE(menu->hidden);
}

// The gift count comes from the remote goFbGiftKey. An absent, zero, negative or fractional value
// gives 50, and 120 is used as it is. Each case resets the visit flag and rebuilds the home scene
// so the badge reads the current value. The cases run in order, so a case without a remote value
// keeps the previous one.
TEST_F(ChallengeMenuTest, EachPageGivesItsGiftOnceWhenItOpens) {
    struct Case {
        std::optional<fnd::Value> remote;  // "ZM_GoFBGift"
        int gift;
    };
    const Case cases[] = {{std::nullopt, 50}, {fnd::Value(0), 50}, {fnd::Value(-20), 50}, {fnd::Value(2.5), 50},
                          {fnd::Value(120), 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gift);
        ZMUserSetting::shared().setHasGoneFb(false);
        if (c.remote) setRemote(ZMChallengeNode::goFbGiftKey, *c.remote);
        auto menu = reenterHome();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->goFbGiftVal, c.gift);
        auto fbBadge = badges(*menu).at(0);
        EXPECT_EQ(text(fbBadge->childNodeWithName("count")), "+" + std::to_string(c.gift));
        EXPECT_FALSE(fbBadge->hidden);

        openMenu();
        const int before = ZMUserData::shared().egg();
        tap(menu->childNodeWithName("//goFbBtn"));
        // The visit is stored with the gift's payment, in the same write.
        EXPECT_FALSE(store().boolForKey(ZMUserSetting::kZMUserDefaultHasGoneFb));
        // Claiming the shown gift is the step that writes the visit flag and pays the eggs; before
        // it, the stored flag is still false.
        claimShownGift();
        EXPECT_TRUE(store().boolForKey(ZMUserSetting::kZMUserDefaultHasGoneFb));
        EXPECT_EQ(ZMUserData::shared().egg(), before + c.gift);
        EXPECT_TRUE(fbBadge->hidden);
        // With the gift taken, the button's icon is expected back at y = 0.
        EXPECT_EQ(menu->childNodeWithName("//goFbBtn")->childNodeWithName("icon")->position.y, 0);
        EXPECT_TRUE(ZMUserSetting::shared().hasGoneFb());

        // A second visit opens the page again and pays nothing.
        tap(menu->childNodeWithName("//goFbBtn"));
        EXPECT_EQ(ZMUserData::shared().egg(), before + c.gift);
    }
    // Only the address of the last URL opened is checked, and it must be the fb page.
    ASSERT_FALSE(svc::URLOpener::openedURLs().empty());
    EXPECT_EQ(svc::URLOpener::openedURLs().back().url, "https://www.example.com/fb");

    // The visit is remembered across launches; the other page still offers its gift.
    restart();
    // After the restart the fb badge stays hidden, read back from storage, while the other badge
    // is still shown.
    auto menu = reenterHome();
    ASSERT_TRUE(menu);
    const auto all = badges(*menu);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->hidden);
    EXPECT_FALSE(all[1]->hidden);
}

// The Instagram page is given an ftp address. After the tap no eggs are paid, its badge stays
// shown and its visit flag stays false.
TEST_F(ChallengeMenuTest, APageThatDoesNotOpenPaysNothingAndKeepsItsBadge) {
    setRemote(ZMChallengeNode::goIgPathKey, "ftp://www.example.com/ig");
    auto menu = reenterHome();
    openMenu();
    const int before = ZMUserData::shared().egg();
    tap(menu->childNodeWithName("//goIgBtn"));
    EXPECT_EQ(ZMUserData::shared().egg(), before);
    EXPECT_FALSE(badges(*menu).at(1)->hidden);
    EXPECT_FALSE(ZMUserSetting::shared().hasGoneInstagram());
}

// An empty remote text falls back to the ZMShareDefaults value, and a non-empty one such as the fb
// id "123" is used as it is. Once the config is reset, the address stays empty instead of falling
// back.
TEST_F(ChallengeMenuTest, RemotePageTextsFallBackWhenEmptyAndStayEmptyWhenAbsent) {
    setRemote(ZMChallengeNode::goFbPathKey, "");
    setRemote(ZMChallengeNode::goIgIdKey, "");
    auto menu = reenterHome();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->goFbPath, ZMShareDefaults::facebookPage());
    EXPECT_EQ(menu->goIgId, ZMShareDefaults::instagramUser());
    EXPECT_EQ(menu->goFbId, "123");

    svc::RemoteConfig::resetShared();
    menu = reenterHome();
    EXPECT_EQ(menu->goFbPath, "");
    // Without an address nothing opens and nothing is paid.
    openMenu();
    const int before = ZMUserData::shared().egg();
    tap(menu->childNodeWithName("//goFbBtn"));
    EXPECT_EQ(ZMUserData::shared().egg(), before);
    EXPECT_TRUE(svc::URLOpener::openedURLs().empty());
}

// The loop taps back first and then home on the failed popup of a challenge game.
TEST_F(ChallengeMenuTest, BackFromTheFailedPopupReopensTheMenuAtOnceAndHomeDoesNot) {
    ZMRunState::shared().isChallengeMode = true;
    for (bool back : {true, false}) {
        SCOPED_TRACE(back);
        controller->presentScene(true);
        headless.advance(1);
        auto game = ZMGameScene::current();
        ASSERT_TRUE(game && game->failedChallengeNode);
        auto failed = game->failedChallengeNode;
        failed->show();
        headless.advance(1);
        tap(failed->childNodeWithName(back ? "//backBtn" : "//homeBtn"), 0);
        // The tap itself must set the flag, before any home scene exists. The home scene is then
        // reached one frame at a time, up to 60 frames, so the menu is checked on the first frame
        // it exists. Back shows it at shownX and clears the flag; home leaves it hidden at
        // hiddenX.
        EXPECT_EQ(ZMRunState::shared().reopenChallengeMenu, back);
        // The first frame of the new home scene already shows the menu in place, or no menu.
        for (int frame = 0; frame < 60 && !home(); ++frame) headless.step();
        ASSERT_TRUE(home());
        auto menu = home()->challengeNode;
        EXPECT_EQ(!menu->hidden, back);
        EXPECT_EQ(menu->position.x, back ? ZMPopupNode::shownX : ZMPopupNode::hiddenX);
        EXPECT_FALSE(ZMRunState::shared().reopenChallengeMenu);
        // A second of run time lets the home scene settle before the next case presents a game.
        headless.advance(1);
    }
}
