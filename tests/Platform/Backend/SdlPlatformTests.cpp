#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Backend/Null/NullPlatform.h"
#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"
#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Backend/SdlEvents.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/Desktop/WindowPlacement.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "Support/DecodeGate.h"
#include "Support/Headless.h"
#include "Support/ScopedDataDir.h"

using namespace sk;
using backend::null::NullPlatform;
using backend::sdl::fitRect;
using backend::sdl::SdlPlatform;

namespace {

class LoggingScene : public Scene {
public:
    LoggingScene() : Scene(Size(768, 1024)) {}
    std::vector<std::string> log;
    void touchesBegan(const Touches& t) override { log.push_back("began " + where(t)); }
    void touchesMoved(const Touches& t) override { log.push_back("moved " + where(t)); }
    void touchesEnded(const Touches& t) override { log.push_back("ended " + where(t)); }
    static std::string where(const Touches& t) {
        return std::to_string(int(std::lround(t[0].sceneLocation.x))) + "," +
               std::to_string(int(std::lround(t[0].sceneLocation.y)));
    }
};

// The window backend on SDL's dummy video driver (the tests' environment).
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // named, so the platform accepts a window nobody sees
        platform_ = SdlPlatform::open(DevicePreset::phone(), "test");
        ASSERT_TRUE(platform_);
        scene_ = std::make_shared<LoggingScene>();
        platform_->view().presentScene(scene_);
        SDL_SetWindowSize(platform_->window(), 900, 1600);  // twice the phone screen
        SDL_GetWindowSize(platform_->window(), &w_, &h_);
    }
    void mouse(Uint32 type, int x, int y) { platform_->handleEvent(zmtest::mouseEvent(type, x, y)); }
    void key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        platform_->handleEvent(e);
    }
    void TearDown() override { input::InputMap::shared().responder = nullptr; }
    zmtest::ScopedDataDir data_;  // the window keeps its placement in the store
    std::unique_ptr<SdlPlatform> platform_;
    std::shared_ptr<LoggingScene> scene_;
    int w_ = 0, h_ = 0;
};

} // namespace

TEST(FitRect, LetterboxesTheScreenInAnyWindow) {
    struct Case {
        int w, h;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {450, 800, {0, 0, 450, 800}},
        {1000, 800, {275, 0, 450, 800}},
        {900, 2000, {0, 200, 900, 1600}},
        {225, 400, {0, 0, 225, 400}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = fitRect({450, 800}, c.w, c.h);
        EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.w << "x" << c.h;
    }
}

TEST_F(SdlPlatformTest, MouseIsOneTouchInScenePoints) {
    mouse(SDL_MOUSEBUTTONDOWN, w_ / 2, h_ / 2);
    mouse(SDL_MOUSEMOTION, w_ / 2, 0);
    mouse(SDL_MOUSEBUTTONUP, w_ / 2, 0);
    mouse(SDL_MOUSEMOTION, 0, 0);  // no button held: no touch
    platform_->view().step();
    ASSERT_EQ(scene_->log.size(), 3u);
    EXPECT_EQ(scene_->log[0], "began 0,0");
    EXPECT_EQ(scene_->log[1], "moved 0,512");
    EXPECT_EQ(scene_->log[2], "ended 0,512");
}

TEST_F(SdlPlatformTest, KeysGoToTheInputMapAndTheCallbackButFullscreenKeysStop) {
    std::vector<std::string> keys;
    std::vector<input::Command> commands;
    platform_->onKey = [&](const KeyEvent& k) {
        keys.push_back(std::string(k.down ? "down " : "up ") + (k.key == Key::Escape ? "back" : k.name));
    };
    input::InputMap::shared().responder = [&](input::Command c) { return commands.push_back(c), true; };
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_PAGEDOWN);
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);  // fullscreen: no throw, no callback
    key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYDOWN, SDLK_F11);
    platform_->view().step();
    EXPECT_TRUE(scene_->log.empty());  // the platform taps nothing itself
    EXPECT_EQ(commands, (std::vector<input::Command>{input::Command::Throw, input::Command::Back, input::Command::PageDown}));
    EXPECT_EQ(keys, (std::vector<std::string>{"down Space", "up Space", "down back", "down PageDown"}));
    // Two toggles: back where it started.
    EXPECT_EQ(SDL_GetWindowFlags(platform_->window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlPlatformTest, TheWindowKeepsItsSizeAcrossRuns) {
    SDL_SetWindowSize(platform_->window(), 500, 700);
    platform_.reset();
    auto saved = input::WindowPlacement::load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 500);
    EXPECT_EQ(saved->height, 700);
    platform_ = SdlPlatform::open(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform_);
    int w = 0, h = 0;
    SDL_GetWindowSize(platform_->window(), &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 700);
}

