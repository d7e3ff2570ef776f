// The run on a stand-in scene: the choice after a game over goes through the scene's popups,
// and a popup the scene lacks gives way to the next rule.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameItem/GameItemTestSupport.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMRunState.h"
#include "SMSDK/QPAppClient.h"
#include "Platform/SpriteKit/Scene.h"

namespace {

// A scene with only the popups it is told to have; it records what it was asked to show.
class FakeRunScene : public sk::Scene, public ZMRunScene {
public:
    // The 768 x 1024 size goes to the sk::Scene base, which gives the fake an action tree for
    // advance() to run.
    FakeRunScene() : sk::Scene({768, 1024}) {}

    // Each flag answers one of the has… queries, so a case can take a popup away from the scene;
    // all start true, so an untouched fake offers every popup.
    bool freeContinue = true, continueOffer = true, nextChallenge = true;
    // Each show call appends one word, so a test can compare the whole sequence of popups in one
    // expectation.
    std::vector<std::string> shown;
    // A later banner overwrites an earlier completion, so a test must take and run this before the
    // next banner is shown.
    std::function<void()> pending;  // the completion of the last banner shown

    // shared_from_this needs the fake to be owned by a shared_ptr, which the fixture's make_shared
    // provides.
    sk::NodePtr sceneNode() override { return shared_from_this(); }
    void updateScoreLabel(int score) override { shown.push_back("score " + std::to_string(score)); }
    sk::NodePtr levelLabel() override { return nullptr; }
    void updateKnifeIcons(int, int) override {}
    void updateStageProgress(int, int) override {}
    void updateEggLabel(int) override {}
    void updateHeartLabel() override {}
    void layoutForHandedness() override {}
    void stickKnife(const sk::SpriteNodePtr&, const std::shared_ptr<ZMObstacle>&) override {}
    void flashTransition(std::function<void()>) override {}
    // Returning true reports that the alert was shown; the completion is kept rather than run, so
    // the run waits until the test calls pending.
    bool showBossAlert(ZMBossElertType, std::function<void()> completion) override {
        shown.push_back("boss");
        pending = std::move(completion);
        return true;
    }
    bool hasFreeContinue() const override { return freeContinue; }
    void showFreeContinue(std::function<void()> completion) override {
        shown.push_back("free");
        pending = std::move(completion);
    }
    bool hasContinueOffer() const override { return continueOffer; }
    // Records which paid route was chosen: the egg item shows as "egg", any other item as "video".
    void showContinueOffer(ZMContinueItemUse item) override {
        shown.push_back(item == ZMContinueItemUse::egg ? "egg" : "video");
    }
    void showGameover() override { shown.push_back("gameover"); }
    void showFailedChallenge() override { shown.push_back("failed"); }
    bool hasNextChallenge() const override { return nextChallenge; }
    void showNextChallenge(std::function<void()> completion) override {
        shown.push_back("next");
        pending = std::move(completion);
    }
};

class RunSceneTest : public GameItemTest {
protected:
    // The base setup runs first, then the shared app client is made, then the scene becomes
    // current; TearDown undoes these steps in reverse order.
    void SetUp() override {
        GameItemTest::SetUp();
        QPAppClient::createShared();
        ZMRunScene::setCurrent(scene);
    }
    void TearDown() override {
        ZMRunScene::setCurrent(nullptr);
        QPAppClient::destroyShared();
        GameItemTest::TearDown();
    }

    // Runs the scene's actions in 1/60 s frames.
    void advance(double seconds) {
        // The frame count is rounded to the nearest whole frame: 1.6 s gives int(96.5) = 96
        // frames, and 1/60 s gives int(1.5) = 1 frame.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) scene->updateActionsInTree(1.0 / 60);
    }

    // Made anew for each test, so every test starts with an empty record and with all popups
    // present.
    std::shared_ptr<FakeRunScene> scene = std::make_shared<FakeRunScene>();
};

} // namespace

