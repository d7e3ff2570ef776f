#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Support/DecodeGate.h"
#include "Support/EventCapture.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"

using namespace sk;
using zmtest::Rgba;

namespace {

// A bundle root with Textures/Red.png and Blue.png (8 x 6 pixels each) and Broken.png (a PNG
// header followed by junk); the texture cache and memory budget are restored afterwards.
class OnDemandTextures : public ::testing::Test {
protected:
    static constexpr size_t kImageBytes = 8 * 6 * 4;

    void SetUp() override {
        savedRoots_ = fnd::Bundle::main().roots();
        savedBudget_ = TextureSource::memoryBudget();
        std::filesystem::create_directories(dir_.file("Textures"));
        ASSERT_TRUE(zmtest::solidImage(8, 6, Color::red()).writePNG(dir_.file("Textures/Red.png")));
        ASSERT_TRUE(zmtest::solidImage(8, 6, Color::blue()).writePNG(dir_.file("Textures/Blue.png")));
        auto bytes = zmtest::solidImage(8, 6, Color::green()).encodePNG();
        bytes.resize(33);  // signature and header chunk
        bytes.insert(bytes.end(), 64, 0xAB);
        ASSERT_TRUE(fnd::Files::writeBytesAtomically(dir_.file("Textures/Broken.png"), bytes));
        fnd::Bundle::main().setRoots({dir_.path()});
        Texture::purgeCache();
        TextureSource::releaseAll();
    }
    void TearDown() override {
        fnd::DispatchQueue::global().waitUntilIdle();
        fnd::Bundle::main().setRoots(savedRoots_);
        Texture::purgeCache();
        TextureSource::releaseAll();
        TextureSource::setMemoryBudget(savedBudget_);
    }

    // The centre pixel of a screenshot showing `name` over the whole phone screen.
    Rgba drawn(const std::string& name) {
        auto scene = Scene::create({450, 800});
        scene->backgroundColor = Color::black();
        scene->addChild(SpriteNode::withTexture(Texture::named(name), {450, 800}));
        headless_.present(scene);
        fnd::Image shot = headless_.screenshot();
        fnd::DispatchQueue::global().waitUntilIdle();
        return zmtest::pixelAt(shot, shot.width / 2, shot.height / 2);
    }

    zmtest::TempDir dir_;
    zmtest::Headless headless_;
    std::vector<std::string> savedRoots_;
    size_t savedBudget_ = 0;
};

Rgba firstPixel(const std::shared_ptr<const fnd::Image>& image) { return zmtest::pixelAt(*image, 0, 0); }

} // namespace

TEST_F(OnDemandTextures, ImagesAreDecodedWhenFirstDrawnAndReleasedOverTheBudget) {
    auto red = Texture::named("Red");
    EXPECT_EQ(red->size(), Size(4, 3)) << "the size comes from the header";
    EXPECT_FALSE(red->source()->isResident());
    EXPECT_EQ(TextureSource::residentBytes(), 0u);

    EXPECT_TRUE(drawn("Red").near({255, 0, 0, 255}));
    EXPECT_TRUE(red->source()->isResident());
    EXPECT_EQ(TextureSource::residentBytes(), kImageBytes);

    // Room for one image: drawing the other releases the one used longest ago.
    TextureSource::setMemoryBudget(kImageBytes);
    EXPECT_TRUE(drawn("Blue").near({0, 0, 255, 255}));
    EXPECT_FALSE(red->source()->isResident());
    EXPECT_TRUE(Texture::named("Blue")->source()->isResident());
    EXPECT_EQ(TextureSource::residentBytes(), kImageBytes);

    // Released pixels are decoded again, the same, when next needed.
    auto again = red->source()->pixels();
    ASSERT_TRUE(again);
    EXPECT_EQ(firstPixel(again), Rgba(255, 0, 0, 255));
    EXPECT_FALSE(Texture::named("Blue")->source()->isResident());
}