TEST_F(SdlPlatformTest, AStoredWindowLargerThanTheDisplayIsFittedToIt) {
    platform_.reset();
    input::WindowPlacement{50, 20, 16384, 16384, false}.save();
    platform_ = SdlPlatform::open(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform_);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(platform_->window(), &w, &h);
    EXPECT_EQ(w, usable.w);
    EXPECT_EQ(h, usable.h);
    platform_.reset();
    auto saved = input::WindowPlacement::load();  // and saved again fitted
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, usable.w);
    EXPECT_EQ(saved->height, usable.h);
}

// The first frame waits for nothing it does not show: the game controllers start once it is.
TEST_F(SdlPlatformTest, ControllersStartAfterTheFirstFrame) {
    platform_.reset();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    platform_ = SdlPlatform::open(DevicePreset::phone(), "test");
    ASSERT_TRUE(platform_);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    platform_->renderFrame();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(SdlPlatformTest, GameControllerButtonsComeAsKeys) {
    std::vector<std::string> keys;
    platform_->onKey = [&](const KeyEvent& k) { keys.push_back(std::string(k.down ? "down " : "up ") + k.name); };
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                         SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_X}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        platform_->handleEvent(e);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"down Controller A", "down Controller B", "down Controller Start",
                                              "down Controller Down"}));
}

