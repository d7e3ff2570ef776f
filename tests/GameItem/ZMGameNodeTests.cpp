/*
 * Drives ZMGameNode through whole runs on the GameRunTest harness. startWithLevels takes a
 * function that builds a ZMLevel for each level number, or nullptr for the bundled files. advance
 * and step move the view frame by frame, and tap throws from the queues. The tests then read the
 * node's state, the shared user data and run state, the recorded events (popups, sounds,
 * analytics, leaderboards, console) and the node's record of level reads. The tests follow a run's
 * life: start and restart, game over and the continue offers, the order of levels and challenge
 * stages, how the target and its rim items are built, and the hit and explosion effects.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Extension/ZMMainCircleShadow.h"
#include "GameItem/Obstacle/ZMEggObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Services/Haptics.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/SMVibrateSystem.h"
#include "Scene/GameRunFixture.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMNextChallengeNode.h"

namespace {

// The ratio defaults to 100, at which ObstaclesAreBuiltByTheirChance expects a spike to be built
// every time.
ZMLevelObstacle obstacle(int type, double angle, double ratio = 100) {
    ZMLevelObstacle o;
    o.type = type;
    o.angle = angle;
    o.ratio = ratio;
    return o;
}

// Looks only at direct children, so items nested deeper under the node are not found.
template <class T>
std::vector<std::shared_ptr<T>> childrenOfType(const sk::Node& node) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& child : node.children())
        if (auto t = sk::nodeCast<T>(child)) found.push_back(t);
    return found;
}

} // namespace

class GameNodeTest : public GameRunTest {
protected:
    // Each popup event becomes its name, with ":kind" appended when the event carries a string
    // kind, for example "ZMContinueNode:egg" or "ZMBossElertNode:fight".
    std::vector<std::string> popups() const {
        std::vector<std::string> names;
        for (const auto& e : events.events())
            if (e.kind == "popup") {
                fnd::Value f(e.fields);
                names.push_back(f["name"].stringOr("") + (f["kind"].isString() ? std::string(":") + f["kind"].stringOr("") : ""));
            }
        return names;
    }
    size_t count(const std::vector<std::string>& list, const std::string& name) const {
        return size_t(std::count(list.begin(), list.end(), name));
    }
    // A game over by a spike right below the target, on the level being played; returns at the
    // frame of the hit.
    void dieOnSpike(ZMGameNode& n) {
        // 0.3 s lets the target grow in and the run start before the throw. The spike at 270° sits
        // on the side facing the queue, so the first knife meets it.
        advance(0.3);
        tap();
        // At most 12 frames (0.2 s at 60 frames a second) for the knife to reach the spike; the
        // assert stops the test if no game over comes.
        for (int i = 0; i < 12 && !n.isGameOver; ++i) view->step();
        ASSERT_TRUE(n.isGameOver);
    }
    // Frames until the level is found complete (at most a second).
    void untilComplete(ZMGameNode& n) {
        // At most 60 frames; the node sets isPause when it finds the level complete.
        for (int i = 0; i < 60 && !n.isPause; ++i) view->step();
        ASSERT_TRUE(n.isPause);
    }
    static ZMLevel spikeLevel() {
        // Three knives, with a spike at 270° to end the run on the first throw.
        ZMLevel level = CodeLevelNode::simpleLevel(3);
        level.obstacles.push_back(obstacle(ZMLevelObstacle::spike, 270));
        return level;
    }
};

// ---------------------------------------------------------------------------------------------
// Start of a run and restart.

TEST_F(GameNodeTest, ARunStartsFreshOrResumesTheSavedClassicGame) {
    struct Case {
        int savedScore, savedLevel, savedChance;
        int level, score, chance;
    };
    // Each row is (saved score, level, second chance, then the expected level, score, chance). A
    // saved score of -1 or a saved level of -1 means a fresh start at level 1 with one second
    // chance. A saved level of 1 is not worth resuming. Only the row at level 7 resumes, with its
    // 40 points and no second chance left.
    const Case cases[] = {
        {-1, 9, 0, 1, 0, 1},  // first launch
        {0, 1, 0, 1, 0, 1},   // a saved game at level 1 is not resumed
        {40, 7, 0, 7, 40, 0}, // resumed with its saved second chance
        {40, -1, 0, 1, 0, 1}, // ended by a game over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedLevel);
        auto& data = ZMUserData::shared();
        data.setCurScore(c.savedScore);
        data.setCurLevel(c.savedLevel);
        data.setSecondChance(c.savedChance);
        startWithLevels(nullptr);
        EXPECT_EQ(node().currentLevel, c.level);
        EXPECT_EQ(node().currentScore(), c.score);
        EXPECT_EQ(scene->scoreLabel->text, std::to_string(c.score));
        EXPECT_EQ(node().secondChance, c.chance);
        EXPECT_EQ(ZMUserData::shared().secondChance(), c.chance);
        // Starting a level saves it as the resumable game.
        EXPECT_EQ(ZMUserData::shared().curLevel(), c.level);
    }
}

TEST_F(GameNodeTest, AFirstRunShowsNoNewBestEffectsAndCountsThePlay) {
    startWithLevels(nullptr);
    EXPECT_TRUE(node().isNewBestLevel);
    EXPECT_TRUE(node().isNewBestScore);
    EXPECT_EQ(ZMUserSetting::shared().playedCount(), 1);
    EXPECT_EQ(ZMUserSetting::shared().playedClassicCount(), 1);
    // The target's holder sits at (0, 150) above the queues. The middle layer shares that position
    // so the layers line up.
    EXPECT_EQ(node().mainNode->position, sk::Point(0, 150));
    EXPECT_EQ(node().mainNode->zPosition, 50);
    EXPECT_EQ(node().midNode->position, node().mainNode->position);
}

TEST_F(GameNodeTest, AChallengeRunStartsAfterThePassedChallenges) {
    ZMRunState::shared().isChallengeMode = true;
    auto jungle = ZMChallengeMode::packages()[0];
    // Four challenges passed in the first package, so the run starts at stage 13, the first stage
    // of challenge 5 (5 groups of 3 before stage 16).
    ZMUserData::shared().setChallengeProgress(*jungle, 4);
    auto n = startWithLevels(nullptr);
    EXPECT_EQ(n->currentLevel, 13);
    EXPECT_EQ(ZMUserSetting::shared().playedJungleCount(), 1);
    EXPECT_EQ(ZMUserSetting::shared().playedClassicCount(), 0);
    ASSERT_TRUE(sk::nodeCast<sk::LabelNode>(scene->lbLevel) || sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel));
    // Stage 13 is the first of challenge 5's three stages.
    ASSERT_EQ(scene->stageProgress->children().size(), 3u);
    EXPECT_FALSE(scene->stageProgress->hidden);
}

TEST_F(GameNodeTest, RestartStartsANewRunInTheSameNode) {
    auto n = startWithLevels([](int) { return spikeLevel(); });
    // Level 3 is set before the death. After the 3 s wait, level 1 is set again so the restart's
    // level read can be told apart.
    n->currentLevel = 3;
    ZMRunState::shared().continueEggCost = 250;
    dieOnSpike(*n);
    advance(3);
    n->currentLevel = 1;
    n->updateLevelLabel();
    n->restartGame();
    EXPECT_FALSE(n->isGameOver);
    EXPECT_EQ(n->currentScore(), 0);
    EXPECT_EQ(n->secondChance, 1);
    // The restart resets the continue price from 250 back to 100, gives back the second chance and
    // refills the queue with the level's three knives.
    EXPECT_EQ(ZMRunState::shared().continueEggCost, 100);
    ASSERT_EQ(queues().size(), 1u);
    EXPECT_EQ(queues()[0]->knifeCount(), 3);
    EXPECT_FALSE(queues()[0]->hidden);
    EXPECT_EQ(n->reads.back().level, 1);
    EXPECT_EQ(ZMUserSetting::shared().playedCount(), 2);
    advance(0.3);
    EXPECT_TRUE(n->gameStarted);
}

TEST_F(GameNodeTest, ARestartDropsTheWaitsOfTheRunBeforeIt) {
    // The wait for the next level: the restarted run stays on its level.
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    advance(0.3);
    tap();
    advance(0.3);
    ASSERT_TRUE(n->isPause);
    n->restartGame();
    advance(2);
    EXPECT_EQ(n->currentLevel, 1);
    EXPECT_EQ(n->reads.size(), 2u);

    // The wait after a game over: no continue is offered to the new run.
    n = startWithLevels([](int) { return spikeLevel(); });
    // The restart comes before the 1.5 s wait after the death ends, so the continue popup of the
    // old run must never show.
    dieOnSpike(*n);
    events.clear();
    n->restartGame();
    advance(2);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(n->secondChance, 1);

    // The fight banner of a boss level: the old level's file is not read into the new run.
    n->currentLevel = 5;
    n->restartGame();
    n->currentLevel = 1;
    n->restartGame();
    advance(2.5);
    EXPECT_EQ(n->reads.back().level, 1);
    EXPECT_EQ(queues().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Game over and the choice after it.

TEST_F(GameNodeTest, GameOverSavesTheBestScoreReportsAndEndsTheSavedGame) {
    ZMUserData::shared().setBestScore(0);
    auto n = startWithLevels([](int) { return spikeLevel(); });
    // From a best score of 0, any points make a new best.
    n->addScore(12);
    EXPECT_TRUE(n->isNewBestScore);
    events.clear();
    dieOnSpike(*n);
    auto& data = ZMUserData::shared();
    EXPECT_EQ(data.bestScore(), 12);
    // A curLevel of -1 marks the saved game as ended, so the next launch starts fresh, as in the
    // first start test.
    EXPECT_EQ(data.curLevel(), -1);
    EXPECT_EQ(analytics(), std::vector<std::string>{"Dead_level_1"});
    std::vector<std::string> boards;
    for (const auto& e : events.events())
        if (e.kind == "leaderboard") boards.push_back(fnd::Value(e.fields)["identifier"].stringOr(""));
    // Two reports in a fixed order: best score first, then best level.
    EXPECT_EQ(boards, (std::vector<std::string>{ZMGameNode::bestScoreLeaderboard(), ZMGameNode::bestLevelLeaderboard()}));
    EXPECT_EQ(ZMGameNode::bestScoreLeaderboard(), "com.zealmark.zmknife.BestScore");
    // At game over the target's turning action is either paused or gone.
    EXPECT_TRUE(n->mainCircle->isPaused || !n->mainCircle->actionForKey(n->mainCircleActionKey));
    int haptics = 0;
    for (const auto& e : events.events()) haptics += e.kind == "haptic";
    EXPECT_EQ(haptics, 0);  // a desktop without a rumbling controller

    // With haptics at hand and vibration on, one heavy impact.
    svc::Haptics::setSupportedOverride(true);
    SMVibrateSystem::resetCache();
    ZMUserSetting::shared().setVibrateOn(true);
    n->continueGame();
    events.clear();
    n->gameOver();
    for (const auto& e : events.events()) haptics += e.kind == "haptic";
    EXPECT_EQ(haptics, 1);
    svc::Haptics::setSupportedOverride(std::nullopt);
    SMVibrateSystem::resetCache();
}

TEST_F(GameNodeTest, GameOverPastTheLastLevelFileSendsNoDeadEventButReports) {
    auto n = startWithLevels([](int) { return spikeLevel(); });
    // Level 103 is past the last level file (102, as the level-sequence test shows), so there is
    // no per-level dead event, but both leaderboard reports are still sent.
    n->currentLevel = 103;
    events.clear();
    dieOnSpike(*n);
    EXPECT_TRUE(analytics().empty());
    int reports = 0;
    for (const auto& e : events.events()) reports += e.kind == "leaderboard";
    EXPECT_EQ(reports, 2);
}

TEST_F(GameNodeTest, GameOversOfferTheSecondChanceThenChestnutsThenAVideoThenTheEnd) {
    // 260 chestnuts: enough for the continues at 100 and at 150 (260 − 100 − 150 = 10), but not
    // for the next one, so the offers step through free, paid, paid and video.
    ZMUserData::shared().setEgg(260);
    auto n = startWithLevels([](int) { return spikeLevel(); });
    auto client = QPAppClient::shared();

    // 1: the free second chance, whatever the chestnuts; its banner continues the run.
    dieOnSpike(*n);
    // The offer appears 1.5 s after the hit: none at 1.49 s, one by 1.51 s.
    advance(1.49);
    EXPECT_TRUE(popups().empty());
    advance(0.02);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMFreeContinueNode"});
    EXPECT_EQ(ZMUserData::shared().secondChance(), 0);
    advance(2);
    EXPECT_FALSE(n->isGameOver);
    EXPECT_EQ(queues()[0]->children().size(), 3u);  // the knocked-off knife is back

    // 2: chestnuts at 100; the price rises to 150.
    events.clear();
    // Clearing the target's children also removes the spike, so a new spike at 270° is placed for
    // the next death.
    n->mainCircle->removeAllChildren();  // the spike's knife is knocked off again below
    n->createObstacles({obstacle(ZMLevelObstacle::spike, 270)});
    dieOnSpike(*n);
    advance(1.6);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMContinueNode:egg"});
    scene->continueNode->accept();
    // Payment happens during the 0.3 s flash as the popup leaves: 260 − 100 = 160, and the price
    // rises by 50.
    advance(0.31);  // paid in the flash
    EXPECT_EQ(ZMUserData::shared().egg(), 160);
    EXPECT_EQ(ZMRunState::shared().continueEggCost, 150);
    EXPECT_FALSE(n->isGameOver);

    // 3: 160 chestnuts buy the next continue at 150.
    events.clear();
    dieOnSpike(*n);
    advance(1.6);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMContinueNode:egg"});
    scene->continueNode->accept();
    advance(0.31);
    EXPECT_EQ(ZMUserData::shared().egg(), 10);

    // 4: too few chestnuts: a video, counted when shown; the continue follows the reward.
    events.clear();
    dieOnSpike(*n);
    advance(1.6);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMContinueNode:reward"});
    scene->continueNode->accept();
    EXPECT_EQ(client->rewardVideoCount(), 1);
    // The next video is set to fail to load, so that after this rewarded continue the fifth death
    // has nothing left to offer.
    svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::LoadFails);  // for the next video
    advance(svc::RewardedVideo::kVideoSeconds + 1);
    EXPECT_FALSE(n->isGameOver);

    // 5: no video either: the game-over popup.
    events.clear();
    dieOnSpike(*n);
    advance(1.6);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMGameoverNode"});
    EXPECT_TRUE(scene->gameoverNode->isShowing());
}

TEST_F(GameNodeTest, AVideoIsOfferedUnderTheDailyLimitOrWithoutOne) {
    struct Case {
        int limit, watched;
        bool offered;
    };
    // Each case is (daily limit, videos watched, offered). A limit of 0 means no limit, so 50
    // watched is still offered. With a limit of 3, 2 watched is under it and 3 is not. The trace
    // value is limit·100 + watched, for example 302.
    const Case cases[] = {{0, 50, true}, {3, 2, true}, {3, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit * 100 + c.watched);
        auto client = QPAppClient::shared();
        client->rewardVideoLimit = c.limit;
        fnd::UserDefaults::standard().setInteger(c.watched, QPAppClient::userKeyRewardVideoCount);
        ZMUserData::shared().setEgg(0);
        auto n = startWithLevels([](int) { return spikeLevel(); });
        // No chestnuts and no second chance leave the video as the only possible offer.
        n->secondChance = 0;
        events.clear();
        dieOnSpike(*n);
        advance(1.6);
        EXPECT_EQ(popups(), std::vector<std::string>{c.offered ? "ZMContinueNode:reward" : "ZMGameoverNode"});
    }
}

TEST_F(GameNodeTest, DecliningTheOfferShowsTheEndPopupOfTheMode) {
    for (bool challenge : {false, true}) {
        SCOPED_TRACE(challenge);
        ZMRunState::shared().isChallengeMode = challenge;
        // 500 chestnuts and no second chance make the paid continue the offer that gets declined.
        ZMUserData::shared().setEgg(500);
        auto n = startWithLevels([](int) { return spikeLevel(); });
        n->secondChance = 0;
        dieOnSpike(*n);
        advance(1.6);
        events.clear();
        scene->continueNode->decline();
        EXPECT_EQ(popups(), std::vector<std::string>{challenge ? "ZMFailedChallengeNode" : "ZMGameoverNode"});
        // Its restart begins the mode's first level again.
        if (challenge) scene->failedChallengeNode->performRestart();
        else scene->gameoverNode->performRestart();
        EXPECT_FALSE(n->isGameOver);
        EXPECT_EQ(n->currentLevel, 1);
    }
}

TEST_F(GameNodeTest, AContinuePutsBackTheKnockedOffKnifeAndStartsTheLevelAgain) {
    auto n = startWithLevels([](int) { return spikeLevel(); });
    dieOnSpike(*n);
    // The thrown knife was knocked off. The queue still expects three, but only two are left in
    // it.
    EXPECT_EQ(queues()[0]->knifeCount(), 3);
    EXPECT_EQ(queues()[0]->children().size(), 2u);
    events.clear();
    // The continue puts the third knife back, logs the level as played again, saves it as the
    // resumable game and plays the update sound.
    n->continueGame();
    EXPECT_EQ(queues()[0]->children().size(), 3u);
    EXPECT_FALSE(queues()[0]->hidden);
    EXPECT_EQ(analytics(), std::vector<std::string>{"Play_level_1"});
    EXPECT_EQ(ZMUserData::shared().curLevel(), 1);
    EXPECT_TRUE(played("Update.mp3"));
}

// A knife pinned by the touch of its blade on the target still flies the last points to its rim
// point; a blade that meets a spike until then is knocked off, however far out the rim lies.
TEST_F(GameNodeTest, AKnifeCanBeKnockedOffUntilItsFlightEnds) {
    struct Case {
        double spikeAngle, plusOrbit;
        bool over;
    };
    // Each case is (spike angle, plusOrbitRadius, game over). A spike at 266° lies in the knife's
    // path until the end of its flight, even with the rim one point further out, so the knife is
    // knocked off. At 240° the knife is pinned and counted, leaving two to throw.
    for (const Case c : {Case{266, 0, true}, Case{266, 1, true}, Case{240, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "spike at " << c.spikeAngle << ", plus orbit " << c.plusOrbit);
        auto n = startWithLevels([c](int) {
            ZMLevel level = CodeLevelNode::simpleLevel(3);
            level.plusOrbitRadius = c.plusOrbit;
            level.obstacles.push_back(obstacle(ZMLevelObstacle::spike, c.spikeAngle));
            return level;
        });
        advance(0.3);
        tap();
        advance(0.3);
        EXPECT_EQ(n->isGameOver, c.over);
        EXPECT_EQ(queues()[0]->knifeCount(), c.over ? 3 : 2);
    }
}

// A knife pinned just before a game over waits with the paused target to be counted; the
// continue (here the free second chance) puts back only the knife that was knocked off.
TEST_F(GameNodeTest, AfterAContinueTheQueueHoldsExactlyTheKnivesStillNeeded) {
    auto n = startWithLevels([](int) {
        ZMLevel level = CodeLevelNode::simpleLevel(3);
        // The target turns 30° a second, so the first knife is carried round and the second throw
        // meets its handle.
        level.rotateArray.push_back({30, 1, 1, ZMLevelRotationStep::linear});  // 30 degrees a second
        return level;
    });
    advance(0.3);
    tap();
    // Four frames after the throw the first knife is pinned but not yet counted, so at game over
    // the queue still expects three knives with only one left.
    view->step(4);  // the first knife is pinned near the end of its flight, not yet counted
    tap();          // the second meets its handle
    for (int i = 0; i < 12 && !n->isGameOver; ++i) view->step();
    ASSERT_TRUE(n->isGameOver);
    auto queue = queues()[0];
    advance(1);
    EXPECT_EQ(queue->knifeCount(), 3);
    EXPECT_EQ(queue->children().size(), 1u);
    // Up to 10 s for the free second chance banner to continue the run.
    for (int i = 0; i < 600 && n->isGameOver; ++i) view->step();
    ASSERT_FALSE(n->isGameOver);
    advance(0.2);
    // After the continue the pinned knife counts: two knives are expected and both are in the
    // queue. One knife was knocked off and put back, and the other was never thrown.
    EXPECT_EQ(queue->knifeCount(), 2);
    EXPECT_EQ(queue->children().size(), 2u);
    // The two knives left clear the level.
    for (int i = 0; i < 2; ++i) {
        tap();
        advance(0.5);
    }
    EXPECT_FALSE(n->isGameOver);
    EXPECT_EQ(queue->children().size(), 0u);
    EXPECT_TRUE(n->isPause);
}

TEST_F(GameNodeTest, ThePopupsOfAnEndedRunLeaveWithTheScene) {
    auto n = startWithLevels([](int) { return spikeLevel(); });
    dieOnSpike(*n);
    // The weak pointer shows whether the node outlives its scene. Once the test's own pointer is
    // dropped and the scene leaves, the node must be freed and no delayed popup may fire.
    std::weak_ptr<ZMGameNode> weak = scene->gameNode;
    n.reset();
    scene->prepareToLeave();
    events.clear();
    advance(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(popups().empty());
}

// ---------------------------------------------------------------------------------------------
// Level sequence.

TEST_F(GameNodeTest, LevelFilesFollowTheLevelOrderAndDrawPastTheLast) {
    startWithLevels(nullptr);
    // Level n reads the file named by the n-th entry of ZMGameConstant::levelOrder(). Changing
    // entry 0 to 57 makes level 1 read ZMELevel_57.
    EXPECT_EQ(node().levelFileName(1, false), "ZMELevel_1");
    EXPECT_EQ(node().levelFileName(101, false), "ZMELevel_101");
    EXPECT_EQ(node().levelFileName(102, false), "ZMELevel_102");
    ZMGameConstant::levelOrder()[0] = 57;
    EXPECT_EQ(node().levelFileName(1, false), "ZMELevel_57");

    auto n = std::static_pointer_cast<CodeLevelNode>(scene->gameNode);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        // Past the last file, each setup draws a level between 10 and 102. Forty draws should give
        // more than five different levels.
        n->currentLevel = 103;
        n->setupLevel(103);
        drawn.insert(n->reads.back().level);
    }
    EXPECT_GE(*drawn.begin(), 10);
    EXPECT_LE(*drawn.rbegin(), 102);
    EXPECT_GT(drawn.size(), 5u);
    // Level 105 is still a boss level past the last file. After the 2.2 s banner its read is
    // marked as a boss read, and the level number stays 105.
    n->currentLevel = 105;
    n->setupLevel(105);
    advance(2.3);
    EXPECT_TRUE(n->reads.back().isBoss);
    EXPECT_EQ(n->currentLevel, 105);
}

TEST_F(GameNodeTest, ChallengeStagesReadTheirBossOrPoolFile) {
    ZMRunState::shared().isChallengeMode = true;
    ZMChallengeMode::setCurrentPackage(ZMChallengeMode::packages()[1]);
    startWithLevels(nullptr);
    events.clear();
    // Stage 3 ends challenge 1 of the second package, so it reads that package's first boss file.
    EXPECT_EQ(node().levelFileName(3, true), "ZMELevel_Challenge_Ancient_1");
    // In the second package challenges past 5 use the hard pool, and the file's number lies
    // between 1 and 160. The chosen name is logged after 35 dashes.
    const std::string pool = node().levelFileName(16, false);  // challenge 6 of the second package
    EXPECT_EQ(pool.rfind("ZMELevel_Challenge_Hard_", 0), 0u) << pool;
    const int k = std::stoi(pool.substr(pool.rfind('_') + 1));
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 160);
    auto console = events.texts("console");
    EXPECT_NE(std::find(console.begin(), console.end(), std::string(35, '-') + pool), console.end());
    // Past the last challenge a boss file is drawn from the package's challenges.
    const std::string past = node().levelFileName(226 + 4, true);
    const int g = std::stoi(past.substr(past.rfind('_') + 1));
    EXPECT_GE(g, 1);
    EXPECT_LE(g, 50);
}

TEST_F(GameNodeTest, BossLevelsAreEveryFifthClassicLevelAndEachChallengesLastStage) {
    // Classic boss levels are multiples of 5. In challenge mode a stage is a boss when it is the
    // last of its challenge (3, 15, 19, 75, 80), so stages 5 and 16 are not.
    for (int level : {5, 10, 105}) EXPECT_TRUE(ZMGameNode::isBossLevel(level)) << level;
    for (int level : {0, 1, 4, 11}) EXPECT_FALSE(ZMGameNode::isBossLevel(level)) << level;
    ZMRunState::shared().isChallengeMode = true;
    for (int stage : {3, 15, 19, 75, 80}) EXPECT_TRUE(ZMGameNode::isBossLevel(stage)) << stage;
    for (int stage : {1, 5, 16, 76}) EXPECT_FALSE(ZMGameNode::isBossLevel(stage)) << stage;
}

TEST_F(GameNodeTest, AFinishedLevelIsFollowedByTheNextOneAndASecondAndAHalfLater) {
    ZMUserData::shared().setCurScore(0);
    ZMUserData::shared().setCurLevel(4);
    // The saved game resumes at level 4, and its one knife completes it on the first tap.
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    advance(0.3);
    tap();
    untilComplete(*n);
    EXPECT_EQ(n->mainCircle->size, sk::Size(0, 0));  // exploded
    // The next level starts 1.5 s after completion: still level 4 at 1.48 s, level 5 by 1.53 s,
    // and the best level is raised with it.
    advance(1.48);
    EXPECT_EQ(n->currentLevel, 4);
    advance(0.05);
    EXPECT_EQ(n->currentLevel, 5);
    EXPECT_FALSE(n->isPause);
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 5);
}

TEST_F(GameNodeTest, ABossLevelShowsTheFightBannerBeforeItsFileAndTheDefeatBannerAfter) {
    ZMUserData::shared().setCurScore(0);
    ZMUserData::shared().setCurLevel(5);
    // Resuming at level 5 starts with the fight banner. The file read and the queues wait 2.2 s
    // for it: no read at 2.19 s, one boss read by 2.22 s.
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMBossElertNode:fight"});
    EXPECT_TRUE(n->reads.empty());
    EXPECT_FALSE(n->isPause);
    EXPECT_TRUE(queues().empty());
    advance(2.19);
    EXPECT_TRUE(n->reads.empty());
    advance(0.03);
    ASSERT_EQ(n->reads.size(), 1u);
    EXPECT_TRUE(n->reads[0].isBoss);

    advance(0.3);
    events.clear();
    tap();
    untilComplete(*n);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMBossElertNode:defeat"});
    EXPECT_TRUE(played("Break.mp3"));
    // The next level follows the banner (2.2 s) without the 1.5 s wait.
    advance(2.15);
    EXPECT_EQ(n->currentLevel, 5);
    advance(0.1);
    EXPECT_EQ(n->currentLevel, 6);
}

TEST_F(GameNodeTest, TheNewBestLevelEffectShowsOnceAtTheFirstLevelPastTheOldBest) {
    auto banners = [&] {
        int count = 0;
        for (const auto& child : scene->children())
            if (auto label = sk::nodeCast<sk::LabelNode>(child); label && label->text == "New Best Level!") ++count;
        return count;
    };
    // A player whose best level is 1 sees none.
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    // A best level of 1 is not a real record, so moving to level 2 raises it silently. From a best
    // of 8, the first level past it (9) shows one banner. Level 10, later in the same run, shows
    // no second banner.
    n->nextLevel();
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 2);
    EXPECT_EQ(banners(), 0);

    ZMUserData::shared().setBestLevel(8);
    ZMUserData::shared().setCurScore(0);
    ZMUserData::shared().setCurLevel(8);
    n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    n->nextLevel();
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 9);
    EXPECT_EQ(banners(), 1);
    n->nextLevel();
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 10);
    EXPECT_EQ(banners(), 1);

    // The best level never changes in a challenge.
    ZMRunState::shared().isChallengeMode = true;
    n->nextLevel();
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 10);
}

TEST_F(GameNodeTest, WinningAChallengesBossRaisesThePassedCountAndShowsTheNextChallenge) {
    ZMRunState::shared().isChallengeMode = true;
    auto jungle = ZMChallengeMode::packages()[0];
    // Two challenges passed, so the run starts at stage 7. Stage 9 is challenge 3's boss and is
    // set up directly; 2.5 s covers its fight banner.
    ZMUserData::shared().setChallengeProgress(*jungle, 2);  // starts at stage 7, challenge 3
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    n->currentLevel = 9;  // its boss stage
    n->setupLevel(9);
    advance(2.5);
    events.clear();
    tap();
    untilComplete(*n);
    // Beating the boss of challenge 3 raises the passed count to 3 right at completion. The defeat
    // banner follows after about 1.5 s, and the next-challenge popup 2.2 s after that.
    EXPECT_EQ(ZMUserData::shared().challengeProgress(*jungle).first, 3);
    advance(1.45);
    EXPECT_TRUE(popups().empty());
    advance(0.1);
    EXPECT_EQ(popups(), std::vector<std::string>{"ZMBossElertNode:defeat"});
    advance(2.2);
    EXPECT_EQ(popups(), (std::vector<std::string>{"ZMBossElertNode:defeat", "ZMNextChallengeNode"}));
    // The run waits on the popup: five more seconds leave it at stage 9 until next() is pressed.
    advance(5);
    EXPECT_EQ(n->currentLevel, 9);
    scene->nextChallengeNode->next();
    advance(0.35);  // the popup leaves in the flash, then the run goes on
    EXPECT_EQ(n->currentLevel, 10);
    EXPECT_EQ(scene->stageProgress->children().size(), 3u);  // challenge 4: stages 10 to 12

    // A boss of an earlier challenge leaves a higher count alone.
    ZMUserData::shared().setChallengeProgress(*jungle, 5);
    n->currentLevel = 9;
    n->setupLevel(9);
    advance(2.5);
    tap();
    advance(0.2);
    EXPECT_EQ(ZMUserData::shared().challengeProgress(*jungle).first, 5);
}

TEST_F(GameNodeTest, TheSecondPackageGetsItsBackgroundAtTheStartOfTheRun) {
    for (size_t package : {0u, 1u}) {
        ZMRunState::shared().isChallengeMode = true;
        ZMChallengeMode::setCurrentPackage(ZMChallengeMode::packages()[package]);
        startWithLevels(nullptr);
        auto bg = sk::nodeCast<sk::SpriteNode>(scene->childNodeWithName("bg"));
        // Only the second package replaces the "bg" sprite's texture with its own background.
        EXPECT_EQ(bg->texture->name() == "ZM_Challenge_Background_Ancient", package == 1) << bg->texture->name();
    }
}

TEST_F(GameNodeTest, TheLevelLabelShowsTheLevelOrTheChallenge) {
    startWithLevels(nullptr);
    node().currentLevel = 42;
    node().updateLevelLabel();
    auto text = [&] {
        if (auto b = sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel)) return b->text;
        return sk::nodeCast<sk::LabelNode>(scene->lbLevel)->text;
    };
    EXPECT_EQ(text(), "LEVEL 42");
    // Fitting keeps the bitmap label within its width at its base scale.
    node().fitLevelLabel();
    if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel)) {
        const double limit = bitmap->userValue("limitWidth").doubleOr(0);
        EXPECT_LE(bitmap->totalWidth() * bitmap->xScale, limit + 1e-9);
    }
    ZMRunState::shared().isChallengeMode = true;
    // Challenge 9 has four stages (16 + 3·4 = 28 to 31), so stage 30 is the third. The dots for
    // stages 28–30 use the "_Hover" texture.
    node().currentLevel = 30;  // challenge 9, third of its four stages
    node().updateLevelLabel();
    EXPECT_EQ(scene->stageProgress->children().size(), 4u);
    int reached = 0;
    for (const auto& dot : scene->stageProgress->children())
        reached += sk::nodeCast<sk::SpriteNode>(dot)->texture->name().find("_Hover") != std::string::npos;
    EXPECT_EQ(reached, 3);
    // The challenge's text, fitted to the board.
    if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel)) {
        EXPECT_EQ(bitmap->text, "JUNGLE CHALLENGE 9");
        EXPECT_LE(bitmap->totalWidth() * bitmap->xScale, bitmap->userValue("limitWidth").doubleOr(0) + 1e-9);
    }
    // A plain label in place of the bitmap one gets the same challenge text.
    auto plain = sk::LabelNode::create();
    scene->lbLevel = plain;
    node().updateLevelLabel();
    EXPECT_EQ(plain->text, "JUNGLE CHALLENGE 9");
}

// ---------------------------------------------------------------------------------------------
// Target building.

TEST_F(GameNodeTest, ALevelBuildsItsTargetObstaclesAndQueuesWhereTheFileSays) {
    ZMLevel level;
    // At a planet scale of 0.75 the radius, rim distance and queue distance come out at 107.5,
    // 95.5 and about 426.33. The two queues hold 3 + 2 = 5 knives.
    level.planetScale = 0.75;
    level.obstacles = {obstacle(ZMLevelObstacle::knife, 90), obstacle(ZMLevelObstacle::chestnut, 0),
                       obstacle(ZMLevelObstacle::spike, 180)};
    level.targets = {{270, 3}, {90, 2}};
    auto n = startWithLevels([level](int) { return level; });
    EXPECT_DOUBLE_EQ(n->mainCircleRadius, 107.5);
    EXPECT_DOUBLE_EQ(n->extraCircleDistance, 95.5);
    EXPECT_NEAR(n->queuDistance, 426.3333333, 1e-6);
    EXPECT_EQ(n->allKnifeCount, 5);
    auto target = n->mainCircle;
    EXPECT_EQ(target->name, "MainPlanet");
    EXPECT_EQ(target->size, sk::Size(0, 0));
    EXPECT_EQ(target->physicsBody->categoryBitMask, ZMGameConstant::planetCategory);
    EXPECT_EQ(target->physicsBody->contactTestBitMask, ZMGameConstant::bladeCategory);
    EXPECT_EQ(childrenOfType<ZMMainCircleShadow>(*target).size(), 1u);

    // Angles run counterclockwise from +x. The knife at 90° stands at (0, 95.5), turned by π to
    // point its blade inward. A placed knife has no blade body and so cannot knock off thrown
    // knives.
    auto placed = sk::nodeCast<ZMKnifeObstacle>(target->childNodeWithName("Knife"));
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->position.x, 0, 1e-9);
    EXPECT_NEAR(placed->position.y, 95.5, 1e-9);
    EXPECT_NEAR(placed->zRotation, M_PI, 1e-12);
    EXPECT_FALSE(placed->bladePhysicObject);
    EXPECT_FALSE(placed->childNodeWithName(kBladeObName));
    EXPECT_TRUE(placed->hasPunc);
    auto chestnut = childrenOfType<ZMEggObstacle>(*target);
    ASSERT_EQ(chestnut.size(), 1u);
    // The chestnut at 0° sits 29 beyond the rim distance and the spike at 180° sits 16 beyond it
    // on the −x side. Spikes get a static obstacle body.
    EXPECT_NEAR(chestnut[0]->position.x, 95.5 + 29, 1e-9);
    EXPECT_EQ(chestnut[0]->alpha, 0);  // fades in
    for (const auto& s : childrenOfType<ZMStaticObstacle>(*target)) {
        if (sk::nodeCast<ZMKnifeObstacle>(s)) continue;
        EXPECT_NEAR(s->position.x, -(95.5 + 16), 1e-9);
        EXPECT_EQ(s->physicsBody->categoryBitMask, ZMGameConstant::obstacleCategory);
        EXPECT_FALSE(s->physicsBody->isDynamic);
    }
    auto q = queues();
    ASSERT_EQ(q.size(), 2u);
    // A queue sits queuDistance from the target's centre at y = 150, on the side of its angle:
    // 270° below and 90° above.
    EXPECT_NEAR(q[0]->position.y, 150 - 426.3333333, 1e-6);
    EXPECT_NEAR(q[1]->position.y, 150 + 426.3333333, 1e-6);
    EXPECT_EQ(q[0]->zPosition, 10);

    // The target grows from zero size to its texture size times the planet scale within 0.21 s,
    // and the run starts then. The chestnut has finished fading in by 0.31 s.
    advance(0.21);
    const sk::Size natural = sk::Texture::named("ZM_Gameplay_Planet_Wood_1")->size();
    EXPECT_NEAR(target->size.width, natural.width * 0.75, 1e-6);
    EXPECT_TRUE(n->gameStarted);
    advance(0.1);
    EXPECT_EQ(chestnut[0]->alpha, 1);
}

TEST_F(GameNodeTest, ObstaclesAreBuiltByTheirChance) {
    auto n = startWithLevels(nullptr);
    int chestnuts = 0, spikes = 0, rare = 0;
    // Two hundred rebuilds of the same four entries. A chestnut with ratio -1 is expected about
    // half the time, between 70 and 130 times. The spikes at ratio -1 and 100 together give 400,
    // so anything above that comes from the ratio-0 spike, which is allowed fewer than five times.
    for (int i = 0; i < 200; ++i) {
        n->mainCircle->removeAllChildren();
        n->createObstacles({obstacle(ZMLevelObstacle::chestnut, 0, -1), obstacle(ZMLevelObstacle::spike, 90, -1),
                            obstacle(ZMLevelObstacle::spike, 180, 100), obstacle(ZMLevelObstacle::spike, 270, 0)});
        chestnuts += int(childrenOfType<ZMEggObstacle>(*n->mainCircle).size());
        spikes += int(childrenOfType<ZMStaticObstacle>(*n->mainCircle).size());
    }
    rare = spikes - 400;
    EXPECT_GT(chestnuts, 70);
    EXPECT_LT(chestnuts, 130);
    EXPECT_GE(rare, 0);
    EXPECT_LT(rare, 5);
}

TEST_F(GameNodeTest, TheTargetImageIsWoodenOnOrdinaryLevelsAndTheFilesOnBosses) {
    // Level 3 uses the first wooden target. Boss level 15 returns no type, so the file's own
    // target is used. Level 12 draws among the three raw types 0–2. Once the best level passes 10,
    // level 3 draws among three types too. When playing as the editor no type is given.
    EXPECT_EQ(ZMGameConstant::planetTypeForLevel(3), ZMMainCircleType(ZMMainCircleType::wood1));
    EXPECT_EQ(ZMGameConstant::planetTypeForLevel(15), std::nullopt);
    std::set<int> drawn;
    for (int i = 0; i < 30; ++i) drawn.insert(ZMGameConstant::planetTypeForLevel(12)->rawValue());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    ZMUserData::shared().setBestLevel(11);
    drawn.clear();
    for (int i = 0; i < 30; ++i) drawn.insert(ZMGameConstant::planetTypeForLevel(3)->rawValue());
    EXPECT_EQ(drawn.size(), 3u);
    controller->playAsEditor = true;
    EXPECT_EQ(ZMGameConstant::planetTypeForLevel(3), std::nullopt);
    controller->playAsEditor = false;
}

TEST_F(GameNodeTest, TheTargetTurnsThroughItsStepsAndPausesWithTheRun) {
    ZMLevel level = CodeLevelNode::simpleLevel(3);
    // After 0.5 s the target stands at a quarter turn, and one second later at an eighth. Pausing
    // for 0.3 s keeps the angle. After 0.25 s more it is back at a quarter turn.
    level.rotateArray = {{90, 1, 2, ZMLevelRotationStep::linear}, {45, -1, 1, ZMLevelRotationStep::easeOut}};
    auto n = startWithLevels([level](int) { return level; });
    advance(0.5);
    EXPECT_NEAR(n->mainCircle->zRotation, M_PI / 2, 1e-6);
    advance(1.0);
    EXPECT_NEAR(n->mainCircle->zRotation, M_PI / 4, 1e-6);
    n->pauseRotation(true);
    advance(0.3);
    EXPECT_NEAR(n->mainCircle->zRotation, M_PI / 4, 1e-6);
    n->pauseRotation(false);
    advance(0.25);
    EXPECT_NEAR(n->mainCircle->zRotation, M_PI / 2, 1e-6);

    // A target that does not turn is left alone.
    auto still = startWithLevels([](int) { return CodeLevelNode::simpleLevel(1); });
    // A target with no turning action is not paused, so pausing a still level has no effect on it.
    still->pauseRotation(true);
    EXPECT_FALSE(still->mainCircle->isPaused);
}

// ---------------------------------------------------------------------------------------------
// Hit feedback and the level-end explosion.

TEST_F(GameNodeTest, QuickThrowsGiveOneBumpAndLaterThrowsAnother) {
    auto n = startWithLevels(nullptr);
    advance(0.3);
    // Counts the times the holder rises above y = 157.5, 7.5 above its rest height, so each bump
    // of a shake counts once.
    auto peaks = [&](double seconds) {
        int count = 0;
        bool up = false;
        for (int i = 0; i < int(seconds * 60); ++i) {
            view->step();
            const bool high = n->mainNode->position.y > 157.5;
            count += high && !up;
            up = high;
        }
        return count;
    };
    n->shakeMainCircle();
    auto shadow = childrenOfType<ZMMainCircleShadow>(*n->mainCircle)[0];
    view->step(6);
    const double flash = shadow->alpha;
    // A second shake 6 frames (0.1 s) after the first is ignored: the shadow's flash is unchanged
    // and only one bump follows.
    n->shakeMainCircle();  // 0.1 s later: nothing
    EXPECT_EQ(shadow->alpha, flash);
    EXPECT_EQ(peaks(0.3), 1);
    n->shakeMainCircle();
    EXPECT_EQ(peaks(0.3), 1);
    EXPECT_EQ(n->mainNode->position.y, 150);
}

TEST_F(GameNodeTest, AWoodenTargetBreaksIntoItsPiecesLeftUpAndRight) {
    auto n = startWithLevels(nullptr);
    advance(0.3);
    // The first wooden type has its own pieces: 3 or 4 physics sprites under the holder, the first
    // flying left, the second straight up and the third right, all at least 900 upward. They are
    // removed within about 2 s.
    n->curMainCircleType = ZMMainCircleType(ZMMainCircleType::wood1);
    const size_t before = n->mainNode->children().size();
    events.clear();
    n->explodeMainCircle();
    std::vector<sk::SpriteNodePtr> pieces;
    for (const auto& child : n->mainNode->children())
        if (auto p = sk::nodeCast<sk::SpriteNode>(child); p && p != n->mainCircle && p->physicsBody) pieces.push_back(p);
    EXPECT_GE(pieces.size(), 3u);
    EXPECT_LE(pieces.size(), 4u);
    EXPECT_GE(n->mainNode->children().size(), before + pieces.size());
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_LT(pieces[0]->physicsBody->velocity.x, 0);
    EXPECT_EQ(pieces[1]->physicsBody->velocity.x, 0);
    EXPECT_GT(pieces[2]->physicsBody->velocity.x, 0);
    for (const auto& p : pieces) EXPECT_GE(p->physicsBody->velocity.y, 900);
    EXPECT_TRUE(played("WoodDrop1.wav"));
    EXPECT_FALSE(played("Break.mp3"));
    advance(2.05);
    for (const auto& p : pieces) EXPECT_FALSE(p->parent());
}

TEST_F(GameNodeTest, ATargetWithoutPiecesIsCutIntoFourThatFlyUpAndApart) {
    ZMLevel level = CodeLevelNode::simpleLevel(1);
    level.obstacles = {obstacle(ZMLevelObstacle::spike, 0), obstacle(ZMLevelObstacle::chestnut, 90),
                       obstacle(ZMLevelObstacle::knife, 180)};
    auto n = startWithLevels([level](int) { return level; });
    advance(0.5);
    // The sun type has no pieces, so the target is cut into four quarters that fly up and apart.
    // Each upper quarter rises faster than the one below it.
    n->curMainCircleType = ZMMainCircleType(ZMMainCircleType::sun);
    const int eggs = ZMUserData::shared().egg();
    auto targetChildren = n->mainCircle->children();
    n->explodeMainCircle();
    std::vector<sk::SpriteNodePtr> pieces;
    for (const auto& child : n->mainNode->children())
        if (auto p = sk::nodeCast<sk::SpriteNode>(child); p && p != n->mainCircle && p->physicsBody) pieces.push_back(p);
    ASSERT_EQ(pieces.size(), 4u);
    // Lower left, upper left, lower right, upper right.
    for (const auto& p : pieces) EXPECT_GT(p->physicsBody->velocity.y, 0);
    EXPECT_GT(pieces[1]->physicsBody->velocity.y, pieces[0]->physicsBody->velocity.y);
    EXPECT_GT(pieces[3]->physicsBody->velocity.y, pieces[2]->physicsBody->velocity.y);
    EXPECT_LT(pieces[0]->physicsBody->velocity.x, 0);
    EXPECT_GT(pieces[3]->physicsBody->velocity.x, 0);
    EXPECT_EQ(n->mainCircle->size, sk::Size(0, 0));
    // Items on the rim fly outward at 9 times their position relative to the centre, exact here
    // because the target has not turned. They spin at 6–7 radians a second, and spikes are hidden.
    for (const auto& child : targetChildren) {
        auto o = sk::nodeCast<ZMObstacle>(child);
        if (!o) continue;
        ASSERT_TRUE(o->physicsBody);
        const bool spike = sk::nodeCast<ZMStaticObstacle>(o) && !sk::nodeCast<ZMKnifeObstacle>(o);
        EXPECT_EQ(o->hidden, spike);
        const sk::Vector v = o->physicsBody->velocity;
        EXPECT_NEAR(v.x, 9 * o->position.x, 1e-6);  // the target has not turned
        EXPECT_NEAR(v.y, 9 * o->position.y, 1e-6);
        EXPECT_GE(std::abs(o->physicsBody->angularVelocity), 6);
        EXPECT_LE(std::abs(o->physicsBody->angularVelocity), 7);
    }
    advance(0.5);
    // Chestnuts that fly off with the explosion do not add to the player's count.
    EXPECT_EQ(ZMUserData::shared().egg(), eggs);  // chestnuts fly off unpaid
}

TEST_F(GameNodeTest, ClosedPolygonPathsAreMovedByTheOffset) {
    // Each point has the offset subtracted: (3, 22) − (19, 12.5) = (−16, 9.5) and (35, 23) − (19,
    // 12.5) = (16, 10.5). The path is one closed subpath.
    sk::Path path = closedPolygonPath({{3, 22}, {18, 2}, {35, 23}}, {19, 12.5});
    ASSERT_EQ(path.subpaths().size(), 1u);
    EXPECT_TRUE(path.subpaths()[0].closed);
    EXPECT_EQ(path.subpaths()[0].points[0], sk::Point(-16, 9.5));
    EXPECT_EQ(path.subpaths()[0].points[2], sk::Point(16, 10.5));
}

// ---------------------------------------------------------------------------------------------
// Reading the bundled files.

TEST_F(GameNodeTest, TheRealLevelOneBuildsFromItsFile) {
    start();
    // The bundled first level sets the knife count from its file, builds one queue, starts the
    // target's turning action and plays the appearing sound.
    EXPECT_EQ(node().allKnifeCount, ZMLevelFile::load("ZMELevel_1")->allKnifeCount());
    ASSERT_EQ(queues().size(), 1u);
    EXPECT_TRUE(node().mainCircle->actionForKey(node().mainCircleActionKey));
    EXPECT_TRUE(played("Appearing Flash Whoosh (short version).mp3"));
}

TEST_F(GameNodeTest, TheScoreSaturatesAtTheMaximum) {
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
    // One point below the maximum plus 1 reaches it, and adding the largest int must not overflow
    // past it.
    n->setCurrentScore(ZMUserData::maxCounter - 1);
    n->addScore(1);
    n->addScore(std::numeric_limits<int>::max());
    EXPECT_EQ(n->currentScore(), ZMUserData::maxCounter);
}
