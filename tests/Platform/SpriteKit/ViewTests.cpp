/*
 * Drives the sprite-kit View through a headless harness and checks its frame loop. It covers whole
 * 60 Hz steps built from accumulated time, the order of update, actions and main-queue work within
 * a frame, and touch delivery to the hit node. It also covers scene switching with a fade through
 * black, renderer notification and screenshots. RecordingScene and TouchBox write to one shared
 * log, so a single vector comparison checks both which receiver got an event and where it fell
 * relative to update calls. Tests that compare whole logs clear them after present, so didMove and
 * any earlier entries do not count.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/View.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"

using namespace sk;

namespace {

// Records what the frame does, in order.
class RecordingScene : public Scene {
public:
    RecordingScene() : Scene(Size(768, 1024)) {}
    std::vector<std::string> log;
    void update(double) override { log.push_back("update"); }
    void didMoveToView(View&) override { log.push_back("didMove"); }
    void willMoveFromView(View&) override { log.push_back("willMove"); }
    void touchesBegan(const Touches&) override { log.push_back("scene began"); }
    void touchesEnded(const Touches&) override { log.push_back("scene ended"); }
};

// Logs each touch phase as its name, the phase and the first touch's scene position; log must
// point at a live vector before any touch arrives, since it is dereferenced directly.
class TouchBox : public SpriteNode {
public:
    std::vector<std::string>* log = nullptr;
    void touchesBegan(const Touches& t) override { log->push_back(name + " began " + at(t)); }
    void touchesMoved(const Touches& t) override { log->push_back(name + " moved " + at(t)); }
    void touchesEnded(const Touches& t) override { log->push_back(name + " ended " + at(t)); }
    void touchesCancelled(const Touches&) override { log->push_back(name + " cancelled"); }
    // The int casts truncate, so a touch at (100.7, 20.2) is logged as "100,20".
    static std::string at(const Touches& t) {
        return std::to_string(int(t[0].sceneLocation.x)) + "," + std::to_string(int(t[0].sceneLocation.y));
    }
};

// Builds a 100 by 100 interactive box placed at the given scene point; it keeps only a pointer to
// log, so log must outlive the box.
std::shared_ptr<TouchBox> touchBox(const std::string& name, Point at, std::vector<std::string>& log) {
    auto box = std::make_shared<TouchBox>();
    box->name = name;
    box->size = {100, 100};
    box->position = at;
    box->userInteractionEnabled = true;
    box->log = &log;
    return box;
}

} // namespace

TEST(View, AdvancesInWholeFixedSteps) {
    zmtest::Headless headless;
    View& view = headless.view();
    // At 60 steps a second, 0.1 s is exactly six frames.
    view.advance(0.1);
    EXPECT_EQ(view.frameCount(), 6u);
    // Two half steps of 1/120 s show that a partial step is carried over, not dropped or rounded
    // up: the first leaves the count at 6 and the second completes frame 7.
    view.advance(1.0 / 120);
    EXPECT_EQ(view.frameCount(), 6u);
    view.advance(1.0 / 120);
    EXPECT_EQ(view.frameCount(), 7u);
    // Sixty more whole steps give 67, and currentTime matches 67 steps of 1/60 s.
    for (int i = 0; i < 60; ++i) view.advance(1.0 / 60);
    EXPECT_EQ(view.frameCount(), 67u);
    EXPECT_NEAR(view.currentTime(), 67.0 / 60, 1e-9);
}

TEST(View, FrameRunsUpdateThenActionsThenMainQueue) {
    zmtest::Headless headless;
    auto scene = std::make_shared<RecordingScene>();
    headless.present(scene);
    scene->runAction(Action::repeatForever(Action::run([&] { scene->log.push_back("action"); })));
    fnd::DispatchQueue::main().async([&] { scene->log.push_back("main"); });
    // Clearing after present leaves only the entries of the one step below.
    scene->log.clear();
    headless.step();
    EXPECT_EQ(scene->log, (std::vector<std::string>{"update", "action", "main"}));
}

// Saves during a frame reach the file at the frame's end, once.
TEST(View, AFrameWritesTheStoreAtItsEnd) {
    zmtest::Headless headless;
    zmtest::TempDir dir;
    fnd::UserDefaults store(dir.file("Preferences.json"));
    auto scene = std::make_shared<RecordingScene>();
    headless.present(scene);
    // Starts true, so the check below also fails if the task never ran.
    bool writtenDuringFrame = true;
    fnd::DispatchQueue::main().async([&] {
        for (int i = 1; i <= 3; ++i) {
            store.setInteger(i, "n");
            store.synchronize();
        }
        // Checked inside the frame, after three synchronize calls: the file must not exist yet,
        // because the write waits for the frame's end.
        writtenDuringFrame = fnd::Files::exists(store.path());
    });
    headless.step();
    EXPECT_FALSE(writtenDuringFrame);
    store.waitForPendingWrite();
    // A fresh store reading the same file sees only the last value, 3.
    EXPECT_EQ(fnd::UserDefaults(store.path()).integerForKey("n"), 3);
}

TEST(View, TouchGoesToHitNodeWhichKeepsIt) {
    zmtest::Headless headless;
    auto scene = std::make_shared<RecordingScene>();
    auto left = touchBox("left", {-100, 0}, scene->log), right = touchBox("right", {100, 0}, scene->log);
    scene->addChild(left);
    scene->addChild(right);
    headless.present(scene);
    scene->log.clear();

    View& view = headless.view();
    // These calls take scene coordinates; nothing is delivered until the step below.
    view.touchDownAtScene({-100, 10});
    view.touchMoveAtScene({100, 10});  // over the other box: still the first one's touch
    view.touchUpAtScene({100, 20});
    headless.step();
    // The expected log shows this tap's began and ended each followed by an update, so the tap
    // spans two frames.
    headless.tapAtScene({0, -400});  // nothing there: the scene
    // View points: the top-left corner of the phone screen is scene (-288, 512).
    view.touchDown({0, 0});
    view.touchUp({0, 0});
    headless.step();
    // Input is delivered at the start of the next frame, before the scene's update.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"left began -100,10", "left moved 100,10", "left ended 100,20",
                                                     "update", "scene began", "update", "scene ended", "update",
                                                     "scene began", "scene ended", "update"}));
    // The view is 450 by 800 points and the 768 by 1024 scene fills it at 1.28 scene units per
    // point (1024 / 800). That makes 576 units visible across, with 96 cropped on each side, and
    // the origin is the scene centre with y up. So (0, 0) maps to (-288, 512), and scene (288,
    // -512) maps back to the bottom-right corner (450, 800).
    EXPECT_EQ(view.convertPointToScene({0, 0}), Point(-288, 512));
    EXPECT_EQ(view.convertPointFromScene({288, -512}), Point(450, 800));

    // A touch whose receiver leaves the tree mid-way ends quietly.
    scene->log.clear();
    view.touchDownAtScene({100, 0});
    headless.step();
    right->removeFromParent();
    // With the box detached and released, the touch-up reaches neither the box nor the scene; only
    // the two updates follow its began.
    right.reset();
    view.touchUpAtScene({100, 0});
    headless.step();
    EXPECT_EQ(scene->log, (std::vector<std::string>{"right began 100,0", "update", "update"}));
}

TEST(View, PresentingSwitchesScenesAndOnlyThePresentedOneAdvances) {
    zmtest::Headless headless;
    auto first = std::make_shared<RecordingScene>(), second = std::make_shared<RecordingScene>();
    headless.present(first);
    int firstActions = 0, secondActions = 0;
    first->runAction(Action::repeatForever(Action::run([&] { ++firstActions; })));
    second->runAction(Action::repeatForever(Action::run([&] { ++secondActions; })));
    // Two frames run the first scene's action twice.
    headless.step(2);
    // Even with a 1.0 s transition, willMove, didMove and the switch of scene() happen at once,
    // not at the transition's end.
    headless.view().presentScene(second, 1.0);
    EXPECT_EQ(first->log.back(), "willMove");
    EXPECT_EQ(second->log.back(), "didMove");
    EXPECT_EQ(headless.view().scene(), second);
    EXPECT_EQ(first->view(), nullptr);
    EXPECT_EQ(second->view(), &headless.view());
    // During these 30 frames the outgoing scene's count stays at 2 while the new scene's actions
    // run every frame.
    headless.step(30);
    EXPECT_EQ(firstActions, 2);
    EXPECT_EQ(secondActions, 30);
}

// A renderer set while a scene is shown hears of that scene as of one presented (it readies
// the scene's images there); one set before any scene hears nothing until one is presented.
TEST(View, ARendererSetWhileASceneIsShownHearsOfIt) {
    struct Listening : Renderer {
        std::vector<const Scene*> presented;
        void render(const DrawList&) override {}
        fnd::Image rasterize(const DrawList&, int, int) override { return {}; }
        void willPresent(const Scene& scene) override { presented.push_back(&scene); }
    };
    auto scene = std::make_shared<RecordingScene>();
    auto early = std::make_shared<Listening>();
    View view({450, 800});
    view.setRenderer(early);
    EXPECT_TRUE(early->presented.empty());
    view.presentScene(scene);
    auto late = std::make_shared<Listening>();
    // Setting a renderer while a scene is shown calls willPresent on it for that scene; early is
    // not told a second time.
    view.setRenderer(late);
    EXPECT_EQ(early->presented, std::vector<const Scene*>{scene.get()});
    EXPECT_EQ(late->presented, std::vector<const Scene*>{scene.get()});
    view.setRenderer(nullptr);
}

TEST(View, FadeGoesThroughBlackAndASecondSwitchDropsTheOldFadeOut) {
    zmtest::Headless headless;
    // A 2000 by 2000 sprite covers the whole scene, so the centre pixel shows just its colour.
    auto colored = [](Color c) {
        auto scene = Scene::create({768, 1024});
        scene->addChild(SpriteNode::withColor(c, {2000, 2000}));
        return scene;
    };
    auto red = colored(Color::red()), green = colored(Color::green()), blue = colored(Color::blue());
    headless.present(red);
    // (225, 400) is the centre of the 450 by 800 screenshot.
    auto centre = [&] { return zmtest::pixelAt(headless.screenshot(), 225, 400); };
    EXPECT_TRUE(centre().near({255, 0, 0, 255}, 1));

    headless.view().presentScene(green, 1.0);
    // A 1.0 s fade is 60 frames: 30 fade the old scene to black and 30 fade the new one in. After
    // 15 frames red is at half, about 128; after 45 in all, green is halfway up.
    headless.step(15);  // a quarter: the old scene half faded out
    EXPECT_TRUE(centre().near({128, 0, 0, 255}, 4)) << centre();
    headless.step(30);  // three quarters: the new scene half faded in
    EXPECT_TRUE(centre().near({0, 128, 0, 255}, 4)) << centre();

    headless.view().presentScene(blue, 1.0);
    // The second switch starts from green as currently shown, so one frame later green is still
    // near full and red plays no part.
    headless.step(1);  // green is the one fading out now, red is gone
    EXPECT_GT(centre().g, 200) << centre();
    headless.step(60);
    EXPECT_FALSE(headless.view().isTransitioning());
    EXPECT_TRUE(centre().near({0, 0, 255, 255}, 1));
}

TEST(View, ScreenshotHasTheViewSizeTimesScale) {
    zmtest::Headless headless;
    headless.present(Scene::create({768, 1024}));
    auto image = headless.screenshot(0.5);
    // Scale 0.5 halves the 450 by 800 view to 225 by 400.
    EXPECT_EQ(image.width, 225);
    EXPECT_EQ(image.height, 400);
    // Taking a screenshot does not count as a rendered frame; only render does.
    EXPECT_EQ(headless.renderer().framesRendered(), 0u);
    headless.render();
    EXPECT_EQ(headless.renderer().framesRendered(), 1u);
}
