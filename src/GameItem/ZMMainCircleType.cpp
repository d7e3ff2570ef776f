/*
 * Maps each raw value of ZMMainCircleType to its case, texture and editor names through two
 * constant tables. kSingles lists the individually named targets by raw value. kSeries lists ten
 * runs of ten consecutive raw values that share a stem and take a 1-based suffix. Each name method
 * tries the singles first and falls back to the series lookup. The broken-piece textures depend
 * only on the three wooden cases, while particle color and sounds are the same for every case.
 */
#include "GameItem/ZMMainCircleType.h"

#include <array>
#include <cctype>

#include "Platform/SpriteKit/Random.h"

namespace {

// Covers raw values firstRaw...firstRaw+9; raw firstRaw+i gets suffix k = i+1.
struct Series {
    int firstRaw;
    const char* stem;       // case name stem
    const char* imageStem;  // image name stem, before "_" + k
    const char* editorStem; // editor name stem, before k
};

// E.g. raw 109 falls in the run starting at 103, so k = 109-103+1 = 7, giving "junLion7",
// "ZM_Gameplay_Planet_JunLion_7" and "Boss Jungle 4-7".
constexpr std::array<Series, 10> kSeries = {{
    {20, "supFace", "SupFace", "Boss Ancient 1-"},
    {33, "wideMouth", "WideMouth", "Boss Ancient 2-"},
    {43, "shaman", "ShaMan", "Boss Ancient 3-"},
    {53, "obese", "Obese", "Boss Ancient 4-"},
    {63, "lion", "Lion", "Boss Ancient 5-"},
    {73, "fox", "Fox", "Boss Jungle 1-"},
    {83, "bear", "Bear", "Boss Jungle 2-"},
    {93, "eagle", "Eagle", "Boss Jungle 3-"},
    {103, "junLion", "JunLion", "Boss Jungle 4-"},
    {113, "native", "Native", "Boss Jungle 5-"},
}};

struct Single {
    int raw;
    const char* caseName;
    const char* imageStem;
    const char* editorName;
};

// Raw values 0...19 and 30...32; the gap 20...29 is the first series.
constexpr std::array<Single, 23> kSingles = {{
    {0, "wood1", "Wood_1", "Thớt 1"},
    {1, "wood2", "Wood_2", "Thớt 2"},
    {2, "wood3", "Wood_3", "Thớt 3"},
    {3, "bigteeth", "BigTeeth", "Boss Răng To"},
    {4, "blackBear", "BlackBear", "Boss Gấu Đen"},
    {5, "cactus", "Cactus", "Boss Xương Rồng"},
    {6, "clown", "Clown", "Boss Hề"},
    {7, "dirtyFace", "DirtyFace", "Boss Mặt Dơ"},
    {8, "fearFace", "FearFace", "Boss Mặt Sợ"},
    {9, "flowerFace", "FlowerFace", "Boss Mặt Hoa"},
    {10, "frog", "Frog", "Boss Ếch"},
    {11, "grayFox", "GrayFox", "Boss Cáo Xám"},
    {12, "longBeard", "LongBeard", "Boss Râu Ria"},
    {13, "pirate", "Pirate", "Boss Hải Tặc"},
    {14, "sun", "Sun", "Boss Mặt Trời"},
    {15, "vampire", "Vampire", "Boss Macarong"},
    {16, "voltage", "Voltage", "Boss Điện Áp"},
    {17, "whiteMask", "WhiteMask", "Boss Mặt Nạ"},
    {18, "wideMouth", "WideMouth", "Boss Miệng To"},
    {19, "wire", "Wire", "Boss Dây Cót"},
    {30, "blueLips", "BlueLips", "Boss Môi Xanh"},
    {31, "bigEye", "BigEye", "Boss Mắt To"},
    {32, "devil", "Devil", "Boss Ác Quỷ"},
}};

const Single* single(int raw) {
    for (const auto& s : kSingles)
        if (s.raw == raw) return &s;
    return nullptr;
}

// The series holding raw and the 1-based k within it.
std::pair<const Series*, int> series(int raw) {
    for (const auto& s : kSeries)
        if (raw >= s.firstRaw && raw < s.firstRaw + 10) return {&s, raw - s.firstRaw + 1};
    return {nullptr, 0};
}

std::vector<std::string> pieces(std::initializer_list<const char*> suffixes) {
    std::vector<std::string> names;
    for (const char* s : suffixes) names.push_back(std::string("ZM_Gameplay_Planet_Wood_Broken_") + s);
    return names;
}

} // namespace

std::string ZMMainCircleType::caseName() const {
    if (auto s = single(rawValue())) return s->caseName;
    auto [s, k] = series(rawValue());
    return std::string(s->stem) + std::to_string(k);
}

std::string ZMMainCircleType::textureName() const {
    if (auto s = single(rawValue())) return std::string("ZM_Gameplay_Planet_") + s->imageStem;
    auto [s, k] = series(rawValue());
    return std::string("ZM_Gameplay_Planet_") + s->imageStem + "_" + std::to_string(k);
}

std::string ZMMainCircleType::editorName() const {
    if (auto s = single(rawValue())) return s->editorName;
    auto [s, k] = series(rawValue());
    return s->editorStem + std::to_string(k);
}

std::vector<std::string> ZMMainCircleType::brokenPieceTextures() const {
    switch (value()) {
    case wood1:
    case wood2:
        // wood1 and wood2 share one random choice of three piece sets, and the default branch
        // takes any result other than 0 or 1.
        switch (sk::Random::shared().uniform(3)) {
        case 0: return pieces({"1b", "1a", "1c"});
        case 1: return pieces({"2b", "2a", "2d", "2c"});
        default: return pieces({"3b", "3a", "3d", "3c"});
        }
    // wood3 always breaks into the same four pieces.
    case wood3: return pieces({"4b", "4c", "4a", "4d"});
    default: return {};
    }
}

sk::Color ZMMainCircleType::particleColor() const {
    // Falls back to white if the hex string cannot be parsed.
    return sk::Color::fromHex("#D79A5E").value_or(sk::Color::white());
}

ZMMainCircleType::Sound ZMMainCircleType::dropSound() const { return {"WoodDrop1.wav", 1.0f}; }

ZMMainCircleType::Sound ZMMainCircleType::hitSound() const { return {"Zeal_Mark_Wood.mp3", 1.0f}; }
