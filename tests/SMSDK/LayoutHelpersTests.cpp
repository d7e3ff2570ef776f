// Device and layout helpers: display types, alignment to the screen, hexadecimal colours,
// greying out, haptics support.
#include <gtest/gtest.h>

#include "Platform/Services/Device.h"
#include "Platform/Services/Haptics.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/Display.h"
#include "SMSDK/SKNodeGrayScale.h"
#include "SMSDK/SKNodeLayout.h"
#include "SMSDK/SMVibrateSystem.h"
#include "SMSDK/UIColor.h"
#include "Support/EventCapture.h"

namespace {

// RAII guard. It resets the shared device and gives it a screen size and idiom, then resets it
// again on destruction. The destructor also runs when an ASSERT leaves the test early, so no
// device setting carries into the next test.
struct DeviceScope {
    DeviceScope(sk::Size screen, svc::UserInterfaceIdiom idiom = svc::UserInterfaceIdiom::Phone) {
        svc::Device::reset();
        svc::Device::current().screenSize = screen;
        svc::Device::current().idiom = idiom;
    }
    ~DeviceScope() { svc::Device::reset(); }
};

// One table row: a device plus the expected shift, in points, for each edge anchor; name becomes
// the test's suffix.
struct AlignCase {
    const char* name;
    sk::Size screen;
    svc::UserInterfaceIdiom idiom;
    double left, right, top, bottom;  // how far each anchor moves the node
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

// Each anchor is tried on a fresh node at (100, 200). Only x is checked for the left and right
// anchors, and only y for the top and bottom ones.
TEST_P(Alignment, NodesKeepTheirDistanceToTheChosenEdge) {
    const AlignCase& c = GetParam();
    DeviceScope device(c.screen, c.idiom);
    auto moved = [](HorizontalAnchorType h, VerticalAnchorType v) {
        auto node = sk::Node::create();
        node->position = {100, 200};
        alignToScreen(*node, h, v);
        // Returns the displacement, not the new position, so the table holds shifts rather than
        // absolute coordinates.
        return node->position - sk::Point(100, 200);
    };
    EXPECT_NEAR(moved(HorizontalAnchorType::left, VerticalAnchorType::center).x, c.left, 0.01);
    EXPECT_NEAR(moved(HorizontalAnchorType::right, VerticalAnchorType::center).x, c.right, 0.01);
    EXPECT_NEAR(moved(HorizontalAnchorType::center, VerticalAnchorType::top).y, c.top, 0.01);
    EXPECT_NEAR(moved(HorizontalAnchorType::center, VerticalAnchorType::bottom).y, c.bottom, 0.01);
    // Centre on both axes must leave the node exactly where it was; this is compared exactly,
    // without tolerance.
    EXPECT_EQ(moved(HorizontalAnchorType::center, VerticalAnchorType::center), sk::Point(0, 0));
}

using svc::UserInterfaceIdiom;
// In every row right is the negation of left and bottom the negation of top. "tablet" and
// "presetTablet" differ only in idiom yet expect the same shifts. The name lambda yields test
// names such as SKNodeLayout/Alignment.NodesKeepTheirDistanceToTheChosenEdge/tablet.
INSTANTIATE_TEST_SUITE_P(
    SKNodeLayout, Alignment,
    ::testing::Values(AlignCase{"phone375x667", {375, 667}, UserInterfaceIdiom::Phone, 0.1439, -0.1439, 0, 0},
                      AlignCase{"phone375x812", {375, 812}, UserInterfaceIdiom::Phone, -0.1773, 0.1773, 112, -112},
                      AlignCase{"tablet", {768, 1024}, UserInterfaceIdiom::Pad, -96, 96, 0, 0},
                      AlignCase{"phone414x736", {414, 736}, UserInterfaceIdiom::Phone, 0, 0, 0, 0},
                      // The three device presets.
                      AlignCase{"presetPhone", {450, 800}, UserInterfaceIdiom::Phone, 0, 0, 0, 0},
                      AlignCase{"presetTall", {414, 896}, UserInterfaceIdiom::Phone, -0.3214, 0.3214, 112, -112},
                      AlignCase{"presetTablet", {768, 1024}, UserInterfaceIdiom::Phone, -96, 96, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The type follows the longer side, so {568, 320} held sideways still gives iphone5. A size with
// no listed type, or a phone size under the Pad idiom, gives unknown.
TEST(Display, TheLongerSideNamesThePhone) {
    struct Case {
        sk::Size screen;
        UserInterfaceIdiom idiom;
        DisplayType type;
    };
    for (const Case& c : {Case{{414, 896}, UserInterfaceIdiom::Phone, DisplayType::iphoneXSMax},
                          Case{{320, 480}, UserInterfaceIdiom::Phone, DisplayType::iphone4},
                          Case{{568, 320}, UserInterfaceIdiom::Phone, DisplayType::iphone5},
                          Case{{375, 812}, UserInterfaceIdiom::Phone, DisplayType::iphoneX},
                          Case{{450, 800}, UserInterfaceIdiom::Phone, DisplayType::unknown},
                          Case{{375, 667}, UserInterfaceIdiom::Phone, DisplayType::iphone6},
                          Case{{414, 736}, UserInterfaceIdiom::Phone, DisplayType::iphone6plus},
                          Case{{414, 896}, UserInterfaceIdiom::Pad, DisplayType::unknown}}) {
        DeviceScope device(c.screen, c.idiom);
        // The loop has no SCOPED_TRACE, so the message names the failing size.
        EXPECT_EQ(Display::displayType(), c.type) << c.screen.width << "x" << c.screen.height;
    }
}

// With 3 or 4 characters after '#', each is one hex digit over 15 (so 8 gives alpha 8/15). With 6
// or 8 characters, each pair is read over 255 (so 80 gives 128/255). Every rejected text gives
// black and exactly one console line, in call order.
TEST(UIColor, HexTextsReadByTheirLength) {
    zmtest::EventCapture capture;
    EXPECT_EQ(UIColor::colorFromHexString("#FFF"), sk::Color::white());
    EXPECT_EQ(UIColor::colorFromHexString("#F008"), sk::Color(1, 0, 0, 8 / 15.0f));
    EXPECT_EQ(UIColor::colorFromHexString("#00000080"), sk::Color(0, 0, 0, 128 / 255.0f));
    EXPECT_EQ(UIColor::colorFromHexString("#3B2314"), sk::Color::rgb255(0x3B, 0x23, 0x14));
    // The four accepted texts print nothing.
    EXPECT_TRUE(capture.texts("console").empty());

    EXPECT_EQ(UIColor::colorFromHexString("#12345"), sk::Color::black());
    EXPECT_EQ(UIColor::colorFromHexString("FFFFFF"), sk::Color::black());
    // A lone "#" is reported as a scan error rather than a length error, as the third expected
    // line shows.
    EXPECT_EQ(UIColor::colorFromHexString("#"), sk::Color::black());
    EXPECT_EQ(UIColor::colorFromHexString("#12G456"), sk::Color::black());  // not a partly read colour
    EXPECT_EQ(capture.texts("console"),
              (std::vector<std::string>{"Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8",
                                        "Invalid RGB string, missing '#' as prefix", "Scan hex error", "Scan hex error"}));
}

// Alpha digits are written only when alpha is below 1. Components are clamped to 0...1 first, so
// 1.2 gives FF and -0.1 gives 00. A component of 0.5 gives 127.5, written as 80 (128). The last
// line checks that a hex string reads back to the same colour.
TEST(UIColor, HexStringsHaveAlphaOnlyWhenNotOpaque) {
    EXPECT_EQ(UIColor::hexString(sk::Color::white()), "#FFFFFF");
    EXPECT_EQ(UIColor::hexString(sk::Color(1, 0, 0, 0.5f)), "#FF000080");
    EXPECT_EQ(UIColor::hexString(sk::Color(0.5f, 0.5f, 0.5f, 1)), "#808080");
    EXPECT_EQ(UIColor::hexString(sk::Color(1.2f, -0.1f, 0, 1)), "#FF0000");  // clamped, still two digits
    EXPECT_EQ(UIColor::colorFromHexString(UIColor::hexString(sk::Color::rgb255(18, 52, 86))), sk::Color::rgb255(18, 52, 86));
}

// Greying stores each label's original colour as a hex text in the "GrayScale_originalColor" user
// value. Restoring sets the label's colour back from that value.
TEST(SKNodeGrayScale, LabelsGreyByLuminanceAndGetTheirColourBack) {
    auto root = sk::Node::create();
    auto sprite = sk::SpriteNode::withColor(sk::Color::red(), {10, 10});
    auto label = sk::LabelNode::withText("locked");
    label->fontColor = sk::Color::red();
    root->addChild(sprite);
    sprite->addChild(label);

    setGrayScale(*root, true);
    EXPECT_TRUE(sprite->isGrayScale());
    // Pure red (1, 0, 0) greys to 0.299 on every channel, which the equal red and blue confirm.
    EXPECT_NEAR(label->fontColor.r, 0.299, 1e-6);
    EXPECT_EQ(label->fontColor.r, label->fontColor.b);
    EXPECT_EQ(*label->userValue("GrayScale_originalColor").asString(), "#FF0000");
    // A second greying must not overwrite the stored colour with the already grey one.
    setGrayScale(*root, true);  // greying twice keeps the first colour
    EXPECT_EQ(*label->userValue("GrayScale_originalColor").asString(), "#FF0000");

    setGrayScale(*root, false);
    EXPECT_FALSE(sprite->isGrayScale());
    EXPECT_EQ(label->fontColor, sk::Color::red());

    // A colour set after restoring is the one the next greying keeps.
    label->fontColor = sk::Color::blue();
    // Greying the label on its own after setting blue stores blue, so the restore gives blue
    // rather than the earlier red.
    setGrayScale(*label, true);
    setGrayScale(*label, false);
    EXPECT_EQ(label->fontColor, sk::Color::blue());
}

// The static check takes a version text, a flag and a model text. The cached check keeps its first
// answer until resetCache.
TEST(SMVibrateSystem, ModelsWithoutHapticsAndTheDesktop) {
    EXPECT_FALSE(SMVibrateSystem::deviceSupportsHaptic("17.0", true, "iPhone8,4"));
    EXPECT_FALSE(SMVibrateSystem::deviceSupportsHaptic("17.0", false, "iPad7,1"));
    // The same model text that gives true with "10.0" below gives false with this lower version
    // text.
    EXPECT_FALSE(SMVibrateSystem::deviceSupportsHaptic("9.3.5", true, "iPhone9,1"));
    // An empty model text gives false.
    EXPECT_FALSE(SMVibrateSystem::deviceSupportsHaptic("17.0", true, ""));
    EXPECT_TRUE(SMVibrateSystem::deviceSupportsHaptic("10.0", true, "iPhone9,1"));
    EXPECT_TRUE(SMVibrateSystem::deviceSupportsHaptic("17.0", true, "x86_64"));

    svc::Device::reset();
    SMVibrateSystem::resetCache();
    EXPECT_FALSE(SMVibrateSystem::isSupportHaptic());  // no game controller
    svc::Haptics::setSupportedOverride(true);
    // The override set after the first call is not seen, because the first answer is kept.
    EXPECT_FALSE(SMVibrateSystem::isSupportHaptic());  // kept for the process
    SMVibrateSystem::resetCache();
    EXPECT_TRUE(SMVibrateSystem::isSupportHaptic());
    // The override and the cache are cleared again so later tests start without them.
    svc::Haptics::setSupportedOverride(std::nullopt);
    SMVibrateSystem::resetCache();
}

} // namespace
