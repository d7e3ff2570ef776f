#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMKnifeGroup.h"
#include "GameItem/ZMRawEnum.h"

namespace sk {
class PhysicsBody;
}

// One of the 81 knife skins. The raw value (0...80) is the knife's identity wherever it leaves
// memory: the stored current knife and owned list, the shop's cell names, the video-counter keys.
class ZMKnifeType : public ZMRawEnum<ZMKnifeType> {
public:
    enum Case : int {
        normal, blood, bone, darkLight, diamond, doubleSide, eropi, gold, goldWing, green,
        heart, holy, ice, lightGreen, lightOrange, lightWing, native, purple, quadraSide, redDevil,
        redJew, ruby, star, sword, thorn, tripleBlade, winding, aqua, bigHilt, brain,
        fish, lightCore, ring, spiral, wire, zigzag, feathers, missile, tripleHeart, bird,
        wolverine, scissors, globeThorn, saw, torch, pen, medicine, axe, plane, candy,
        glass, moss, landmark, awry, katana, jade, freeze, hole, carving, hammer,
        shuttle, mushroom, wind, spaceship, ocean, twoBlock, doubleBlade, iceFire, kiwi, circus,
        blueEnergy, rubyThorn, tripleSlice, spine, godEye, sacredFire, fang, curtains, octopus, seahorse,
        gecko,
    };
    static constexpr Case lastCase = gecko;

    // (knife, price in chestnuts or number of videos); -1 where the list carries no price.
    using Entry = std::pair<ZMKnifeType, int>;
    using List = std::vector<Entry>;

    constexpr ZMKnifeType(Case c = normal) : ZMRawEnum(c) {}

    // initRawValue: none outside 0...80; caseCount: 81.

    // "redJew"
    std::string caseName() const;
    // "ZM_Gameplay_Knife_RedJew"
    std::string textureName() const;
    ZMKnifeGroup knifeGroup() const;

    static const List& shopPriceList();
    static const List& rewardKnifeList();
    static const std::vector<List>& knifePacks();

    // Videos still to watch before the knife unlocks; -1 for a knife outside the video list.
    // The full count is registered as the default on every access.
    int rewardVideosLeft() const;
    // Stores the count and synchronises the store; nothing for a knife outside the video list.
    void setRewardVideosLeft(int left) const;
    // "kZMUserDataRewardKnifeLeft" + raw value.
    std::string rewardVideosKey() const;
    // The keys of the knives of the video list.
    static std::vector<std::string> rewardVideosKeys();

    // The blade body and the main body, made anew from the knife's outlines moved by the anchor
    // offset (frame size times anchor point, in points). No flags are set. Null bodies when the
    // outline table has no row for the knife.
    std::pair<std::shared_ptr<sk::PhysicsBody>, std::shared_ptr<sk::PhysicsBody>> physicsBodies(
        double anchorOffsetX, double anchorOffsetY) const;
};

// Whether the knife is the first member of any pair of the list.
bool knifeListContains(const ZMKnifeType::List& list, ZMKnifeType knife);
