// Painters of the application's views: a kind of view registered from a file of its own is
// drawn in screenshots and in the window, takes taps through its buttons, and sees keys while
// it is on screen, the front view first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Backend/ImGui/FontBook.h"
#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"
#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Backend/SdlEvents.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/ScopedDataDir.h"

namespace {

using backend::imgui::ButtonStyle;
using backend::imgui::Canvas;
using zmtest::pixelAt;
using zmtest::Rgba;

// A kind of view only these tests draw: a blue panel with a text and a button in its corner.
class Panel : public ui::View {
public:
    using ui::View::View;
    static std::shared_ptr<Panel> make(sk::Rect frame) { return std::make_shared<Panel>(frame); }
    std::string text, font = "HelveticaNeue";
    bool takesKeys = true;
    int taps = 0;
    std::vector<std::string> keys;
    static sk::Rect buttonRect(sk::Rect panel) { return {panel.minX() + 10, panel.minY() + 10, 120, 44}; }
};

void paintPanel(Panel& panel, Canvas& canvas) {
    const sk::Rect r = canvas.viewRect();
    canvas.fill(r, sk::Color::rgb255(0, 0, 255));
    canvas.text(panel.text, r, {panel.font, 60, sk::Color::white(), ui::TextAlignment::Center, true});
    if (canvas.button("Tap", Panel::buttonRect(r), ButtonStyle::Default))
        canvas.onMainQueue(panel, [](Panel& p) { ++p.taps; });
}

bool panelKey(Panel& panel, const sk::KeyEvent& key) {
    panel.keys.push_back(key.name);
    return panel.takesKeys;
}

class PainterTest : public ::testing::Test {
protected:
    std::unique_ptr<backend::imgui::Registration> registration =
        std::make_unique<backend::imgui::Registration>(backend::imgui::viewPainter<Panel>(paintPanel, panelKey));
};

sk::ScenePtr solidScene(sk::Color color) {
    auto scene = sk::Scene::create({768, 1024});
    scene->addChild(sk::SpriteNode::withColor(color, {768, 1024}));
    return scene;
}

TEST_F(PainterTest, ARegisteredKindIsDrawnInScreenshotsWhileItsRegistrationLives) {
    zmtest::UiHarness ui;
    ui.headless.present(solidScene(sk::Color::white()));
    auto root = ui.launch();
    root->view()->addSubview(Panel::make({100, 300, 250, 200}));
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), 300, 450).near({0, 0, 255, 255}, 2));
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), 50, 50).near({255, 255, 255, 255}, 2));
    registration.reset();
    EXPECT_TRUE(pixelAt(ui.headless.screenshot(1), 300, 450).near({255, 255, 255, 255}, 2));
}

TEST_F(PainterTest, AFontFirstAskedForInAFrameIsDrawnInThatFrame) {
    zmtest::UiHarness ui;
    ui.headless.present(solidScene(sk::Color::white()));
    auto root = ui.launch();
    auto panel = Panel::make({0, 200, 450, 300});
    panel->text = "Orbit";
    panel->font = "Orbitron Bold";
    root->view()->addSubview(panel);
    fnd::Image first = ui.headless.screenshot(1);
    fnd::Image again = ui.headless.screenshot(1);
    EXPECT_EQ(first.rgba, again.rgba);
    int white = 0;
    for (int y = 300; y < 400; ++y)
        for (int x = 0; x < 450; ++x) white += pixelAt(first, x, y).r > 200;
    EXPECT_GT(white, 500);
}

// One line of an outside text, cut to its box: a share link of 80,000 characters, a store id
// of 300,000 digits, a name of 100,000 two-byte characters. A frame measures a few times the
// part that fits, never the whole text.
class Line : public ui::View {
public:
    using ui::View::View;
    std::string text;
};

