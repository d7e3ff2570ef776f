/*
 * Tests for the "New Best Level!" banner effect and for the fade that clears the level label out
 * of its way. Actions run in 1/60 s frames through runFor, and a null-backend sound player lets
 * the banner's sound be recorded as an event.
 */
#include <gtest/gtest.h>

#include "Extension/ZMParticle.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Support/EventCapture.h"

namespace {

void runFor(sk::Node& root, double seconds) {
    // Rounds to whole frames: 0.2 s is 12 frames, and 0.32 s is 19.2 + 0.5 → 19 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) root.updateActionsInTree(1.0 / 60);
}

TEST(ZMParticle, NewBestLevelBannerPopsBouncesAndLeaves) {
    zmtest::EventCapture events;
    audio::SoundPlayer::createShared(audio::BackendKind::Null);
    auto parent = sk::SpriteNode::withColor(sk::Color::white(), {100, 40});  // its size plays no part
    ZMParticle::showNewBestLevel(*parent);

    ASSERT_EQ(parent->children().size(), 1u);
    auto banner = sk::nodeCast<SKDropShadowLabelNode>(parent->children()[0]);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text, "New Best Level!");
    EXPECT_EQ(banner->fontName, "Aachen-Regular");
    EXPECT_LE(banner->fontSize, 35);  // 35, or less where the text would pass the ribbon
    EXPECT_EQ(banner->fontColor, *sk::Color::fromHex("#C78F53"));
    // The banner starts above at (0, 370) with x-scale and alpha at 0, ready to pop in.
    EXPECT_EQ(banner->position, sk::Point(0, 370));
    EXPECT_EQ(banner->zPosition, 60);
    EXPECT_EQ(banner->xScale, 0);
    EXPECT_EQ(banner->alpha, 0);
    ASSERT_TRUE(banner->shadowLabel);
    EXPECT_EQ(banner->shadowLabel->position, sk::Point(1, -1));
    EXPECT_EQ(banner->shadowLabel->fontColor, sk::Color::black());
    EXPECT_EQ(banner->shadowLabel->text, "New Best Level!");
    bool particle = false;
    for (const auto& child : banner->children())
        if (auto emitter = sk::nodeCast<sk::EmitterNode>(child)) particle = emitter->zPosition == 0.1;
    EXPECT_TRUE(particle);
    const std::vector<std::string> sounds = events.names("sound");
    EXPECT_EQ(sounds, std::vector<std::string>{"Mystery.mp3"});

    // Timeline: fully visible at x-scale 1.2 after 0.2 s, settled to 1 after two bounces by 0.7 s,
    // still shown at 2.2 s, and gone by about 2.52 s.
    runFor(*parent, 0.2);
    EXPECT_NEAR(banner->alpha, 1, 1e-9);
    EXPECT_NEAR(banner->xScale, 1.2, 1e-9);
    EXPECT_LE(banner->frame().width(), ZMParticle::bannerMaxWidth + 0.5);
    runFor(*parent, 0.5);  // two bounces
    EXPECT_NEAR(banner->xScale, 1, 1e-9);
    runFor(*parent, 1.5);
    EXPECT_NEAR(banner->alpha, 1, 1e-9);
    EXPECT_EQ(banner->parent(), parent.get());
    runFor(*parent, 0.32);
    EXPECT_EQ(banner->parent(), nullptr);
    audio::SoundPlayer::destroyShared();
}

TEST(ZMParticle, TheLevelLabelBeneathStepsAsideForTheBannersWholeStay) {
    auto label = sk::SpriteNode::withColor(sk::Color::white(), {100, 40});
    ZMParticle::clearWayForBanner(*label);
    ZMParticle::clearWayForBanner(*label);  // a second banner restarts the fade, not stacks it
    // The label is hidden after 0.2 s, stays hidden for 2 s, and returns to full alpha by about
    // 2.52 s, the same span as the banner's stay.
    runFor(*label, 0.2);
    EXPECT_NEAR(label->alpha, 0, 1e-9);
    runFor(*label, 2.0);
    EXPECT_NEAR(label->alpha, 0, 1e-9);
    runFor(*label, 0.32);
    EXPECT_NEAR(label->alpha, 1, 1e-9);
}

} // namespace