// The images a renderer's frames draw are kept whatever the budget, until the frame after the
// last that draws them; the budget then governs them again. Going over it for them is said
// once.
TEST_F(OnDemandTextures, ImagesFramesDrawAreNeverReleasedForTheBudget) {
    zmtest::EventCapture capture;
    auto red = Texture::named("Red")->source(), blue = Texture::named("Blue")->source();
    auto later = TextureSource::onDemand(2, 2, "later", [] { return std::optional(zmtest::solidImage(2, 2, Color::green())); });
    TextureSource::setMemoryBudget(kImageBytes);
    auto overBudget = [&] {
        auto lines = capture.texts("console");
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Images in use take", 0) == 0; });
    };
    {
        TextureSource::FrameUse frames;
        frames.beginFrame();
        frames.mark(red);
        frames.mark(blue);
        frames.mark(later);  // not made yet: kept once it is
        frames.mark(TextureSource::make(zmtest::solidImage(2, 2, Color::white()), "made"));  // made in code: nothing to keep
        EXPECT_EQ(frames.count(), 3u);
        ASSERT_TRUE(red->pixels());
        ASSERT_TRUE(blue->pixels());
        EXPECT_TRUE(red->isResident()) << "drawn: kept over the budget";
        EXPECT_EQ(TextureSource::residentBytes(), 2 * kImageBytes);
        EXPECT_EQ(overBudget(), 1);

        // Blue is drawn again, red is not: red counts for one more frame, then goes first.
        frames.beginFrame();
        frames.mark(blue);
        ASSERT_TRUE(Texture::named("Red")->grayScaled()->source()->pixels());
        EXPECT_TRUE(red->isResident());
        frames.beginFrame();
        frames.mark(blue);
        ASSERT_TRUE(Texture::named("Blue")->grayScaled()->source()->pixels());
        EXPECT_FALSE(red->isResident());
        EXPECT_TRUE(blue->isResident());
        EXPECT_EQ(overBudget(), 1) << "said once";
    }
    // Once the frames are gone, nothing is kept beyond the budget.
    ASSERT_TRUE(red->pixels());
    EXPECT_FALSE(blue->isResident());
    EXPECT_EQ(TextureSource::residentBytes(), kImageBytes);
}

TEST_F(OnDemandTextures, AnImageThatCannotBeDecodedReportsOnceAndDrawsNothing) {
    zmtest::EventCapture capture;
    auto broken = Texture::named("Broken");
    EXPECT_FALSE(broken->isEmpty()) << "its header is sound";
    EXPECT_TRUE(drawn("Broken").near({0, 0, 0, 255}));
    EXPECT_TRUE(drawn("Broken").near({0, 0, 0, 255}));
    EXPECT_FALSE(broken->source()->pixels());
    EXPECT_EQ(capture.texts("console"), std::vector<std::string>{"Texture 'Broken' could not be decoded"});
    EXPECT_EQ(TextureSource::residentBytes(), 0u);
}

TEST_F(OnDemandTextures, GreyIsMadeFromTheImageAgainAfterARelease) {
    auto grey = Texture::named("Red")->grayScaled();
    EXPECT_EQ(grey->size(), Size(4, 3));
    const Rgba expected{76, 76, 76, 255};  // 0.299 x 255
    EXPECT_EQ(firstPixel(grey->source()->pixels()), expected);
    TextureSource::releaseAll();
    EXPECT_FALSE(grey->source()->isResident());
    EXPECT_EQ(firstPixel(grey->source()->pixels()), expected);
}

// A grey copy at half size is made from the image's own half, as a window draws it, without
// decoding the whole image again.
TEST(OnDemandTextureSource, AGreyCopyIsMadeFromTheImagesCopy) {
    std::atomic<int> decodes{0};
    auto source = TextureSource::onDemand(8, 8, "box", [&decodes] {
        ++decodes;
        return std::optional(zmtest::solidImage(8, 8, Color::red()));
    });
    auto box = std::make_shared<Texture>(source, Rect(0, 0, 1, 1), 2.0, "box");
    ASSERT_TRUE(source->halved()->pixels());
    auto grey = box->grayScaled()->source()->halved();
    EXPECT_EQ(grey->width, 4);
    auto pixels = grey->pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(firstPixel(pixels), Rgba(76, 76, 76, 255));
    EXPECT_EQ(decodes, 1);
}