TEST(CanvasTextLine, ALongTextIsCutWithoutMeasuringItWhole) {
    const backend::imgui::Registration line(backend::imgui::viewPainter<Line>([](Line& view, Canvas& canvas) {
        canvas.textLine(view.text, canvas.viewRect(), {"HelveticaNeue", 18, sk::Color::white()});
    }));
    zmtest::UiHarness ui;
    ui.headless.present(solidScene(sk::Color::black()));
    auto root = ui.launch();
    auto view = std::make_shared<Line>(sk::Rect{20, 300, 400, 40});
    root->view()->addSubview(view);
    std::string name;
    for (int i = 0; i < 100000; ++i) name += "\u00e9";
    for (const std::string& text : {"https://example.com/" + std::string(80000, 'a'), std::string(300000, '7'), name}) {
        view->text = text;
        const uint64_t before = backend::imgui::measuredTextBytes();
        const fnd::Image shot = ui.headless.screenshot(1);
        EXPECT_LT(backend::imgui::measuredTextBytes() - before, 20000u) << text.size();
        int lit = 0;
        for (int x = 20; x < 420; ++x) lit += pixelAt(shot, x, 320).r > 128;
        EXPECT_GT(lit, 20) << text.size();  // the cut line is drawn
    }
}

zmtest::PlatformHarness headlessApp() {
    return zmtest::PlatformHarness(backend::null::NullBackend().createPlatform(sk::DevicePreset::phone(), "keys"));
}

