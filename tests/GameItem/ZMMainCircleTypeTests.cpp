/*
 * Checks the ZMMainCircleType catalogue: raw values 0 to 122 map to a case name, a texture and an
 * editor name, each distinct across the catalogue. Every type shares the same drop and hit sounds
 * and particle colour. Broken-piece textures are checked under a seeded shared random source: they
 * are fixed for wood3, empty for sun and native10, and drawn among three sets for wood1 and wood2.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameItem/ZMMainCircleType.h"
#include "Platform/SpriteKit/Random.h"

namespace {

using T = ZMMainCircleType;

TEST(ZMMainCircleType, RowsOfTheCatalogue) {
    struct Row {
        int raw;
        const char* caseName;
        const char* image;
        const char* editor;
    } rows[] = {
        {0, "wood1", "ZM_Gameplay_Planet_Wood_1", "Thớt 1"},
        {2, "wood3", "ZM_Gameplay_Planet_Wood_3", "Thớt 3"},
        {3, "bigteeth", "ZM_Gameplay_Planet_BigTeeth", "Boss Răng To"},
        {18, "wideMouth", "ZM_Gameplay_Planet_WideMouth", "Boss Miệng To"},
        {19, "wire", "ZM_Gameplay_Planet_Wire", "Boss Dây Cót"},
        {20, "supFace1", "ZM_Gameplay_Planet_SupFace_1", "Boss Ancient 1-1"},
        {29, "supFace10", "ZM_Gameplay_Planet_SupFace_10", "Boss Ancient 1-10"},
        {30, "blueLips", "ZM_Gameplay_Planet_BlueLips", "Boss Môi Xanh"},
        {32, "devil", "ZM_Gameplay_Planet_Devil", "Boss Ác Quỷ"},
        {33, "wideMouth1", "ZM_Gameplay_Planet_WideMouth_1", "Boss Ancient 2-1"},
        {43, "shaman1", "ZM_Gameplay_Planet_ShaMan_1", "Boss Ancient 3-1"},
        {52, "shaman10", "ZM_Gameplay_Planet_ShaMan_10", "Boss Ancient 3-10"},
        {73, "fox1", "ZM_Gameplay_Planet_Fox_1", "Boss Jungle 1-1"},
        {82, "fox10", "ZM_Gameplay_Planet_Fox_10", "Boss Jungle 1-10"},
        {103, "junLion1", "ZM_Gameplay_Planet_JunLion_1", "Boss Jungle 4-1"},
        {122, "native10", "ZM_Gameplay_Planet_Native_10", "Boss Jungle 5-10"},
    };
    // Samples the first and last members of several series; each raw value must build a type.
    for (const auto& r : rows) {
        auto type = T::initRawValue(r.raw);
        ASSERT_TRUE(type) << r.raw;
        EXPECT_EQ(type->caseName(), r.caseName);
        EXPECT_EQ(type->textureName(), r.image);
        EXPECT_EQ(type->editorName(), r.editor);
    }
    // 123 is the first raw value past the catalogue and -1 lies below it, matching caseCount 123.
    EXPECT_FALSE(T::initRawValue(123));
    EXPECT_FALSE(T::initRawValue(-1));
    EXPECT_EQ(T::caseCount(), 123);
    // The named constant and raw value 73 build equal types.
    EXPECT_EQ(T(T::fox1), *T::initRawValue(73));
}

TEST(ZMMainCircleType, NamesAreUniqueAndSoundsAndColourShared) {
    std::set<std::string> images, editors, cases;
    for (int raw = 0; raw < T::caseCount(); ++raw) {
        T type = *T::initRawValue(raw);
        images.insert(type.textureName());
        editors.insert(type.editorName());
        cases.insert(type.caseName());
        EXPECT_EQ(type.dropSound(), T::Sound("WoodDrop1.wav", 1.0f));
        EXPECT_EQ(type.hitSound(), T::Sound("Zeal_Mark_Wood.mp3", 1.0f));
        EXPECT_EQ(type.particleColor().hexString(), "#D79A5E");
    }
    EXPECT_EQ(images.size(), 123u);
    EXPECT_EQ(editors.size(), 123u);
    EXPECT_EQ(cases.size(), 123u);
}

std::vector<std::string> pieces(std::initializer_list<const char*> suffixes) {
    std::vector<std::string> v;
    for (auto s : suffixes) v.push_back(std::string("ZM_Gameplay_Planet_Wood_Broken_") + s);
    return v;
}

TEST(ZMMainCircleType, BrokenPieces) {
    // Seed 7 fixes the random draws, so under it wood3's pieces come in exactly this order.
    sk::Random::shared().seed(7);
    EXPECT_EQ(T(T::wood3).brokenPieceTextures(), pieces({"4b", "4c", "4a", "4d"}));
    EXPECT_TRUE(T(T::sun).brokenPieceTextures().empty());
    EXPECT_TRUE(T(T::native10).brokenPieceTextures().empty());
    const std::vector<std::vector<std::string>> sets = {
        pieces({"1b", "1a", "1c"}), pieces({"2b", "2a", "2d", "2c"}), pieces({"3b", "3a", "3d", "3c"})};
    for (T wood : {T(T::wood1), T(T::wood2)}) {
        std::set<size_t> drawn;
        // Each of 200 draws must equal one listed set in its exact order. Collecting all three
        // indices shows the choice varies rather than sticking to one set.
        for (int i = 0; i < 200; ++i) {
            auto set = wood.brokenPieceTextures();
            auto it = std::find(sets.begin(), sets.end(), set);
            ASSERT_NE(it, sets.end());
            drawn.insert(size_t(it - sets.begin()));
        }
        EXPECT_EQ(drawn.size(), 3u);
    }
}

} // namespace