TEST_F(OnDemandTextures, ATreeNamesTheImagesItShowsApartFromThoseOfHiddenNodes) {
    auto root = Node::create();
    auto shown = SpriteNode::withImageNamed("Red");
    root->addChild(shown);
    auto popup = SpriteNode::withImageNamed("Blue");
    popup->hidden = true;
    root->addChild(popup);
    auto emitter = std::make_shared<EmitterNode>();
    emitter->particleTexture = Texture::named("Broken");
    popup->addChild(emitter);
    auto transparent = Node::create();
    transparent->alpha = 0;
    transparent->addChild(SpriteNode::withImageNamed("Blue"));
    transparent->addChild(SpriteNode::withImageNamed("Red"));  // also shown: counts as shown, once
    root->addChild(transparent);
    auto greyed = SpriteNode::withImageNamed("Blue");  // drawn in grey: its grey image
    greyed->setGrayScale(true);
    root->addChild(greyed);

    Texture::TreeImages images = Texture::imagesInTree(*root);
    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(t->source()->name);
        return out;
    };
    EXPECT_EQ(names(images.shown), (std::vector<std::string>{"Red", "Blue#gray"}));
    EXPECT_EQ(names(images.hidden), (std::vector<std::string>{"Blue", "Broken"}));
}

// An image met first under a hidden node and later under a shown one counts as shown.
TEST_F(OnDemandTextures, AnImageShownAfterAHiddenUseCountsAsShown) {
    auto root = Node::create();
    auto popup = SpriteNode::withImageNamed("Blue");
    popup->hidden = true;
    root->addChild(popup);
    root->addChild(SpriteNode::withImageNamed("Blue"));

    Texture::TreeImages images = Texture::imagesInTree(*root);
    ASSERT_EQ(images.shown.size(), 1u);
    EXPECT_EQ(images.shown[0]->source()->name, "Blue");
    EXPECT_TRUE(images.hidden.empty());
}

// Images kept ahead of need (a shown scene's popups', most needed first) are released for the
// budget only once no other image that no frame draws is left to release, the last kept first.
TEST_F(OnDemandTextures, ImagesKeptAheadAreReleasedLastForTheBudget) {
    auto red = Texture::named("Red")->source(), blue = Texture::named("Blue")->source();
    auto other = [](const char* name) {
        return TextureSource::onDemand(8, 6, name, [] { return std::optional(zmtest::solidImage(8, 6, Color::green())); });
    };
    TextureSource::setMemoryBudget(2 * kImageBytes);
    TextureSource::Kept kept;
    kept.keep(red);
    kept.keep(blue);
    ASSERT_TRUE(red->pixels());
    ASSERT_TRUE(blue->pixels());
    auto plain = other("plain");
    ASSERT_TRUE(plain->pixels());
    EXPECT_TRUE(red->isResident()) << "kept first, though used longest ago";
    EXPECT_FALSE(blue->isResident());

    ASSERT_TRUE(other("later")->pixels());
    EXPECT_FALSE(plain->isResident()) << "released before the kept one, though used after it";
    EXPECT_TRUE(red->isResident());
    EXPECT_EQ(kept.count(), 2u);
}

// Well within the budget, images unused since a reading of the use clock are released, save
// those a frame draws or something keeps; the rest are decoded again when next asked for.
TEST_F(OnDemandTextures, ImagesUnusedSinceAReadingAreReleasedSaveThoseDrawnOrKept) {
    auto make = [](const char* name) {
        return TextureSource::onDemand(8, 6, name, [] { return std::optional(zmtest::solidImage(8, 6, Color::green())); });
    };
    auto unused = make("unused"), used = make("used"), drawn = make("drawn"), kept = make("kept");
    for (const auto& source : {unused, used, drawn, kept}) ASSERT_TRUE(source->pixels());
    TextureSource::FrameUse frames;
    frames.beginFrame();
    frames.mark(drawn);
    TextureSource::Kept keeping;
    keeping.keep(kept);
    const uint64_t since = TextureSource::useClock();
    ASSERT_TRUE(used->pixels());

    EXPECT_EQ(TextureSource::releaseUnusedSince(since), kImageBytes);
    EXPECT_FALSE(unused->isResident());
    for (const auto& source : {used, drawn, kept}) EXPECT_TRUE(source->isResident()) << source->name;
    EXPECT_EQ(TextureSource::residentBytes(), 3 * kImageBytes);
    EXPECT_TRUE(unused->pixels()) << "made again";
}

