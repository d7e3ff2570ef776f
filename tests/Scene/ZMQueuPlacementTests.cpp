// Where the knife rows stand on the three device presets: the knife waiting behind the front
// one is wholly off screen, never cut by the screen's edge.
#include <cmath>
#include <string>

#include "GameItem/Obstacle/ZMObstacle.h"
#include "Platform/Core/Platform.h"
#include "Platform/Services/Device.h"
#include "Scene/GameRunFixture.h"

namespace {

// The launch angles the level files use.
constexpr double kAngles[] = {230, 240, 250, 270, 290, 300, 310};

class QueuPlacementTest : public GameRunTest {
protected:
    void TearDown() override {
        GameRunTest::TearDown();
        svc::Device::reset();
    }

    // A level with a row of three knives at every angle, on a still target, its entrance over.
    void startOn(const std::string& preset) {
        const auto device = *sk::DevicePreset::named(preset);
        svc::Device::current().applyPreset(device);
        view = std::make_unique<zmtest::Headless>(device.screen);
        startWithLevels([](int) {
            ZMLevel level;
            for (double angle : kAngles) level.targets.push_back({angle, 3});
            return level;
        });
        advance(1);
    }

    std::shared_ptr<ZMObstacle> waiting(const ZMQueu& queue) const {
        return sk::nodeCast<ZMObstacle>(queue.childNodeWithName("1"));
    }

    // Points of the knife's image, one point apart, that fall on the visible part of the scene.
    int pointsOnScreen(const ZMObstacle& knife) const {
        const sk::Rect shown = scene->visibleRect();
        const double w = knife.size.width, h = knife.size.height;
        const sk::Point corner = knife.convertPointToNode({-knife.anchorPoint.x * w, -knife.anchorPoint.y * h}, *scene);
        const sk::Point across = knife.convertPointToNode({(1 - knife.anchorPoint.x) * w, -knife.anchorPoint.y * h}, *scene) - corner;
        const sk::Point along = knife.convertPointToNode({-knife.anchorPoint.x * w, (1 - knife.anchorPoint.y) * h}, *scene) - corner;
        int on = 0;
        for (double y = 0; y <= h; ++y)
            for (double x = 0; x <= w; ++x) {
                sk::Point p = corner + across * (x / w) + along * (y / h);
                on += p.x > shown.minX() && p.x < shown.maxX() && p.y > shown.minY() && p.y < shown.maxY();
            }
        return on;
    }

    void resetRun() {
        scene.reset();
        view.reset();
        GameViewController::setShared(nullptr);
        controller = std::make_shared<GameViewController>();
        GameViewController::setShared(controller);
    }
};

} // namespace

TEST_F(QueuPlacementTest, TheWaitingKnifeIsWhollyOffScreenOnEveryPresetBeforeAndAfterAThrow) {
    for (const char* preset : {"phone", "tall", "tablet"}) {
        SCOPED_TRACE(preset);
        startOn(preset);
        ASSERT_EQ(queues().size(), std::size(kAngles));
        for (const auto& queue : queues()) {
            SCOPED_TRACE(*queue->angle);
            auto front = sk::nodeCast<ZMObstacle>(queue->childNodeWithName("0"));
            ASSERT_TRUE(front && waiting(*queue));
            EXPECT_EQ(front->position, sk::Point(0, 0));
            EXPECT_GE(queue->rowSpacing(), queue->distancePerExtra);
            EXPECT_EQ(pointsOnScreen(*waiting(*queue)), 0);
        }
        view->saveScreenshot(std::string("queue-placement-") + preset);

        tap();
        advance(0.2);  // the rows have slid one place
        for (const auto& queue : queues()) {
            SCOPED_TRACE(*queue->angle);
            ASSERT_TRUE(waiting(*queue));
            EXPECT_EQ(pointsOnScreen(*waiting(*queue)), 0);
        }
        resetRun();
    }
}

TEST_F(QueuPlacementTest, TheDesignedSpacingStandsWhereItAlreadyKeepsTheKnifeOff) {
    // Straight down: the phone shows 1024 points of height, the tall phone 1248, so only there
    // does the row move out.
    for (auto [preset, moved] : {std::pair{"phone", false}, {"tablet", false}, {"tall", true}}) {
        SCOPED_TRACE(preset);
        startOn(preset);
        for (const auto& queue : queues()) {
            if (*queue->angle != 270) continue;
            const double y = waiting(*queue)->position.y;
            if (moved) {
                // Its tip just clears the bottom edge.
                const double tip = queue->position.y + y + waiting(*queue)->size.height / 2;
                EXPECT_NEAR(tip, scene->visibleRect().minY() - 1, 1e-6);
            } else {
                EXPECT_DOUBLE_EQ(y, -queue->distancePerExtra);
            }
        }
        resetRun();
    }
}