TEST_F(RunSceneTest, TheChoiceAfterAGameOverSkipsPopupsTheSceneLacks) {
    struct Case {
        const char* what;
        int secondChance;
        bool freeBanner, offer, video, challenge;
        int chestnuts, price;
        const char* shown;
    };
    // Each case expects exactly one popup; for example, "too few chestnuts" has no second chance
    // and 99 < 100 chestnuts with the video ready, so "video" is shown, and "the raised price" has
    // 150 < 200 with no video, so only "gameover".
    const Case cases[] = {
        {"second chance first", 1, true, true, true, false, 500, 100, "free"},
        {"no banner: chestnuts", 1, false, true, true, false, 100, 100, "egg"},
        {"too few chestnuts: video", 0, true, true, true, false, 99, 100, "video"},
        {"the raised price", 0, true, true, false, false, 150, 200, "gameover"},
        {"a free price is no chestnut offer", 0, true, true, false, false, 500, 0, "gameover"},
        {"no offer popup", 0, true, false, true, false, 500, 100, "gameover"},
        {"a challenge ends failed", 0, true, false, true, true, 500, 100, "failed"},
    };
    // The shared singletons are set again for every case, because all cases run in one test and
    // would otherwise carry values into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene->shown.clear();
        scene->freeContinue = c.freeBanner;
        scene->continueOffer = c.offer;
        svc::RewardedVideo::shared().setReadyForTesting(c.video);
        ZMRunState::shared().isChallengeMode = c.challenge;
        ZMRunState::shared().continueEggCost = c.price;
        ZMUserData::shared().setEgg(c.chestnuts);
        auto node = std::make_shared<ZMGameNode>();
        node->secondChance = c.secondChance;

        // The single popup must already be recorded when this call returns.
        ZMGameNode::offerContinue(scene, node);
        EXPECT_EQ(scene->shown, std::vector<std::string>{c.shown});
        // Only the free banner uses up the second chance; every other route leaves the node's
        // count as it was.
        const bool usedSecondChance = std::string(c.shown) == "free";
        EXPECT_EQ(node->secondChance, usedSecondChance ? 0 : c.secondChance);
    }
}

TEST_F(RunSceneTest, NothingIsOfferedOnceTheSceneOrTheNodeIsGone) {
    auto node = std::make_shared<ZMGameNode>();
    // An empty weak_ptr stands for a scene that is gone, and in the next call for a node that is
    // gone; neither call may show anything.
    ZMGameNode::offerContinue(std::weak_ptr<ZMRunScene>(), node);
    ZMGameNode::offerContinue(scene, std::weak_ptr<ZMGameNode>());
    EXPECT_TRUE(scene->shown.empty());
}

TEST_F(RunSceneTest, TheScoreGoesToTheShownScenesLabelOnly) {
    auto node = std::make_shared<ZMGameNode>();
    // While the fake is current, 7 reaches its label; after it is cleared, 8 is still stored on
    // the node, but no label hears of it.
    node->setCurrentScore(7);
    ZMRunScene::setCurrent(nullptr);
    node->setCurrentScore(8);
    EXPECT_EQ(node->currentScore(), 8);
    EXPECT_EQ(scene->shown, std::vector<std::string>{"score 7"});
}

TEST_F(RunSceneTest, ABeatenChallengeBossShowsTheCompletedPopupOnlyWhenTheSceneHasIt) {
    ZMRunState::shared().isChallengeMode = true;
    auto package = ZMChallengeMode::currentPackage();
    for (bool popup : {true, false}) {
        SCOPED_TRACE(popup ? "with the popup" : "without it");
        scene->shown.clear();
        scene->nextChallenge = popup;
        auto node = std::make_shared<ZMGameNode>();
        node->currentLevel = 3;  // the boss stage of challenge 1
        // The challenge progress is recorded at once, before any frame runs, while the popups
        // appear only after 1.6 s of actions.
        node->checkLevelCompleted();
        EXPECT_EQ(ZMUserData::shared().challengeProgress(*package).first, 1);
        advance(1.6);
        if (popup) {
            EXPECT_EQ(scene->shown, std::vector<std::string>{"boss"});
            EXPECT_EQ(node->currentLevel, 3);
            // std::exchange empties pending before the completion runs, so a completion that shows
            // the next banner can store its own completion without that being lost.
            std::exchange(scene->pending, nullptr)();
            EXPECT_EQ(scene->shown, (std::vector<std::string>{"boss", "next"}));
            std::exchange(scene->pending, nullptr)();
            advance(1.0 / 60);
        } else {
            // Without the next-challenge popup, not even the boss alert is shown, yet the level
            // still moves on to 4.
            EXPECT_TRUE(scene->shown.empty());
        }
        EXPECT_EQ(node->currentLevel, 4);
    }
}