// Warming fills what the budget leaves beside the pixels in use and never releases them; a
// warmed image asked for before its worker gets to it is made anyway.
TEST_F(OnDemandTextures, WarmingStaysWithinTheBudgetBesideThePixelsInUse) {
    auto& queue = fnd::DispatchQueue::global();
    auto red = Texture::named("Red")->source(), blue = Texture::named("Blue")->source();
    TextureSource::setMemoryBudget(kImageBytes);

    const uint64_t since = TextureSource::useClock();
    ASSERT_TRUE(red->pixels());  // in use
    blue->warm(since);
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_FALSE(blue->isResident()) << "no room beside Red";
    EXPECT_TRUE(red->isResident());

    // Pixels used before `since` are not in use: warming may release them.
    blue->warm(TextureSource::useClock());
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_TRUE(blue->isResident());
    EXPECT_FALSE(red->isResident());

    // Asked for right after being warmed (queued or not yet): made even without room.
    const uint64_t now = TextureSource::useClock();
    ASSERT_TRUE(blue->pixels());
    red->warm(now);
    red->prefetch();
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_TRUE(red->isResident());

    // Made before `since` and asked for again since (a backdrop decoded while its scene file
    // was read, then presented): in use, so warming leaves it.
    TextureSource::releaseAll();
    red->prefetch();
    Texture::named("Broken")->source()->prefetch();  // the file's other images, after it
    ASSERT_TRUE(queue.waitUntilIdle());
    const uint64_t presented = TextureSource::useClock();
    red->prefetch();
    blue->warm(presented);
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_TRUE(red->isResident());
    EXPECT_FALSE(blue->isResident());

    // Room when its worker looked, none once decoded (pixels came into use meanwhile, or other
    // warming took the room): the warmed pixels go, not those in use.
    TextureSource::releaseAll();
    zmtest::DecodeGate gate;
    auto gated = zmtest::gatedSource(gate, Color::green());
    gated->warm(TextureSource::useClock());
    ASSERT_TRUE(gate.waitForDecoder());
    ASSERT_TRUE(red->pixels());
    gate.openNow();
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_TRUE(red->isResident());
    EXPECT_FALSE(gated->isResident());
}

