// The play-test node: a level made in the editor played in the game scene, and the editor's
// saved list stepped through after each clear.
#include <climits>
#include <cmath>

#include "EditorTestSupport.h"
#include "Editor/ZMEGameNode.h"
#include "GameItem/ZMGameSound.h"
#include "Scene/GameRunFixture.h"

namespace {

class ZMEGameNodeTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
        controller->playAsEditor = true;
        ZMEGameNode::install();
    }
    void TearDown() override {
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
        GameRunTest::TearDown();
    }

    // Saves the model's content as the level (one knife by default), then resets the model.
    void saveLevel(int level) {
        ZMEInfo& m = ZMEInfo::shared();
        m.level = level;
        ASSERT_EQ(m.saveLevel(), ZMESaveResult::saved);
        m.resetToDefaults();
    }
    void listLevels(std::vector<int> levels) {
        ZMEUserData::shared().levelFiles = std::move(levels);
        ZMEUserData::shared().saveLevelFiles();
    }
    // Starts a play-test of `level` the way the level screen does.
    void play(int level) {
        ZMEInfo::shared().level = level;
        scene = ZMGameScene::loadFromFile();
        ASSERT_TRUE(scene);
        view->present(scene);
        ASSERT_TRUE(std::dynamic_pointer_cast<ZMEGameNode>(scene->gameNode));
        advance(0.5);  // the target grows in
    }
    // Throws the knife of a one-knife level and waits for the next level.
    void clearLevel() {
        tap();
        advance(0.25);
        ASSERT_TRUE(node().isPause) << "level " << node().currentLevel << " not cleared";
        advance(ZMGameNode::nextLevelDelay + ZMEGameNode::nextLevelWait + 0.5);
    }
};

TEST_F(ZMEGameNodeTest, ClearedLevelsFollowTheSavedList) {
    for (int level : {2, 4, 9}) {
        ZMEInfo::shared().targetAngle = 260 + level;  // tells the levels apart
        saveLevel(level);
    }
    listLevels({2, 4, 9});
    auto queueAngle = [this] { return ZMEInfo::shared().targetAngle; };
    play(4);
    EXPECT_EQ(node().currentLevel, 4);
    EXPECT_EQ(queueAngle(), 264);
    EXPECT_EQ(node().secondChance, 0);  // no free second chance in a play-test
    EXPECT_FALSE(played(ZMGameSound::levelStartSound));
    clearLevel();
    EXPECT_EQ(node().currentLevel, 9);
    EXPECT_EQ(ZMEInfo::shared().level, 9);  // the model follows the play-test
    EXPECT_EQ(queueAngle(), 269);
    ASSERT_EQ(queues().size(), 1u);
    clearLevel();
    EXPECT_EQ(node().currentLevel, 9);  // the last entry is played again
    EXPECT_EQ(ZMUserData::shared().bestLevel(), 1);  // never a new best level
}

TEST_F(ZMEGameNodeTest, AnUnlistedLevelIsReplayed) {
    saveLevel(7);
    listLevels({2, 9});
    play(7);
    clearLevel();
    EXPECT_EQ(node().currentLevel, 7);
}

// The largest level number a list can hold is cleared like any other: nothing counts past it.
TEST_F(ZMEGameNodeTest, TheLargestLevelNumberIsClearedAndPlayedAgain) {
    saveLevel(INT_MAX);
    listLevels({5, INT_MAX});
    play(INT_MAX);
    clearLevel();
    EXPECT_EQ(node().currentLevel, INT_MAX);
}

TEST_F(ZMEGameNodeTest, LevelWithoutAFileIsTheDefaultLevel) {
    play(5);
    EXPECT_EQ(node().allKnifeCount, 1);
    ASSERT_EQ(queues().size(), 1u);
    EXPECT_EQ(node().curMainCircleType, ZMMainCircleType(ZMMainCircleType::wood1));
}