TEST_F(SdlPlatformTest, WindowEventsQuitAndTheKeyFilter) {
    std::vector<WindowEvent> events;
    platform_->onWindowEvent = [&](WindowEvent e) { events.push_back(e); };
    for (Uint8 id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                     SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN})
        platform_->handleEvent(zmtest::windowEvent(id));
    // A hidden window counts as minimised.
    EXPECT_EQ(events, (std::vector<WindowEvent>{WindowEvent::FocusLost, WindowEvent::Minimized, WindowEvent::Restored,
                                                WindowEvent::FocusGained, WindowEvent::Minimized, WindowEvent::Restored}));

    // A key the filter takes reaches neither the input map nor the callback.
    std::vector<std::string> filtered, passed;
    platform_->keyFilter = [&](const KeyEvent& k) { return filtered.push_back(k.name), k.key == Key::Space; };
    platform_->onKey = [&](const KeyEvent& k) { passed.push_back(k.name); };
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_a);
    platform_->view().step();
    EXPECT_EQ(filtered, (std::vector<std::string>{"Space", "A"}));
    EXPECT_EQ(passed, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(scene_->log.empty());

    EXPECT_TRUE(platform_->pumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(platform_->pumpEvents());
}

TEST(WindowDrawerChoice, TheVariableForcesOneAndCpuOpenGlDriversAreKnown) {
    using backend::sdl::WindowDrawer;
    EXPECT_EQ(backend::sdl::forcedWindowDrawer("cpu"), WindowDrawer::Cpu);
    EXPECT_EQ(backend::sdl::forcedWindowDrawer("GPU"), WindowDrawer::Gpu);
    for (const char* other : {"", "auto", "opengl", "cpux"}) EXPECT_FALSE(backend::sdl::forcedWindowDrawer(other)) << other;
    EXPECT_FALSE(backend::sdl::forcedWindowDrawer(nullptr));

    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
        EXPECT_TRUE(backend::sdl::isCpuOpenGl(cpu)) << cpu;
    for (const char* gpu : {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
        EXPECT_FALSE(backend::sdl::isCpuOpenGl(gpu)) << gpu;
}

// Without an accelerated renderer (the dummy driver has none, even when asked for one) the
// frame is drawn on the CPU into the window's own pixels: the view letterboxed in black, its
// colours in the window's channel order.
TEST_F(SdlPlatformTest, WithoutAGraphicsCardTheFrameIsDrawnOnTheCpuIntoTheWindow) {
    for (const char* forced : {"", "gpu"}) {
        setenv(backend::sdl::kWindowDrawerVariable, forced, 1);
        platform_ = SdlPlatform::open(DevicePreset::phone(), "test");
        unsetenv(backend::sdl::kWindowDrawerVariable);
        ASSERT_TRUE(platform_);
        ASSERT_EQ(platform_->windowRenderer()->drawer(), backend::sdl::WindowDrawer::Cpu) << forced;
        SDL_SetWindowSize(platform_->window(), 1000, 1600);  // a 50-pixel band each side

        fnd::Image halves;  // red on the left, blue on the right
        halves.width = 2;
        halves.height = 1;
        halves.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        auto scene = Scene::create({768, 1024});
        auto sprite = SpriteNode::withTexture(Texture::fromImage(halves), {768, 1024});
        scene->addChild(sprite);
        platform_->view().presentScene(scene);
        platform_->renderFrame();
        EXPECT_TRUE(platform_->windowRenderer()->lastFrame().drew);
        platform_->renderFrame();
        EXPECT_FALSE(platform_->windowRenderer()->lastFrame().drew) << "nothing changed, nothing drawn";
        sprite->position = {-96, 0};  // 100 window pixels to the left
        platform_->renderFrame();
        EXPECT_TRUE(platform_->windowRenderer()->lastFrame().drew);
        sprite->position = {0, 0};
        platform_->renderFrame();
        platform_->handleEvent(zmtest::windowEvent(SDL_WINDOWEVENT_EXPOSED));
        platform_->renderFrame();
        EXPECT_TRUE(platform_->windowRenderer()->lastFrame().drew) << "uncovered: shown again";

        SDL_Surface* surface = SDL_GetWindowSurface(platform_->window());
        ASSERT_TRUE(surface);
        ASSERT_EQ(surface->w, 1000);
        auto at = [&](int x, int y) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                        size_t(surface->format->BytesPerPixel));
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        EXPECT_EQ(at(300, 800), (std::array<int, 3>{255, 0, 0})) << forced;
        EXPECT_EQ(at(700, 800), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(at(10, 800), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(at(990, 100), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(platform_->windowRenderer()->textureBytes(), 0u) << "no second copy of the images";
    }
}

// Decoded images the window's frames have not used for a minute or two are released: the
// picture of a node taken out of the scene goes, the one drawn stays.
TEST_F(SdlPlatformTest, ImagesTheFramesNoLongerUseAreReleasedWithinTwoMinutes) {
    auto image = [](const char* name, Color color) {
        auto source = TextureSource::onDemand(2, 2, name, [color] { return std::optional(zmtest::solidImage(2, 2, color)); });
        return std::make_shared<Texture>(source, Rect(0, 0, 1, 1), 1.0, name);
    };
    auto gone = image("gone", Color::red()), stays = image("stays", Color::blue());
    auto now = std::chrono::steady_clock::now();
    platform_->windowRenderer()->setClock([&now] { return now; });
    auto framesFor = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            now += std::chrono::seconds(1);
            platform_->renderFrame();
        }
    };
    auto scene = Scene::create({768, 1024});
    auto taken = SpriteNode::withTexture(gone, {100, 100});
    scene->addChild(taken);
    scene->addChild(SpriteNode::withTexture(stays, {100, 100}));
    platform_->view().presentScene(scene);
    framesFor(3);
    ASSERT_TRUE(gone->source()->isResident());
    taken->removeFromParent();
    framesFor(50);
    EXPECT_TRUE(gone->source()->isResident()) << "within the first minute";
    framesFor(70);
    EXPECT_FALSE(gone->source()->isResident());
    EXPECT_TRUE(stays->source()->isResident());
}

// A frame that misses an image is drawn but held (the window keeps the last frame it showed),
// for a quarter of a second of wall clock at most, however many frames that is: a new scene,
// and a popup that appears in a scene shown whole, first show complete. The frame after the
// hold waits for its images and shows them all; the next image on its way holds frames again.
TEST_F(SdlPlatformTest, FramesThatMissAnImageAreHeldAQuarterSecondAtMostThenShownWhole) {
    auto gatedSprite = [](zmtest::DecodeGate& gate) {
        auto texture = std::make_shared<Texture>(zmtest::gatedSource(gate, Color::red()), Rect(0, 0, 1, 1), 1.0, "gated");
        return SpriteNode::withTexture(texture, {200, 200});
    };
    // The hold's clock, moved by hand: a millisecond a frame unless set.
    auto now = std::chrono::steady_clock::now();
    platform_->windowRenderer()->setClock([&now] { return now; });
    auto frame = [&]() -> const backend::sdl::SdlWindowRenderer::FrameStats& {
        now += std::chrono::milliseconds(1);
        platform_->renderFrame();
        return platform_->windowRenderer()->lastFrame();
    };
    auto decoded = [](zmtest::DecodeGate& gate) {
        gate.openNow();
        return fnd::DispatchQueue::global().waitUntilIdle();
    };
    // Frames held for 0.25 s: 40 held over 80 ms and one at 249 ms, then the one at 0.25 s waits for the image,
    // which comes 20 ms later (opened on another thread), and shows it.
    auto heldForAQuarterThenWhole = [&](zmtest::DecodeGate& gate) {
        const auto first = now + std::chrono::milliseconds(1);
        for (int i = 0; i < 40; ++i) {
            EXPECT_TRUE(frame().held) << i;
            now += std::chrono::milliseconds(1);
        }
        now = first + std::chrono::milliseconds(248);  // the next frame, 249 ms after the first
        EXPECT_TRUE(frame().held) << "a frame short of the quarter";
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.openNow();
        });
        const auto& last = frame();
        opener.join();
        EXPECT_FALSE(last.held);
        EXPECT_EQ(last.textures.missing, 0) << "shown whole, never without the image";
        ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    };

    zmtest::DecodeGate first, popup, slow, next;
    auto scene = Scene::create({768, 1024});
    scene->addChild(gatedSprite(first));
    platform_->view().presentScene(scene);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame().held) << i;
    ASSERT_TRUE(decoded(first));
    EXPECT_FALSE(frame().held);
    EXPECT_EQ(platform_->windowRenderer()->lastFrame().textures.missing, 0);

    // A popup appears in the scene shown whole: held until its image is there.
    scene->addChild(gatedSprite(popup));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame().held) << i;
    ASSERT_TRUE(decoded(popup));
    EXPECT_FALSE(frame().held);
    EXPECT_EQ(platform_->windowRenderer()->lastFrame().textures.missing, 0);

    // An image that takes longer: a quarter of a second held, then shown whole.
    scene->addChild(gatedSprite(slow));
    heldForAQuarterThenWhole(slow);
    EXPECT_FALSE(frame().held);

    auto second = Scene::create({768, 1024});
    second->addChild(gatedSprite(next));
    platform_->view().presentScene(second);
    heldForAQuarterThenWhole(next);

    // Through a fade, the frames before the scene shows (the old one fading out, then the
    // black between) are complete.
    zmtest::DecodeGate faded;
    auto third = Scene::create({768, 1024});
    third->addChild(gatedSprite(faded));
    platform_->view().presentScene(third, 0.6);
    for (int i = 0; i <= 18; ++i) {
        EXPECT_FALSE(frame().held) << i;
        platform_->view().advance(1.0 / 60);
    }
    EXPECT_TRUE(frame().held) << "the scene shows with an image on its way";
    ASSERT_TRUE(decoded(faded));
    EXPECT_FALSE(frame().held);
    EXPECT_EQ(platform_->windowRenderer()->lastFrame().textures.missing, 0);
}

