// The home menu: the play flow with the resume prompt and the rating gate, the settings popup's
// switches and share gifts, Escape, the menu worked by keys.
#include <gtest/gtest.h>

#include "GameItem/ZMGameNode.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "SMSDK/SMToggle.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMInputRouter.h"
#include "Scene/HomeFlowFixture.h"
#include "Scene/ZMSceneKeys.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMYesNoTable.h"

namespace {

// Text of a plain or bitmap label, or "" for any other node.
std::string textOf(const sk::NodePtr& node) {
    if (auto label = sk::nodeCast<sk::LabelNode>(node)) return label->text;
    if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(node)) return bitmap->text;
    return "";
}

class HomeSceneTest : public HomeFlowTest {
protected:
    // After 0.4 s the switch has finished: the game scene is current and is the one the view
    // shows.
    std::shared_ptr<ZMGameScene> gameAfterSwitch() {
        headless.advance(0.4);
        auto game = ZMGameScene::current();
        EXPECT_TRUE(game);
        EXPECT_EQ(shown(), game.get());
        return game;
    }
};

} // namespace

TEST_F(HomeSceneTest, FirstStartPlaysLevelOneAtOnceAndASecondTapSwitchesNothing) {
    ASSERT_TRUE(home());
    // With no saved game, Play switches straight away: curScene becomes a game scene at once while
    // the home scene still shows, and a second tap during the flash leaves that choice alone.
    tap("playBtn", 0.1);
    EXPECT_FALSE(home()->yesNoPopup->isShowing());
    ASSERT_TRUE(controller->curScene);
    auto chosen = controller->curScene;
    EXPECT_EQ(chosen->asScene().className(), "ZMGameScene");
    tap("playBtn", 0);  // still on the home scene while it flashes
    EXPECT_EQ(controller->curScene, chosen);
    auto game = gameAfterSwitch();
    ASSERT_TRUE(game && game->gameNode);
    EXPECT_EQ(game->gameNode->currentLevel, 1);
}

TEST_F(HomeSceneTest, ASavedGameIsOfferedAndYesResumesItsLevelAndScore) {
    auto& data = ZMUserData::shared();
    data.setCurLevel(7);
    data.setCurScore(40);
    tap("playBtn");
    auto prompt = home()->yesNoPopup;
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isShowing());
    // The prompt is centred and names the saved level; ZMYesNoTable::question formats any level
    // the same way.
    EXPECT_EQ(prompt->position.x, 0);
    EXPECT_EQ(textOf(prompt->levelLb), "the level 7 ?");
    EXPECT_EQ(ZMYesNoTable::question(23), "the level 23 ?");
    // The menu under the prompt takes no taps.
    tap("settingBtn");
    EXPECT_FALSE(home()->settingNode->isShowing());

    tap(prompt->yesBtn, 0);
    auto game = gameAfterSwitch();
    ASSERT_TRUE(game && game->gameNode);
    EXPECT_EQ(game->gameNode->currentLevel, 7);
    EXPECT_EQ(game->gameNode->currentScore(), 40);
}

TEST_F(HomeSceneTest, NoClearsTheSavedGameKeepingAHigherScoreAsBest) {
    auto& data = ZMUserData::shared();
    data.setBestScore(10);
    data.setCurLevel(7);
    data.setCurScore(40);
    tap("playBtn");
    // No drops the saved run after raising the best score from 10 to the saved 40, and play starts
    // at level 1 with a score of 0.
    tap(home()->yesNoPopup->noBtn, 0);
    EXPECT_EQ(data.bestScore(), 40);
    auto game = gameAfterSwitch();
    ASSERT_TRUE(game && game->gameNode);
    EXPECT_EQ(game->gameNode->currentLevel, 1);
    EXPECT_EQ(game->gameNode->currentScore(), 0);
}

TEST_F(HomeSceneTest, SavedGameAtLevelOneOrWithoutScoreStartsAtOnce) {
    // Neither a saved run at level 1 nor one with a score of -1 brings up the prompt;
    // presentScene(false) presents a fresh home scene before each case.
    for (auto [level, score] : {std::pair{1, 30}, std::pair{9, -1}}) {
        SCOPED_TRACE(level);
        ZMUserData::shared().setCurLevel(level);
        ZMUserData::shared().setCurScore(score);
        controller->presentScene(false);
        headless.advance(1);
        tap("playBtn", 0);
        EXPECT_FALSE(home()->yesNoPopup->isShowing());
        EXPECT_EQ(controller->curScene->asScene().className(), "ZMGameScene");
        headless.advance(0.4);
    }
}