TEST_F(PainterTest, KeysGoToTheViewsOnScreenFrontFirst) {
    auto app = headlessApp();
    sk::Platform& platform = *app.platform;
    auto back = Panel::make({0, 0, 200, 200}), front = Panel::make({0, 0, 100, 100});
    app.root->view()->addSubview(back);
    app.root->view()->addSubview(front);
    std::vector<std::string> game;
    platform.onKey = [&](const sk::KeyEvent& k) { game.push_back(k.name); };

    platform.dispatchKey({sk::Key::Other, "A", true, false});
    front->takesKeys = false;
    platform.dispatchKey({sk::Key::Other, "B", true, false});
    back->takesKeys = false;
    platform.dispatchKey({sk::Key::Other, "C", true, false});
    front->hidden = true;  // a hidden view takes no keys
    platform.dispatchKey({sk::Key::Other, "D", true, false});
    EXPECT_EQ(front->keys, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(back->keys, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(game, (std::vector<std::string>{"C", "D"}));
}

TEST(AlertKeys, EnterAndEscapeAnswerTheAlertAndNoPressReachesTheGame) {
    auto app = headlessApp();
    sk::Platform& platform = *app.platform;
    std::vector<std::string> taps, game;
    platform.onKey = [&](const sk::KeyEvent& k) { game.push_back(k.name); };
    auto ask = [&] {
        auto alert = ui::AlertController::make("Quit?", "", ui::AlertControllerStyle::Alert);
        alert->addAction(ui::AlertAction::make("Stay", ui::AlertActionStyle::Cancel,
                                               [&](ui::AlertAction& a) { taps.push_back(a.title); }));
        alert->addAction(ui::AlertAction::make("Quit", ui::AlertActionStyle::Default,
                                               [&](ui::AlertAction& a) { taps.push_back(a.title); }));
        app.root->presentViewController(alert, false);
    };
    ask();
    platform.dispatchKey({sk::Key::Space, "Space", true, false});
    platform.dispatchKey({sk::Key::Enter, "Return", true, false});
    platform.view().step();
    EXPECT_EQ(taps, (std::vector<std::string>{"Quit"}));
    ask();
    platform.dispatchKey({sk::Key::Escape, "Escape", true, false});
    platform.view().step();
    EXPECT_EQ(taps, (std::vector<std::string>{"Quit", "Stay"}));
    EXPECT_TRUE(game.empty());
    platform.dispatchKey({sk::Key::Other, "A", true, false});  // no alert: the game has it
    EXPECT_EQ(game, (std::vector<std::string>{"A"}));
}

TEST_F(PainterTest, TheWindowDrawsThePainterAndItsButtonTakesAClick) {
    zmtest::PlatformHarness app(backend::sdl::SdlBackend().createPlatform(sk::DevicePreset::phone(), "painter"));
    if (!app.platform) GTEST_SKIP() << "no video";
    auto& window = static_cast<backend::sdl::SdlPlatform&>(*app.platform);
    window.view().presentScene(solidScene(sk::Color::red()));
    auto panel = Panel::make({100, 300, 250, 200});
    app.root->view()->addSubview(panel);

    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    const SDL_Rect fit = backend::sdl::fitRect(window.view().size(), w, h);
    const sk::Rect button = Panel::buttonRect({100, 300, 250, 200});
    const int x = fit.x + int(button.midX() * fit.w / window.view().size().width);
    const int y = fit.y + int(button.midY() * fit.h / window.view().size().height);
    window.renderFrame();
    window.handleEvent(zmtest::mouseEvent(SDL_MOUSEMOTION, x, y));
    window.handleEvent(zmtest::mouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    window.renderFrame();
    window.handleEvent(zmtest::mouseEvent(SDL_MOUSEBUTTONUP, x, y));
    window.renderFrame();
    EXPECT_EQ(panel->taps, 0);  // taps run on the main queue, outside drawing
    window.view().step();
    EXPECT_EQ(panel->taps, 1);

    // A screenshot meanwhile draws the panel without taking the window's input.
    fnd::Image shot = window.view().screenshot(1);
    EXPECT_TRUE(pixelAt(shot, 300, 450).near({0, 0, 255, 255}, 2)) << pixelAt(shot, 300, 450);
    window.renderFrame();
    window.view().step();
    EXPECT_EQ(panel->taps, 1);
}

// In a window drawn on the CPU (a virtual display), a panel standing over the game is drawn with
// the frame, only where it or what lies under it changed: over a still scene nothing is drawn
// frame after frame, a change beside it or in its text is drawn alone, and a panel that covers
// the view hides every change of the scene. What the window shows is the screenshot's.
TEST_F(PainterTest, InTheWindowAStandingPanelIsDrawnWhereItOrWhatIsUnderItChanged) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // named, so the platform accepts a window nobody sees
    zmtest::ScopedDataDir data;             // the window keeps its placement in the store
    zmtest::PlatformHarness app(backend::sdl::SdlBackend().createPlatform(sk::DevicePreset::phone(), "painter"));
    ASSERT_TRUE(app.platform);
    auto& window = static_cast<backend::sdl::SdlPlatform&>(*app.platform);
    ASSERT_EQ(window.windowRenderer()->drawer(), backend::sdl::WindowDrawer::Cpu);
    auto scene = solidScene(sk::Color::red());
    auto mover = sk::SpriteNode::withColor(sk::Color::green(), {40, 40});
    mover->position = {-200, 400};  // top left, away from the panel
    scene->addChild(mover);
    window.view().presentScene(scene);
    auto panel = Panel::make({100, 300, 250, 200});
    panel->text = "Wait";
    app.root->view()->addSubview(panel);
    SDL_SetWindowSize(window.window(), 450, 800);  // the phone's points, a pixel each
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    const SDL_Rect view = backend::sdl::fitRect(window.view().size(), w, h);
    const int64_t all = int64_t(w) * h;
    auto frame = [&]() -> const backend::sdl::SdlWindowRenderer::FrameStats& {
        window.renderFrame();
        return window.windowRenderer()->lastFrame();
    };

    EXPECT_TRUE(frame().drew);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame().drew) << "standing over a still scene " << i;
    mover->position = {-180, 400};
    EXPECT_GT(frame().drawnPixels, 0);
    EXPECT_LT(window.windowRenderer()->lastFrame().drawnPixels, all / 50) << "the sprite's place alone";
    panel->text = "Go";
    EXPECT_GT(frame().drawnPixels, 0);
    EXPECT_LT(window.windowRenderer()->lastFrame().drawnPixels, 250 * 200) << "less than the panel";
    EXPECT_FALSE(frame().drew);

    // What the window shows is what a screenshot shows.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window.window()), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(surface);
    const fnd::Image shot = window.view().screenshot(1);
    ASSERT_EQ(shot.width, view.w);
    ASSERT_EQ(shot.height, view.h);
    int differing = 0;
    for (int y = 0; y < view.h; ++y)
        for (int x = 0; x < view.w; ++x) {
            const auto* p = static_cast<const uint8_t*>(surface->pixels) + (view.y + y) * surface->pitch + (view.x + x) * 4;
            differing += !pixelAt(shot, x, y).near({p[0], p[1], p[2], 255}, 1);
        }
    SDL_FreeSurface(surface);
    EXPECT_EQ(differing, 0);

    // A panel over the whole view: the scene's changes under it draw nothing.
    auto cover = Panel::make(app.root->view()->bounds());
    app.root->view()->addSubview(cover);
    frame();
    mover->position = {-160, 400};
    EXPECT_FALSE(frame().drew) << "hidden";
    cover->removeFromSuperview();
    EXPECT_EQ(frame().drawnPixels, int64_t(view.w) * view.h) << "shown whole again";
}

} // namespace