// A level file larger than a level can be (a million obstacles, 23 MB) is not read: the
// play-test plays the default level, and says why once.
TEST_F(ZMEGameNodeTest, AHugeLevelFileIsPlayedAsTheDefaultLevel) {
    std::string text = R"({"targets": [{"angle": 270, "count": 9}], "obstacles": [)";
    for (int i = 0; i < 1000000; ++i) text += i ? R"(,{"type":3,"angle":12})" : R"({"type":3,"angle":12})";
    text += "]}";
    ASSERT_TRUE(fnd::Files::writeTextAtomically(ZMEJson::filePath("ZMELevel_5").value_or(""), text));
    events.clear();
    play(5);
    EXPECT_EQ(node().allKnifeCount, 1);
    const auto console = events.texts("console");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("too large (" + std::to_string(text.size()) + " bytes"), std::string::npos) << console[0];
}

TEST_F(ZMEGameNodeTest, ScaleTypeAndGeometry) {
    ZMEInfo& m = ZMEInfo::shared();
    m.planetScale = 2;
    m.planetType = ZMMainCircleType::sun;
    saveLevel(3);
    play(3);
    EXPECT_DOUBLE_EQ(node().mainCircleRadius, 286.6666666666667);
    EXPECT_DOUBLE_EQ(node().extraCircleDistance, 286.6666666666667 - 12);
    EXPECT_NEAR(node().queuDistance, 426.33, 0.01);
    EXPECT_EQ(node().curMainCircleType, ZMMainCircleType(ZMMainCircleType::sun));  // no per-level image in editor play
}

TEST_F(ZMEGameNodeTest, RotationStepsRepeat) {
    ZMEInfo& m = ZMEInfo::shared();
    auto quarter = std::make_shared<ZMERotate>();
    quarter->direction = -1;
    quarter->speed = 2;
    quarter->timingMode = 1;
    auto half = std::make_shared<ZMERotate>();
    half->angle = 180;
    half->speed = 0.5;
    auto skipped = std::make_shared<ZMERotate>();
    skipped->direction = 0;  // the game leaves such a step out
    m.rotateArr = {quarter, skipped, half};
    saveLevel(1);
    ZMEInfo::shared().level = 1;
    scene = ZMGameScene::loadFromFile();
    view->present(scene);
    auto target = node().mainCircle;
    ASSERT_TRUE(target && target->actionForKey(node().mainCircleActionKey));
    const double start = target->zRotation;
    advance(0.25);  // halfway through the eased quarter turn
    EXPECT_NEAR(target->zRotation - start, -M_PI / 4, 0.03);
    advance(0.25);
    EXPECT_NEAR(target->zRotation - start, -M_PI / 2, 0.03);
    advance(2.0);  // then half a turn the other way
    EXPECT_NEAR(target->zRotation - start, M_PI / 2, 0.03);
    advance(0.5);  // and again from the start
    EXPECT_NEAR(target->zRotation - start, 0, 0.03);
}

// Editor play off (only something outside the editor does that): the next number, whatever
// the saved list says, up to 102.
TEST_F(ZMEGameNodeTest, EditorPlayOffGoesToTheNextLevel) {
    struct Case { int level, next; };
    for (const Case c : {Case{5, 6}, Case{101, 102}, Case{102, 102}}) {
        saveLevel(c.level);
        listLevels({c.level, 9});
        controller->playAsEditor = true;
        play(c.level);
        controller->playAsEditor = false;
        clearLevel();
        EXPECT_EQ(node().currentLevel, c.next) << "from " << c.level;
    }
}

// Without the view controller a cleared level is played again.
TEST_F(ZMEGameNodeTest, WithoutTheViewControllerTheLevelStays) {
    saveLevel(3);
    listLevels({3, 4});
    play(3);
    GameViewController::setShared(nullptr);
    clearLevel();
    EXPECT_EQ(node().currentLevel, 3);
}

TEST_F(ZMEGameNodeTest, WithoutAGameSceneNothingHappens) {
    auto node = std::make_shared<ZMEGameNode>();
    node->setupGame();
    node->beginLevel(3, true);
    node->nextLevel();
    EXPECT_FALSE(node->mainNode);
    EXPECT_EQ(node->currentLevel, 1);
}

} // namespace