// Warming takes the budget's room in the order asked: an image warmed first keeps its room
// while it decodes, however long, and one warmed later finds none.
TEST_F(OnDemandTextures, WarmingTakesTheRoomInTheOrderAsked) {
    zmtest::DecodeGate gate;
    auto slow = TextureSource::onDemand(8, 6, "slow", [&gate] {
        gate.wait();
        return std::optional(zmtest::solidImage(8, 6, Color::green()));
    });
    auto blue = Texture::named("Blue")->source();
    TextureSource::setMemoryBudget(kImageBytes);
    const uint64_t since = TextureSource::useClock();
    slow->warm(since);
    ASSERT_TRUE(gate.waitForDecoder());
    blue->warm(since);
    // Were it made meanwhile, it would take the room of the one before it.
    for (int i = 0; i < 20 && !blue->isResident(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gate.openNow();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_TRUE(slow->isResident());
    EXPECT_FALSE(blue->isResident());
}

TEST(OnDemandTextureSource, ThreadsAskingAtOnceShareOneDecode) {
    std::atomic<int> decodes{0};
    auto source = TextureSource::onDemand(2, 2, "shared", [&] {
        ++decodes;
        return std::optional(zmtest::solidImage(2, 2, Color::green()));
    });
    source->prefetch();
    std::vector<std::shared_ptr<const fnd::Image>> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = source->pixels(); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_EQ(decodes, 1);
    for (const auto& image : got) EXPECT_EQ(image, got[0]);

    // An image of another size than promised is refused.
    auto liar = TextureSource::onDemand(4, 4, "liar", [] { return std::optional(zmtest::solidImage(2, 2, Color::red())); });
    EXPECT_FALSE(liar->pixels());
}

// A renderer that keeps its own copy releases the decoded pixels; they come back the same.
TEST_F(OnDemandTextures, ReleasedPixelsAreDecodedAgainTheSame) {
    auto red = Texture::named("Red");
    auto first = red->source()->pixels();
    ASSERT_TRUE(first);
    EXPECT_EQ(TextureSource::residentBytes(), kImageBytes);

    red->source()->release();
    EXPECT_FALSE(red->source()->isResident());
    EXPECT_EQ(TextureSource::residentBytes(), 0u);
    EXPECT_EQ(first->rgba.size(), kImageBytes) << "pixels handed out stay valid";
    red->source()->release();  // nothing left to release
    EXPECT_EQ(TextureSource::residentBytes(), 0u);

    auto again = red->source()->pixels();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, first->rgba);
    EXPECT_EQ(TextureSource::residentBytes(), kImageBytes);

    // Pixels made in code are never released.
    auto made = TextureSource::make(zmtest::solidImage(2, 2, Color::green()), "made");
    made->release();
    EXPECT_TRUE(made->isResident());
}

// A frame's bounded wait leaves the decoding to a worker and gives up at its deadline.
TEST(OnDemandTextureSource, ABoundedWaitNeverDecodesOnTheWaitingThread) {
    zmtest::DecodeGate gate;
    std::atomic<bool> decodedHere{false};
    const auto caller = std::this_thread::get_id();
    auto source = TextureSource::onDemand(2, 2, "slow", [&] {
        if (std::this_thread::get_id() == caller) decodedHere = true;
        gate.wait();
        return std::optional(zmtest::solidImage(2, 2, Color::blue()));
    });
    auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(5); };
    EXPECT_FALSE(source->pixelsBy(soon())) << "not made by the deadline";
    EXPECT_FALSE(source->pixelsBy(soon())) << "still on its way";
    gate.openNow();
    auto pixels = source->pixelsBy(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(firstPixel(pixels), Rgba(0, 0, 255, 255));
    EXPECT_FALSE(decodedHere);
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
}

// A halved image: each pixel the alpha-weighted mean of its 2 x 2 (transparent pixels lend no
// colour); odd sizes round down, never below one pixel.
TEST(OnDemandTextureSource, AHalvedImageAveragesItsPixelsByAlpha) {
    fnd::Image image;
    image.width = 5;  // the fifth column and second row fall out
    image.height = 3;
    const std::vector<std::array<uint8_t, 4>> row0 = {{255, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}, {9, 9, 9, 9}};
    const std::vector<std::array<uint8_t, 4>> row1 = {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}, {9, 9, 9, 9}};
    for (const auto* row : {&row0, &row1, &row1})
        for (const auto& p : *row) image.rgba.insert(image.rgba.end(), p.begin(), p.end());
    auto five = TextureSource::make(image, "five");
    auto half = five->halved();
    EXPECT_EQ(half->width, 2);
    EXPECT_EQ(half->height, 1);
    auto pixels = half->pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(zmtest::pixelAt(*pixels, 0, 0), Rgba(255, 0, 0, 64));
    EXPECT_EQ(zmtest::pixelAt(*pixels, 1, 0), Rgba(128, 128, 128, 255));
    auto tiny = TextureSource::make(zmtest::solidImage(1, 1, Color::blue()), "dot")->halved();
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);
}

// Where pixels are drawn, a scene file's backdrop (sprites right under the scene that show)
// starts decoding as the file is read; hidden and nested sprites wait for the renderer.
TEST_F(OnDemandTextures, AScenesBackdropDecodesWhileItsFileIsRead) {
    const std::string json = R"({"size": [768, 1024], "children": [
        {"kind": "sprite", "texture": "Red"},
        {"kind": "sprite", "texture": "Blue", "hidden": true},
        {"kind": "node", "children": [{"kind": "sprite", "texture": "Broken"}]}]})";
    for (bool drawing : {false, true}) {
        Texture::setPrefetchesOnLoad(drawing);
        ASSERT_TRUE(loadSceneFromString(json, "Backdrop.json"));
        Texture::setPrefetchesOnLoad(false);
        ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
        EXPECT_EQ(Texture::named("Red")->source()->isResident(), drawing);
        EXPECT_FALSE(Texture::named("Blue")->source()->isResident());
        EXPECT_FALSE(Texture::named("Broken")->source()->isResident());
    }
}

