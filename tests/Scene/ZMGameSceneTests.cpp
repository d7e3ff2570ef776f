#include "Scene/GameRunFixture.h"

TEST_F(GameRunTest, SmokeTapScores) {
    start();
    ASSERT_TRUE(scene->gameNode);
    advance(0.3);
    EXPECT_TRUE(node().gameStarted);
    tap();
    advance(1.0);
    EXPECT_EQ(node().currentScore(), 1);
    view->saveScreenshot("smoke");
}
