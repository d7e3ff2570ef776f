// The run state: one reset puts every process-wide value of play back as at start.
#include "GameItem/GameItemTestSupport.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMRunState.h"
#include "Scene/GameViewController.h"

TEST_F(GameItemTest, ResetPutsEveryRunValueBackAsAtStart) {
    auto& run = ZMRunState::shared();
    auto controller = std::make_shared<GameViewController>();
    // Every value set here is moved away from its start so that reset has something to undo; the
    // editor flag is set through a controller but checked through run.playAsEditor, so the two
    // must agree.
    run.isChallengeMode = true;
    controller->playAsEditor = true;
    run.raiseContinueEggCost();
    run.currentBackgroundName = "ZM_Challenge_Background_Ancient";
    run.currentMusic = {"Jungle.mp3", 1.0f};
    run.isGameMusicPlaying = true;
    ZMGameConstant::resetLevelOrder();
    // Choosing package 1 and staging a level fills the level plan, and the ASSERT below confirms
    // this before reset must empty it again.
    ZMChallengeMode::setCurrentPackage(ZMChallengeMode::packages()[1]);
    ZMChallengeMode::stageLevel(1);
    ASSERT_TRUE(run.playAsEditor);
    ASSERT_FALSE(ZMChallengeMode::levelPlan().empty());

    run.reset();
    EXPECT_FALSE(run.isChallengeMode);
    EXPECT_FALSE(controller->playAsEditor);
    EXPECT_EQ(run.continueEggCost, 100);
    EXPECT_EQ(run.currentBackgroundName, std::nullopt);
    EXPECT_EQ(run.currentMusic, ZMGameSound::musicList().front());
    EXPECT_FALSE(run.isGameMusicPlaying);
    EXPECT_TRUE(ZMGameConstant::levelOrder().empty());
    EXPECT_EQ(ZMChallengeMode::currentPackage(), ZMChallengeMode::packages()[0]);
    EXPECT_TRUE(ZMChallengeMode::levelPlan().empty());
}

// The price starts at 100, and two raises of 50 give 200; resetContinueEggCost alone brings it
// back to 100.
TEST_F(GameItemTest, TheContinuePriceStartsAt100AndRisesBy50) {
    auto& run = ZMRunState::shared();
    EXPECT_EQ(run.continueEggCost, 100);
    run.raiseContinueEggCost();
    run.raiseContinueEggCost();
    EXPECT_EQ(run.continueEggCost, 200);
    run.resetContinueEggCost();
    EXPECT_EQ(run.continueEggCost, 100);
}
