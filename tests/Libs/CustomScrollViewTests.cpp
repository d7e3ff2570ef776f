// The scroll view over the scene: the node it moves, the scene node it passes touches to, the
// cancellation when a drag becomes a scroll, the delegate.
#include <gtest/gtest.h>

#include "Libs/CustomScrollView.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/KitTestSupport.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMScrollView.h"
#include "Support/BoxNode.h"

namespace {

using Log = std::vector<std::string>;

// An interactive box that records the touches it receives.
class TouchBox : public zmtest::BoxNode {
public:
    TouchBox(double w, double h, Log& log, std::string name) : BoxNode(w, h), log_(log) {
        this->name = std::move(name);
        userInteractionEnabled = true;
    }
    void touchesBegan(const sk::Touches&) override { log_.push_back(name + ".began"); }
    void touchesMoved(const sk::Touches&) override { log_.push_back(name + ".moved"); }
    void touchesEnded(const sk::Touches&) override { log_.push_back(name + ".ended"); }
    void touchesCancelled(const sk::Touches&) override { log_.push_back(name + ".cancelled"); }

private:
    Log& log_;
};

class RecordingScene : public sk::Scene {
public:
    explicit RecordingScene(Log& log) : sk::Scene({768, 1024}), log_(log) {}
    void touchesBegan(const sk::Touches&) override { log_.push_back("scene.began"); }
    void touchesMoved(const sk::Touches&) override { log_.push_back("scene.moved"); }
    void touchesEnded(const sk::Touches&) override { log_.push_back("scene.ended"); }
    void touchesCancelled(const sk::Touches&) override { log_.push_back("scene.cancelled"); }

private:
    Log& log_;
};

// The tablet preset (one point per scene unit): a horizontal view over the middle of the
// screen, 576 x 480 scene units at (0, -15), moving a strip of the scene.
class CustomScrollViewTest : public ::testing::Test {
protected:
    CustomScrollViewTest() : ui({768, 1024}) {}
    void SetUp() override {
        scene = std::make_shared<RecordingScene>(log);
        ui.headless.present(scene);
        ui.launch();
        strip = sk::Node::create();
        scene->addChild(strip);
        SMScrollView facade(true, 0, -15, 576, 480);
        view = SMScrollView::sharedScrollView();
        view->moveableNode = strip;
        view->scrollViewDidScroll(*view);
        ui.app->spriteView()->addSubview(view);
    }
    void TearDown() override { SMScrollView::destroySharedScrollView(); }

    std::shared_ptr<TouchBox> box(const std::string& name, sk::Point at, double z = 0, sk::Node* parent = nullptr) {
        auto b = std::make_shared<TouchBox>(100, 100, log, name);
        b->position = at;
        b->zPosition = z;
        (parent ? parent : scene.get())->addChild(b);
        return b;
    }
    // Window points of a scene point (one point per unit, origin at the screen's centre).
    static sk::Point at(sk::Point scene) { return {384 + scene.x, 512 - scene.y}; }