// A presented scene's hidden images (its popups') are decoded ahead once it has shown a
// complete frame, as the copies the window samples at its scale, and kept while the scene is
// shown: a popup then shows in its first frame, whole.
TEST_F(SdlPlatformTest, APresentedScenesPopupImagesAreDecodedAheadAsTheCopiesDrawnAndKept) {
    const size_t savedBudget = TextureSource::memoryBudget();
    // 4 texels a point, the scene at 1.5625 window pixels a point (768 x 1024 filling a
    // 900 x 1600 window's 450 x 800 points): drawn shrunk by 2.56, from the half.
    auto popupImage = TextureSource::onDemand(16, 16, "popup", [] { return std::optional(zmtest::solidImage(16, 16, Color::red())); });
    auto popup = SpriteNode::withTexture(std::make_shared<Texture>(popupImage, Rect(0, 0, 1, 1), 4.0, "popup"), {4, 4});
    popup->hidden = true;
    auto scene = Scene::create({768, 1024});
    scene->addChild(popup);
    platform_->view().presentScene(scene);
    platform_->renderFrame();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_TRUE(popupImage->halved()->isResident());
    EXPECT_FALSE(popupImage->isResident()) << "the copy drawn, not the image";

    // Kept: made over the budget, others go first, though used after it.
    auto other = [](const char* name) {
        return TextureSource::onDemand(8, 8, name, [] { return std::optional(zmtest::solidImage(8, 8, Color::blue())); });
    };
    auto plain = other("plain");
    ASSERT_TRUE(plain->pixels());
    TextureSource::setMemoryBudget(TextureSource::residentBytes());
    ASSERT_TRUE(other("later")->pixels());
    EXPECT_FALSE(plain->isResident());
    EXPECT_TRUE(popupImage->halved()->isResident());

    popup->hidden = false;
    platform_->renderFrame();
    EXPECT_FALSE(platform_->windowRenderer()->lastFrame().held);
    EXPECT_EQ(platform_->windowRenderer()->lastFrame().textures.missing, 0);
    TextureSource::setMemoryBudget(savedBudget);
}

