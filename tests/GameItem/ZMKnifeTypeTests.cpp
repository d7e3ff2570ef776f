/*
 * Tests the knife catalogue and the outline data built on it. It checks raw-value cases, texture
 * names, groups, and the shop, reward and pack lists. The reward-video counters persist through
 * the support fixture's store, checked across restart. The outline rows are compared with fixed
 * data and with the widths the level generator's capacity check assumes; the image widths come
 * from PNG headers in the bundle. The physics bodies built from the outlines are checked to be the
 * same polygons moved by an anchor offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <unordered_set>

#include "GameItem/ZMKnifeOutline.h"
#include "GameItem/ZMKnifeType.h"
#include "GameItem/ZMMainCircleType.h"
#include "GameItemTestSupport.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"
#include "../../tools/levelgen/LevelCapacity.h"

namespace {

using K = ZMKnifeType;

// Both catalogue types are keys by their raw value: equal cases hash alike, other cases differ.
TEST(ZMRawEnum, CasesCompareAndHashByRawValue) {
    // A case built directly and one found by raw value 80 are equal and hash alike, so three
    // insertions leave two elements.
    std::unordered_set<K> knives{K::gecko, *K::initRawValue(80), K::normal};
    EXPECT_EQ(knives.size(), 2u);
    EXPECT_TRUE(knives.contains(K(K::gecko)));
    using T = ZMMainCircleType;
    // Three insertions give two elements, so one raw-value lookup lands on a case already in the
    // list.
    std::unordered_set<T> targets{T::wood1, *T::initRawValue(0), T::native10};
    EXPECT_EQ(targets.size(), 2u);
    EXPECT_TRUE(targets.contains(*T::initRawValue(122)));
    EXPECT_NE(T(T::wideMouth), T(T::wideMouth1));
    EXPECT_EQ(T(T::supFace3).value(), T::supFace3);
}

TEST(ZMKnifeType, RawValuesNamesAndImages) {
    // The 81 cases take the raw values 0 through 80. Any value outside that range gives an empty
    // optional.
    EXPECT_EQ(K::caseCount(), 81);
    EXPECT_EQ(K::initRawValue(0), K(K::normal));
    EXPECT_EQ(K::initRawValue(80), K(K::gecko));
    EXPECT_FALSE(K::initRawValue(81));
    EXPECT_FALSE(K::initRawValue(-1));
    struct Row {
        K knife;
        int raw;
        const char* image;
    } rows[] = {
        {K::normal, 0, "ZM_Gameplay_Knife_Normal"},   {K::redJew, 20, "ZM_Gameplay_Knife_RedJew"},
        {K::godEye, 74, "ZM_Gameplay_Knife_GodEye"},  {K::diamond, 4, "ZM_Gameplay_Knife_Diamond"},
        {K::blueEnergy, 70, "ZM_Gameplay_Knife_BlueEnergy"}, {K::gecko, 80, "ZM_Gameplay_Knife_Gecko"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.knife.rawValue(), r.raw);
        EXPECT_EQ(r.knife.textureName(), r.image);
    }
    std::set<std::string> images;
    // All 81 texture names must be distinct, which the set's size confirms.
    for (int raw = 0; raw < K::caseCount(); ++raw) images.insert(K::initRawValue(raw)->textureName());
    EXPECT_EQ(images.size(), 81u);
}

TEST(ZMKnifeType, GroupsFollowTheLists) {
    struct Row {
        K knife;
        ZMKnifeGroup group;
    } rows[] = {
        {K::normal, ZMKnifeGroup::normal}, {K::diamond, ZMKnifeGroup::normal}, {K::bird, ZMKnifeGroup::normal},
        {K::bone, ZMKnifeGroup::vip},       {K::octopus, ZMKnifeGroup::vip},    {K::spine, ZMKnifeGroup::reward},
        {K::blueEnergy, ZMKnifeGroup::reward},
    };
    for (const auto& r : rows) EXPECT_EQ(r.knife.knifeGroup(), r.group) << r.knife.caseName();
    // The shop list starts with the normal knife at price -1, the same price every pack entry
    // carries below.
    EXPECT_EQ(K::shopPriceList().front(), K::Entry(K::normal, -1));
    EXPECT_TRUE(knifeListContains(K::rewardKnifeList(), K::spine));
    EXPECT_FALSE(knifeListContains(K::rewardKnifeList(), K::normal));
}

// The shop (27), reward (27) and pack (21) lists plus six hand-added knives come to 81. The
// multiset counts repeats and the set drops them, so two sizes of 81 mean each knife appears
// exactly once.
TEST(ZMKnifeType, ListsCoverEveryKnifeOnce) {
    std::multiset<int> listed;
    for (const auto& [k, price] : K::shopPriceList()) listed.insert(k.rawValue());
    for (const auto& [k, videos] : K::rewardKnifeList()) listed.insert(k.rawValue());
    size_t packed = 0;
    for (const auto& pack : K::knifePacks()) {
        packed += pack.size();
        for (const auto& [k, price] : pack) {
            listed.insert(k.rawValue());
            EXPECT_EQ(price, -1);
        }
    }
    EXPECT_EQ(K::shopPriceList().size(), 27u);
    EXPECT_EQ(K::rewardKnifeList().size(), 27u);
    EXPECT_EQ(packed, 21u);
    // These six knives are in none of the lists, so they are added by hand to reach the full
    // count.
    for (K unlisted : {K::diamond, K::goldWing, K::star, K::sword, K::winding, K::spiral}) listed.insert(unlisted.rawValue());
    EXPECT_EQ(listed.size(), 81u);
    EXPECT_EQ(std::set<int>(listed.begin(), listed.end()).size(), 81u);
}

class ZMKnifeCounters : public GameItemTest {};

// Each counter starts at the reward list's value: 12 for spine and 3 for blueEnergy. It is stored
// under a key ending in the raw value, 70 here, so the 0 survives restart.
TEST_F(ZMKnifeCounters, VideoCountersDefaultToTheListAndPersist) {
    EXPECT_EQ(K(K::spine).rewardVideosLeft(), 12);
    EXPECT_EQ(K(K::blueEnergy).rewardVideosLeft(), 3);
    K(K::blueEnergy).setRewardVideosLeft(0);
    EXPECT_EQ(K(K::blueEnergy).rewardVideosLeft(), 0);
    EXPECT_EQ(K(K::blueEnergy).rewardVideosKey(), "kZMUserDataRewardKnifeLeft70");
    restart();
    EXPECT_EQ(store().storedObjectForKey("kZMUserDataRewardKnifeLeft70"), fnd::Value(0));
    EXPECT_EQ(K(K::blueEnergy).rewardVideosLeft(), 0);
}

// Knives outside the reward list report -1, and setting their counter writes nothing to the store.
TEST_F(ZMKnifeCounters, KnivesOutsideTheVideoListHaveNoCounter) {
    for (K knife : {K::blood, K::diamond, K::bone}) {
        EXPECT_EQ(knife.rewardVideosLeft(), -1);
        knife.setRewardVideosLeft(5);
        EXPECT_TRUE(store().objectForKey(knife.rewardVideosKey()).isNull());
    }
}

// --- outlines ---

std::vector<sk::Point> pts(std::initializer_list<std::pair<int, int>> list) {
    // Builds points from integer pairs so the outline rows below can be written compactly.
    std::vector<sk::Point> v;
    for (auto [x, y] : list) v.emplace_back(x, y);
    return v;
}

// This is the shoelace formula; the result is positive for counterclockwise order. For example,
// (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1.
double signedArea(const std::vector<sk::Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Image width in points of a knife texture (PNG header, two pixels per point); 0 when absent.
double imageWidth(const std::string& name) {
    // A PNG file holds its width as a big-endian 32-bit value at bytes 16 to 19: after the 8-byte
    // signature come the IHDR length and type, then the width. A missing file or a short read
    // returns 0.
    auto path = fnd::Bundle::main().pathForResource(name, "png", "Textures");
    if (!path) return 0;
    std::ifstream in(*path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in) return 0;
    const unsigned w = unsigned(header[16]) << 24 | unsigned(header[17]) << 16 | unsigned(header[18]) << 8 | header[19];
    return w / 2.0;
}

// Four knives are compared vertex by vertex. For gecko only the vertex counts of blade and main
// are checked.
TEST(ZMKnifeOutline, TheFourGivenRowsMatch) {
    struct Row {
        K knife;
        std::vector<sk::Point> blade, main;
    } rows[] = {
        {K::normal,
         pts({{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}}),
         pts({{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4}, {33, 9}, {32, 15}, {35, 18}, {32, 65},
              {39, 66}, {39, 73}})},
        {K::blood, pts({{27, 188}, {20, 161}, {20, 88}, {36, 89}, {35, 160}}),
         pts({{18, 70}, {20, 62}, {19, 25}, {16, 17}, {21, 9}, {33, 9}, {37, 17}, {35, 24}, {35, 61}, {36, 70}})},
        {K::plane, pts({{22, 179}, {10, 94}, {35, 94}}),
         pts({{9, 83}, {0, 29}, {16, 28}, {22, 7}, {29, 29}, {45, 29}, {37, 83}})},
        {K::tripleHeart,
         pts({{32, 194}, {26, 182}, {23, 152}, {19, 105}, {18, 88}, {45, 88}, {44, 104}, {41, 152}, {37, 183}}),
         pts({{19, 70}, {21, 11}, {42, 11}, {45, 70}})},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ZMKnifeOutline::forKnife(r.knife).blade, r.blade) << r.knife.caseName();
        EXPECT_EQ(ZMKnifeOutline::forKnife(r.knife).main, r.main) << r.knife.caseName();
    }
    EXPECT_EQ(ZMKnifeOutline::forKnife(K::gecko).blade.size(), 22u);
    EXPECT_EQ(ZMKnifeOutline::forKnife(K::gecko).main.size(), 19u);
}

// The data file itself is checked where it is made; here every row must reach the game.
TEST(ZMKnifeOutline, EveryKnifeHasItsOwnRow) {
    // Points are turned into pairs so std::set can order them. Every blade and main across all
    // knives must be non-empty and unique, and a blade may not match any main either.
    std::set<std::vector<std::pair<double, double>>> seen;
    auto key = [](const std::vector<sk::Point>& p) {
        std::vector<std::pair<double, double>> k;
        for (auto q : p) k.emplace_back(q.x, q.y);
        return k;
    };
    for (int raw = 0; raw < K::caseCount(); ++raw) {
        const auto& row = ZMKnifeOutline::forKnife(*K::initRawValue(raw));
        ASSERT_FALSE(row.isEmpty()) << raw;
        EXPECT_TRUE(seen.insert(key(row.blade)).second) << raw;
        EXPECT_TRUE(seen.insert(key(row.main)).second) << raw;
    }
}

// The level check's widths must hold every real knife: how far blade and handle reach
// sideways from the knife's axis (the middle of its image).
TEST(ZMKnifeOutline, OutlinesStayWithinTheLevelCheckWidths) {
    const levelcheck::Widths widths;
    for (int raw = 0; raw < K::caseCount(); ++raw) {
        const K knife = *K::initRawValue(raw);
        const double width = imageWidth(knife.textureName());
        // GTEST_SKIP ends the whole test at the first missing texture, so the remaining knives go
        // unchecked.
        if (width == 0) GTEST_SKIP() << "knife textures not generated";
        // The axis is half the image width in points. Each vertex's sideways distance from it is
        // compared with the half-width for its part.
        const double axis = width / 2;
        const auto& row = ZMKnifeOutline::forKnife(knife);
        for (auto p : row.blade) EXPECT_LE(std::fabs(p.x - axis), widths.bladeHalf) << knife.caseName();
        for (auto p : row.main) EXPECT_LE(std::fabs(p.x - axis), widths.mainHalf) << knife.caseName();
    }
    // The normal knife's main part must also fit the narrower placed-knife half-width.
    const auto& normal = ZMKnifeOutline::forKnife(K::normal);
    const double axis = imageWidth(K(K::normal).textureName()) / 2;
    for (auto p : normal.main) EXPECT_LE(std::fabs(p.x - axis), widths.placedKnifeHalf);
}

TEST(ZMKnifeOutline, BodiesAreTheOutlinesMovedByTheAnchorOffset) {
    const auto& row = ZMKnifeOutline::forKnife(K::normal);
    // The bodies are the outlines shifted by (-20, -100). The blade vertex (22,192) becomes
    // (2,92), and that corner must appear among the pieces. Areas are summed over pieces because
    // the body may split a polygon, and a shift keeps the total area the same.
    auto [blade, main] = K(K::normal).physicsBodies(20, 100);
    ASSERT_TRUE(blade && main);
    std::vector<sk::Point> corners;
    double area = 0;
    for (const auto& piece : blade->polygons()) {
        area += sk::physics::signedArea(piece);
        corners.insert(corners.end(), piece.begin(), piece.end());
    }
    EXPECT_NEAR(area, signedArea(row.blade), 1e-6);
    EXPECT_NE(std::find(corners.begin(), corners.end(), sk::Point(2, 92)), corners.end());
    double mainArea = 0;
    for (const auto& piece : main->polygons()) mainArea += sk::physics::signedArea(piece);
    EXPECT_NEAR(mainArea, signedArea(row.main), 1e-6);

    // A second call builds new body objects, but their polygons and radii equal the first call's.
    auto [blade2, main2] = K(K::normal).physicsBodies(20, 100);
    EXPECT_NE(blade, blade2);
    EXPECT_EQ(blade->polygons(), blade2->polygons());
    EXPECT_EQ(blade->boundingRadius(), blade2->boundingRadius());
    EXPECT_EQ(main->polygons(), main2->polygons());
    EXPECT_EQ(blade->categoryBitMask, 0xFFFFFFFFu);  // no flags set

    // The plane's three-point blade stays a single triangle with three vertices.
    auto [triangle, planeMain] = K(K::plane).physicsBodies(0, 0);
    ASSERT_TRUE(triangle);
    ASSERT_EQ(triangle->polygons().size(), 1u);
    EXPECT_EQ(triangle->polygons().front().size(), 3u);
}

} // namespace