    zmtest::UiHarness ui;
    Log log;
    std::shared_ptr<RecordingScene> scene;
    sk::NodePtr strip;
    std::shared_ptr<CustomScrollView> view;
};

TEST_F(CustomScrollViewTest, TheContentOffsetMovesTheNodeInSceneUnits) {
    view->setContentOffset({288, 0});
    EXPECT_DOUBLE_EQ(strip->position.x, 288);
    EXPECT_EQ(view->frame(), sk::Rect(96, 287, 576, 480));

    view->scrollDirection = ScrollDirection::vertical;
    view->setContentOffset({288, 100});
    EXPECT_DOUBLE_EQ(strip->position.y, 100);
}

TEST_F(CustomScrollViewTest, TheTouchGoesToTheFrontNodeByAccumulatedDepth) {
    auto holder = sk::Node::create();
    holder->zPosition = 1;
    scene->addChild(holder);
    box("back", {0, 0}, 2, holder.get());  // 1 + 2 = 3
    box("front", {10, 0}, 5);
    ui.down(at({5, 0}));
    ui.up(at({5, 0}));
    EXPECT_EQ(log, (Log{"scene.began", "front.began", "scene.ended", "front.ended"}));

    // Equal depth: the one the platform lists first (drawn later).
    log.clear();
    box("later", {10, 0}, 5);
    ui.down(at({5, 0}));
    EXPECT_EQ(log.back(), "later.began");
    ui.up(at({5, 0}));
}

// Hidden and transparent subtrees take no touch, their children neither (a hidden overlay's
// backdrop in front of a shown popup would take its taps).
TEST_F(CustomScrollViewTest, HiddenAndTransparentSubtreesArePassedOver) {
    box("under", {0, 0}, 1);
    auto hidden = box("hidden", {0, 0}, 3);
    hidden->hidden = true;
    auto clear = box("clear", {0, 0}, 4);
    clear->alpha = 0;
    box("hiddenChild", {0, 0}, 1, hidden.get());
    box("clearChild", {0, 0}, 1, clear.get());
    ui.down(at({0, 0}));
    ui.up(at({0, 0}));
    EXPECT_EQ(log, (Log{"scene.began", "under.began", "scene.ended", "under.ended"}));
}

TEST_F(CustomScrollViewTest, SlidingOffCancelsTheNodesTouchForGood) {
    box("button", {0, 0}, 1);
    ui.down(at({0, 0}));
    ui.move(at({0, 70}));  // off the box, vertically: no scrolling
    ui.move(at({0, 0}));   // back on it
    ui.up(at({0, 0}));
    EXPECT_EQ(log, (Log{"scene.began", "button.began", "scene.moved", "button.cancelled", "scene.moved", "scene.ended"}));

    log.clear();
    ui.down(at({0, 0}));
    ui.up(at({0, 70}));  // released outside: a cancellation
    EXPECT_EQ(log, (Log{"scene.began", "button.began", "scene.ended", "button.cancelled"}));
}

TEST_F(CustomScrollViewTest, ADragThatBecomesAScrollCancelsTheTouchAndAButtonTakesItAsATap) {
    view->setContentSize({1152, 480});
    auto button = SMButton::create(nullptr, sk::Color::red(), {100, 100});
    strip->addChild(button);
    int taps = 0;
    button->setupButton(std::nullopt, [&] { ++taps; });
    ui.down(at({0, 0}));
    EXPECT_TRUE(button->isSelected);
    ui.move(at({-20, 0}));  // past the threshold: the drag begins and the touch is cancelled
    EXPECT_EQ(taps, 1);      // while still inside the button: its cancel rule runs the action
    ui.move(at({20, 0}));
    EXPECT_FALSE(button->isSelected);
    ui.move(at({80, 0}));
    ui.up(at({80, 0}));
    EXPECT_EQ(taps, 1);
    EXPECT_GT(strip->position.x, 0);  // the finger moving right moves the strip right
    EXPECT_EQ(log, (Log{"scene.began", "scene.cancelled"}));
}

TEST_F(CustomScrollViewTest, ExceptionNodesAreNeverTouchTargetsAndGoneOnesAreDropped) {
    auto excepted = box("excepted", {0, 0}, 2);
    box("under", {0, 0}, 1);
    auto foreign = sk::Node::create();
    for (sk::NodePtr n : {sk::NodePtr(excepted), foreign}) {
        auto entry = std::make_shared<weakNode>();
        entry->node = n;
        view->exceptionNodes.push_back(entry);
    }
    ui.down(at({0, 0}));
    ui.up(at({0, 0}));
    EXPECT_EQ(log[1], "under.began");
    EXPECT_EQ(view->exceptionNodes.size(), 1u);  // the node of no scene was dropped

    view->enableTouchFunction = false;
    log.clear();
    ui.down(at({0, 0}));
    ui.up(at({0, 0}));
    EXPECT_TRUE(log.empty());
}

class PageFollower : public SMScrollViewDelegate {
public:
    int scrolls = 0, settled = 0;
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { ++settled; }
};

TEST_F(CustomScrollViewTest, TheDelegateFollowsThePagesWhileItLives) {
    view->pagingEnabled = true;
    view->setContentSize({576 * 3, 480});
    auto follower = std::make_shared<PageFollower>();
    view->smDelegate = follower;
    EXPECT_FALSE(view->scrollViewShouldScrollToTop(*view));
    ui.down(at({-200, 0}));
    for (int x = -180; x <= 200; x += 20) ui.move(at({double(x), 0}));
    ui.up(at({200, 0}));
    ui.step(30);
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 576);
    EXPECT_DOUBLE_EQ(strip->position.x, 576);
    EXPECT_GT(follower->scrolls, 10);
    EXPECT_EQ(follower->settled, 1);

    follower.reset();
    view->setContentOffset({0, 0}, true);
    ui.step(30);
    EXPECT_DOUBLE_EQ(strip->position.x, 0);
}

TEST(CustomScrollViewLifetime, DestroyingTheViewTakesItsNodesOutOfTheScene) {
    auto scene = sk::Scene::create({768, 1024});
    auto strip = sk::Node::create();
    auto marker = sk::Node::create();
    scene->addChild(strip);
    scene->addChild(marker);
    {
        auto view = CustomScrollView::create(strip, ScrollDirection::vertical, {0, 0, 100, 100});
        auto entry = std::make_shared<weakNode>();
        entry->node = marker;
        view->exceptionNodes.push_back(entry);
        EXPECT_EQ(view->transform().a, 1);
    }
    EXPECT_EQ(strip->parent(), nullptr);
    EXPECT_EQ(marker->parent(), nullptr);
}

} // namespace