// The images of nodes that show but draw nothing yet (an emitter before its first particle)
// are decoded ahead of need and kept like those a frame draws.
TEST_F(SdlPlatformTest, ImagesOfShownNodesThatDrawNothingYetAreReadiedAndKept) {
    const size_t savedBudget = TextureSource::memoryBudget();
    zmtest::DecodeGate gate;
    auto emitter = std::make_shared<EmitterNode>();
    emitter->particleBirthRate = 0;
    emitter->particleTexture = std::make_shared<Texture>(zmtest::gatedSource(gate, Color::red()), Rect(0, 0, 1, 1), 1.0, "spark");
    scene_->addChild(emitter);
    platform_->renderFrame();
    ASSERT_TRUE(gate.waitForDecoder()) << "decoded ahead of the first particle";
    gate.openNow();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    platform_->renderFrame();

    TextureSource::setMemoryBudget(1);
    auto elsewhere = TextureSource::onDemand(4, 4, "elsewhere", [] { return std::optional(zmtest::solidImage(4, 4, Color::blue())); });
    EXPECT_TRUE(elsewhere->pixels());
    EXPECT_TRUE(emitter->particleTexture->source()->isResident());
    TextureSource::setMemoryBudget(savedBudget);
}

TEST(NullPlatform, KeepsFramesAsDrawListsAndHandsKeysToTheInputMap) {
    auto platform = ::backend::null::NullBackend().createPlatform(*DevicePreset::named("tall"), "test");
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->view().size(), Size(414, 896));
    auto scene = std::make_shared<LoggingScene>();
    scene->size = {768, 1248};
    scene->addChild(SpriteNode::withColor(Color::white(), {10, 10}));
    platform->view().presentScene(scene);
    auto& null = static_cast<NullPlatform&>(*platform);
    platform->dispatchKey({Key::Enter, "Return", true, false});  // no key taps until the game says which
    platform->dispatchKey({Key::Enter, "Return", false, false});
    platform->renderFrame();
    EXPECT_EQ(null.renderer().framesRendered(), 1u);
    EXPECT_EQ(null.renderer().lastDrawList().flatten().size(), 1u);
    std::vector<input::Command> commands;
    input::InputMap::shared().responder = [&](input::Command c) { return commands.push_back(c), true; };
    platform->dispatchKey({Key::Enter, "Return", true, false});
    platform->dispatchKey({Key::Enter, "Return", false, false});
    input::InputMap::shared().responder = nullptr;
    platform->view().step();
    EXPECT_TRUE(scene->log.empty());
    EXPECT_EQ(commands, std::vector<input::Command>{input::Command::Press});
    EXPECT_TRUE(platform->pumpEvents());
    platform->quit();
    EXPECT_FALSE(platform->pumpEvents());
    EXPECT_FALSE(DevicePreset::named("watch").has_value());
}