TEST_F(HomeSceneTest, TheRatingGateGuardsTheStartFromTheFifthPlayedGame) {
    // QPAppClient's play count rises by one per Play tap only from a played count of 5: 4 leaves
    // it unchanged, while 5 and 12 raise it.
    for (auto [played, gated] : {std::pair{4, false}, std::pair{5, true}, std::pair{12, true}}) {
        SCOPED_TRACE(played);
        controller->presentScene(false);
        headless.advance(1);
        ZMUserSetting::shared().setPlayedCount(played);
        const int before = QPAppClient::playCount();
        tap("playBtn", 0);
        EXPECT_EQ(QPAppClient::playCount(), before + (gated ? 1 : 0));
        headless.advance(0.4);
    }
}

TEST_F(HomeSceneTest, SwitchesAreSavedAndAppliedToTheSoundPlayerAtOnce) {
    tap("settingBtn");
    auto settings = home()->settingNode;
    ASSERT_TRUE(settings && settings->isShowing());
    ASSERT_TRUE(settings->soundToggle && settings->musicToggle && settings->leftHandToggle);
    EXPECT_TRUE(settings->soundToggle->isOn);

    // Turning sound and music off is stored under their keys at once and mutes the shared player's
    // effects and music.
    tap(settings->soundToggle);
    tap(settings->musicToggle);
    EXPECT_FALSE(ZMUserSetting::shared().soundOn());
    EXPECT_FALSE(ZMUserSetting::shared().musicOn());
    EXPECT_FALSE(store().boolForKey("kZMUserDefaultSoundOn"));
    EXPECT_FALSE(store().boolForKey("kZMUserDefaultMusicOn"));
    auto* player = audio::SoundPlayer::shared();
    EXPECT_TRUE(player->effectsMuted());
    EXPECT_TRUE(player->backgroundMusicMuted());
    // An effect played now is silent.
    tap(settings->leftHandToggle);
    EXPECT_TRUE(ZMUserSetting::shared().leftHandOn());
    // The last recorded play of the slide sound carries muted = true, and the left-hand icon
    // switches to the ZM_Setting_LeftHand texture.
    EXPECT_EQ(mutedFlags(ZMSettingSwitchesNode::slideSound).back(), true);
    auto icon = sk::nodeCast<sk::SpriteNode>(named("leftHandIcon"));
    ASSERT_TRUE(icon && icon->texture);
    EXPECT_EQ(icon->texture->name(), "ZM_Setting_LeftHand");

    // Without haptics the vibration switch is off and takes no taps.
    ASSERT_TRUE(settings->vibrateToggle);
    EXPECT_FALSE(settings->vibrateToggle->isOn);
    EXPECT_FALSE(settings->vibrateToggle->userInteractionEnabled);
    EXPECT_FALSE(ZMUserSetting::shared().vibrateOn());

    // Back, and Escape, close it; reopened it shows the stored values.
    tap(settings->baseNode->childNodeWithName("//backBtn"));
    EXPECT_FALSE(settings->isShowing());
    tap("soundToggle");  // hidden: nothing changes
    EXPECT_FALSE(ZMUserSetting::shared().soundOn());
    // Reopened, the toggles read back the stored values; handleBack returns true when it closes
    // the popup and false when nothing is open.
    settings->show();
    headless.advance(0.7);
    EXPECT_FALSE(settings->soundToggle->isOn);
    EXPECT_TRUE(settings->leftHandToggle->isOn);
    EXPECT_TRUE(ZMSceneKeys::handleBack());
    headless.advance(0.7);
    EXPECT_FALSE(settings->isShowing());
    EXPECT_FALSE(ZMSceneKeys::handleBack());
}

