/*
 * Holds the knife catalogue: names by raw value, the shop price list, the video-reward list and
 * the packs, plus a stored per-knife counter of videos left. A knife's group follows from the list
 * that holds it, with the reward list checked first. Video counters live in the standard user
 * defaults under a key built from the raw value. The knife's full video count is registered as the
 * default before every read and write.
 */
#include "GameItem/ZMKnifeType.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "Platform/Foundation/UserDefaults.h"

namespace {

// Size of the name table, so the array must hold exactly one name per case.
constexpr int kKnifeCount = ZMKnifeType::lastCase + 1;

// Indexed by raw value, so the order must match the Case enum.
constexpr std::array<const char*, kKnifeCount> kCaseNames = {
    "normal", "blood", "bone", "darkLight", "diamond", "doubleSide", "eropi", "gold", "goldWing", "green",
    "heart", "holy", "ice", "lightGreen", "lightOrange", "lightWing", "native", "purple", "quadraSide", "redDevil",
    "redJew", "ruby", "star", "sword", "thorn", "tripleBlade", "winding", "aqua", "bigHilt", "brain",
    "fish", "lightCore", "ring", "spiral", "wire", "zigzag", "feathers", "missile", "tripleHeart", "bird",
    "wolverine", "scissors", "globeThorn", "saw", "torch", "pen", "medicine", "axe", "plane", "candy",
    "glass", "moss", "landmark", "awry", "katana", "jade", "freeze", "hole", "carving", "hammer",
    "shuttle", "mushroom", "wind", "spaceship", "ocean", "twoBlock", "doubleBlade", "iceFire", "kiwi", "circus",
    "blueEnergy", "rubyThorn", "tripleSlice", "spine", "godEye", "sacredFire", "fang", "curtains", "octopus",
    "seahorse", "gecko",
};

// Video count of a knife of the video list, or nullopt.
std::optional<int> rewardCount(ZMKnifeType knife) {
    // Linear search; the first matching entry's count is returned.
    for (const auto& [type, videos] : ZMKnifeType::rewardKnifeList())
        if (type == knife) return videos;
    return std::nullopt;
}

} // namespace

std::string ZMKnifeType::caseName() const { return kCaseNames[size_t(rawValue())]; }

std::string ZMKnifeType::textureName() const {
    std::string name = caseName();
    // Capitalises only the first letter: "redJew" gives "ZM_Gameplay_Knife_RedJew". The unsigned
    // char cast keeps toupper defined for any byte.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return "ZM_Gameplay_Knife_" + name;
}

ZMKnifeGroup ZMKnifeType::knifeGroup() const {
    // The reward list is checked before the packs, so a knife in both counts as reward. A knife in
    // neither, including the shop knives, is normal.
    if (knifeListContains(rewardKnifeList(), *this)) return ZMKnifeGroup::reward;
    for (const auto& pack : knifePacks())
        if (knifeListContains(pack, *this)) return ZMKnifeGroup::vip;
    return ZMKnifeGroup::normal;
}

const ZMKnifeType::List& ZMKnifeType::shopPriceList() {
    static const List list = {
        {normal, -1},     {bird, 500},      {blood, 500},   {fish, 600},       {freeze, 600},   {godEye, 600},
        {pen, 700},       {ruby, 700},      {shuttle, 700}, {zigzag, 1000},    {aqua, 1000},    {awry, 1000},
        {axe, 1200},      {candy, 1200},    {heart, 1200},  {scissors, 1500},  {torch, 1500},   {wind, 1500},
        {eropi, 1700},    {hole, 1700},     {ice, 1700},    {jade, 1800},      {landmark, 1800}, {lightCore, 1800},
        {lightGreen, 2000}, {plane, 2000},  {ring, 2000},
    };
    return list;
}

const ZMKnifeType::List& ZMKnifeType::rewardKnifeList() {
    // The second value is the number of videos needed to unlock the knife; for example, spine
    // needs 12.
    static const List list = {
        {blueEnergy, 3}, {curtains, 3},  {globeThorn, 3},  {iceFire, 5},   {kiwi, 5},       {lightWing, 5},
        {medicine, 7},   {saw, 7},       {wire, 7},        {bigHilt, 4},   {brain, 4},      {carving, 4},
        {hammer, 6},     {missile, 6},   {moss, 6},        {ocean, 8},     {redJew, 8},     {spaceship, 8},
        {circus, 6},     {doubleBlade, 6}, {fang, 6},      {feathers, 9},  {rubyThorn, 9},  {sacredFire, 9},
        {spine, 12},     {tripleSlice, 12}, {twoBlock, 12},
    };
    return list;
}

const std::vector<ZMKnifeType::List>& ZMKnifeType::knifePacks() {
    // Pack entries carry no price (-1); knifeGroup uses only membership.
    static const std::vector<List> packs = {
        {{bone, -1}, {gold, -1}, {thorn, -1}, {tripleBlade, -1}, {tripleHeart, -1}, {darkLight, -1},
         {purple, -1}, {katana, -1}, {lightOrange, -1}},
        {{quadraSide, -1}, {glass, -1}, {holy, -1}, {wolverine, -1}, {doubleSide, -1}, {green, -1}},
        {{redDevil, -1}, {native, -1}, {mushroom, -1}},
        {{gecko, -1}, {seahorse, -1}, {octopus, -1}},
    };
    return packs;
}

// Example: redJew, raw value 20, gives "kZMUserDataRewardKnifeLeft20".
std::string ZMKnifeType::rewardVideosKey() const { return "kZMUserDataRewardKnifeLeft" + std::to_string(rawValue()); }

std::vector<std::string> ZMKnifeType::rewardVideosKeys() {
    std::vector<std::string> keys;
    // Keys follow the order of rewardKnifeList.
    for (const auto& entry : rewardKnifeList()) keys.push_back(entry.first.rewardVideosKey());
    return keys;
}

int ZMKnifeType::rewardVideosLeft() const {
    auto videos = rewardCount(*this);
    if (!videos) return -1;
    auto& store = fnd::UserDefaults::standard();
    // Because the full count is registered first, a key never written reads as the list's count,
    // for example 8 for redJew.
    store.registerDefaults({{rewardVideosKey(), *videos}});
    // Stored values are 64-bit. Clamping to the int range keeps a stored out-of-range value from
    // wrapping.
    return int(std::clamp<int64_t>(store.integerForKey(rewardVideosKey()), INT32_MIN, INT32_MAX));
}

void ZMKnifeType::setRewardVideosLeft(int left) const {
    auto videos = rewardCount(*this);
    // Knives outside the video list are ignored, so no stray key is written.
    if (!videos) return;
    auto& store = fnd::UserDefaults::standard();
    store.registerDefaults({{rewardVideosKey(), *videos}});
    // Any int is stored as given, including negative values.
    store.setInteger(left, rewardVideosKey());
    store.synchronize();
}

bool knifeListContains(const ZMKnifeType::List& list, ZMKnifeType knife) {
    // Compares only the knife and ignores the price or count.
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == knife; });
}