// Ahead of need (a popup about to open, a backdrop about to change) a tree's images, hidden
// ones included, or a named image start decoding, but only where pixels are drawn.
TEST_F(OnDemandTextures, ATreeOrANamedImageIsDecodedAheadOfNeedWherePixelsAreDrawn) {
    auto popup = Node::create();
    popup->hidden = true;
    popup->addChild(SpriteNode::withImageNamed("Red"));
    for (bool drawing : {false, true}) {
        Texture::setPrefetchesOnLoad(drawing);
        Texture::prefetchTree(*popup);
        Texture::prefetchNamed("Blue");
        Texture::setPrefetchesOnLoad(false);
        ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
        EXPECT_EQ(Texture::named("Red")->source()->isResident(), drawing);
        EXPECT_EQ(Texture::named("Blue")->source()->isResident(), drawing);
    }
}

// Ahead of the next scene, the images a scene file shows when loaded are warmed once the
// presented scene has shown a complete frame: within the budget's room beside the pixels in
// use, never those of hidden or transparent nodes, and only where pixels are drawn.
TEST_F(OnDemandTextures, TheNextScenesShownImagesAreWarmedWithinTheBudget) {
    std::filesystem::create_directories(dir_.file("Scenes"));
    ASSERT_TRUE(fnd::Files::writeBytesAtomically(dir_.file("Scenes/Next.json"), [] {
        const std::string json = R"({"size": [768, 1024], "children": [
            {"kind": "sprite", "texture": "Red"},
            {"kind": "node", "hidden": true, "children": [{"kind": "sprite", "texture": "Broken"}]},
            {"kind": "node", "children": [{"kind": "sprite", "texture": "Blue", "alpha": 0}]}]})";
        return std::vector<uint8_t>(json.begin(), json.end());
    }()));
    auto& queue = fnd::DispatchQueue::global();
    auto red = Texture::named("Red")->source(), blue = Texture::named("Blue")->source();
    for (bool drawing : {false, true}) {
        Texture::setPrefetchesOnLoad(drawing);
        Texture::warmSceneFileAhead("Next");
        EXPECT_FALSE(red->isResident()) << "not before the scene's frame is complete";
        Texture::startWarmingAhead(TextureSource::useClock());
        ASSERT_TRUE(queue.waitUntilIdle());
        EXPECT_EQ(red->isResident(), drawing);
        EXPECT_FALSE(blue->isResident());
        EXPECT_FALSE(Texture::named("Broken")->source()->isResident());
        Texture::setPrefetchesOnLoad(false);
    }

    // No room beside an image in use: left unmade, and the image in use stays.
    TextureSource::releaseAll();
    TextureSource::setMemoryBudget(kImageBytes);
    Texture::setPrefetchesOnLoad(true);
    const uint64_t since = TextureSource::useClock();
    ASSERT_TRUE(blue->pixels());
    Texture::warmSceneFileAhead("Next");
    Texture::startWarmingAhead(since);
    Texture::setPrefetchesOnLoad(false);
    ASSERT_TRUE(queue.waitUntilIdle());
    EXPECT_FALSE(red->isResident());
    EXPECT_TRUE(blue->isResident());
}

// Whether every pixel is opaque is known once the pixels have been made (drawers skip what
// lies under an opaque image), and kept when they are released.
TEST(OnDemandTextureSource, KnowsWhetherItsPixelsAreOpaqueOnceMade) {
    fnd::Image glass = zmtest::solidImage(3, 3, Color::blue());
    glass.rgba[4 * 4 + 3] = 254;  // the middle texel
    for (const auto& [image, opaque] : {std::pair{zmtest::solidImage(3, 3, Color::blue()), true}, std::pair{glass, false}}) {
        auto source = TextureSource::onDemand(3, 3, "probe", [image = image] { return std::optional(image); });
        EXPECT_FALSE(source->isOpaque()) << "not known yet";
        ASSERT_TRUE(source->pixels());
        EXPECT_EQ(source->isOpaque(), opaque);
        source->release();
        EXPECT_EQ(source->isOpaque(), opaque);
        EXPECT_EQ(TextureSource::make(image, "made")->isOpaque(), opaque);
    }
}