TEST_F(HomeSceneTest, TheFirstPostToEachServicePaysItsGiftOnce) {
    svc::RemoteConfig::resetShared();
    // TT gets a whole number, 120; FB gets text, and its gift shows as 50; presenting home again
    // makes a new settings popup read both.
    svc::RemoteConfig::shared().setFetchedValueAndActivate("ZM_ShareTTGift", fnd::Value(int64_t(120)));
    svc::RemoteConfig::shared().setFetchedValueAndActivate("ZM_ShareFBGift", fnd::Value(std::string("lots")));
    controller->presentScene(false);  // a fresh settings popup reads the values
    headless.advance(1);
    tap("settingBtn");
    auto settings = home()->settingNode;
    EXPECT_EQ(settings->shareFbGiftVal, 50);
    EXPECT_EQ(settings->shareTtGiftVal, 120);

    // post taps a share button, sends or cancels the compose sheet and, when a gift popup holds an
    // unclaimed gift, checks that the service's shared flag is written only by the claim.
    auto post = [&](const char* button, bool send) {
        tap(button);
        auto sheet = std::dynamic_pointer_cast<ui::ComposeViewController>(controller->presentedViewController());
        ASSERT_TRUE(sheet);
        send ? sheet->confirm() : sheet->cancel();
        headless.advance(1);
        // A gift is paid when the player claims it; the post is stored with the payment.
        if (auto gift = home()->giftReceiveNode; gift && gift->hasUnclaimedGift()) {
            const char* key = std::string(button) == "shareTtBtn" ? ZMUserSetting::kZMUserDefaultHasSharedTwitter
                                                                   : ZMUserSetting::kZMUserDefaultHasSharedFb;
            EXPECT_FALSE(store().boolForKey(key)) << button;
            tap(gift->claimBtn, 2.5);
            EXPECT_TRUE(store().boolForKey(key)) << button;
        }
    };
    const int start = ZMUserData::shared().egg();
    // Cancelling pays nothing; the first sent TT post pays 120, a second pays nothing, and the
    // first FB post adds 50, for 170 in all.
    post("shareTtBtn", false);
    EXPECT_EQ(ZMUserData::shared().egg(), start);
    EXPECT_FALSE(ZMUserSetting::shared().hasSharedTwitter());
    post("shareTtBtn", true);
    EXPECT_EQ(ZMUserData::shared().egg(), start + 120);
    EXPECT_TRUE(store().boolForKey("kZMUserDefaultHasSharedTwitter"));
    post("shareTtBtn", true);
    EXPECT_EQ(ZMUserData::shared().egg(), start + 120);
    post("shareFbBtn", true);
    EXPECT_EQ(ZMUserData::shared().egg(), start + 170);
    // Reset so that the fetched values do not reach later tests.
    svc::RemoteConfig::resetShared();

    // The next visit shows both badges gone and the icons centred.
    controller->presentScene(false);
    headless.advance(1);
    // With both services shared, each button's icon sits at y 0 and the gift badge is hidden.
    for (const char* name : {"shareFbBtn", "shareTtBtn"}) {
        auto icon = named(name)->childNodeWithName("icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->position.y, 0);
    }
    EXPECT_EQ(named("gift")->hidden, true);
}

TEST_F(HomeSceneTest, EscapeClosesTheResumePromptKeepingTheSavedGame) {
    ZMUserData::shared().setCurLevel(5);
    ZMUserData::shared().setCurScore(10);
    tap("playBtn");
    ASSERT_TRUE(home() && home()->yesNoPopup->isShowing());
    // Escape closes the prompt without answering it, so the saved level 5 stays and Play asks
    // again.
    EXPECT_TRUE(ZMSceneKeys::handleBack());
    headless.advance(0.7);
    EXPECT_FALSE(home()->yesNoPopup->isShowing());
    EXPECT_EQ(ZMUserData::shared().curLevel(), 5);
    tap("playBtn");
    EXPECT_TRUE(home()->yesNoPopup->isShowing());
}

TEST_F(HomeSceneTest, KeysMoveOverTheMenuInReadingOrderAndPressTheFocusedButton) {
    using input::Command;
    ASSERT_TRUE(home());
    // From Play: Challenge, then the row of rate, leaderboard, knife shop, settings.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ZMInputRouter::handle(Command::Next));
    EXPECT_TRUE(ZMInputRouter::handle(Command::Press));
    headless.advance(0.7);
    ASSERT_TRUE(home()->settingNode->isShowing());
    // The popup takes the keys while it shows; Back closes it and the menu keeps its focus.
    EXPECT_TRUE(ZMInputRouter::handle(Command::Back));
    headless.advance(0.7);
    ASSERT_FALSE(home()->settingNode->isShowing());
    // Five Previous steps walk back from settings to Play; Back with no popup returns false, and
    // Press on Play starts the game scene.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ZMInputRouter::handle(Command::Previous));
    EXPECT_FALSE(ZMInputRouter::handle(Command::Back));  // nothing to close on the menu
    EXPECT_TRUE(ZMInputRouter::handle(Command::Press));
    ASSERT_TRUE(controller->curScene);
    EXPECT_EQ(controller->curScene->asScene().className(), "ZMGameScene");
}
