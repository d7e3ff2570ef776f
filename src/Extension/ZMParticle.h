#pragma once
#include "Platform/SpriteKit/Node.h"

// The "New Best Level!" banner.
class ZMParticle {
public:
    ZMParticle() = delete;

    static constexpr const char* newBestLevelText = "New Best Level!";
    // The banner's y in its parent, in points.
    static constexpr double bannerY = 370;
    // The widest the banner's text may be at the peak of its pop (scale 1.2), in points: the band
    // of the level ribbon it stands over, less the band's rounded ends. Its font size is 35, or
    // less where the text at 35 would pass the band.
    static constexpr double bannerMaxWidth = 200;
    static constexpr double bannerPeakScale = 1.2;

    // Pops the banner in at (0, 370) in `parent` (z 60) with its particle and "Mystery.mp3";
    // it bounces twice, holds 1.5 s and fades out: 2.5 s in all, then removes itself.
    static void showNewBestLevel(sk::Node& parent);
    // Fades `label` (the level label the banner stands over) out while the banner shows and back
    // to full alpha as the banner fades: the same 2.5 s, so the two texts never read across.
    static void clearWayForBanner(sk::Node& label);
};
