/*
 * Keeps the player's progress in memory and mirrors it into the user-defaults store. Construction
 * registers fallback values for unwritten keys, then load() reads each key once and repairs it:
 * counters are clamped, the level order is checked against the default, and the knife list is
 * rebuilt from its valid entries. Each setter clamps its value, then writes and synchronises at
 * once. Knife unlocks log analytics events. Challenge progress is never cached: it is read from
 * and written to a per-package key on each call.
 */
#include "GameItem/ZMUserData.h"

#include <algorithm>
#include <climits>

#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"

namespace {

fnd::UserDefaults& store() { return fnd::UserDefaults::standard(); }

// Saturates a 64-bit stored value into lowest...maxCounter, e.g. -5 with lowest 0 gives 0, and
// 2,000,000,000 gives 999,999,999.
int counter(int64_t v, int lowest) { return int(std::clamp<int64_t>(v, lowest, ZMUserData::maxCounter)); }
// The saved level: -1 (none) or 1...maxCounter.
int savedLevel(int64_t v) { return v < 1 ? -1 : counter(v, 1); }
// A stored saved score outside -1...maxCounter cannot come from play: no saved score (-1), so it
// cannot become the best score.
int storedSavedScore(int64_t v) { return v < -1 || v > ZMUserData::maxCounter ? -1 : int(v); }

// The stored array when every element is an integer that fits an Int.
std::optional<std::vector<int>> storedIntegers(const char* key) {
    // No array under the key gives none, and so does any element that is not an integer or does
    // not fit an int; the caller then keeps its current value.
    auto array = store().arrayForKey(key);
    if (!array) return std::nullopt;
    std::vector<int> values;
    for (const auto& element : *array) {
        if (!element.isInteger()) return std::nullopt;
        int64_t v = *element.asInt();
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        values.push_back(int(v));
    }
    return values;
}

// Wraps ints as store values so a whole list is written under one key.
fnd::Value integerArray(const std::vector<int>& values) {
    fnd::Array array;
    for (int v : values) array.emplace_back(v);
    return fnd::Value(std::move(array));
}

// Knives are stored by raw value, which is their identity outside memory.
std::vector<int> rawValues(const std::vector<ZMKnifeType>& knives) {
    std::vector<int> raws;
    for (auto k : knives) raws.push_back(k.rawValue());
    return raws;
}

// One store key per package, the fixed prefix followed by the package's name.
std::string challengeKey(const ZMChallengePackage& package) {
    return std::string(ZMUserData::kZMUserDefaultChallengePassed) + package.name;
}

// The count is part of the event name, e.g. 12 gives "Unlocked_12_Knives".
void logUnlocked(int count) { svc::Analytics::logEvent("Unlocked_" + std::to_string(count) + "_Knives"); }

} // namespace

ZMUserData& ZMUserData::shared() { return fnd::SharedSlot<ZMUserData>::instance(); }

void ZMUserData::resetShared() { fnd::SharedSlot<ZMUserData>::reset(); }

// The normal knife comes first, then the entries of each pack in the order knifePacks lists them.
std::vector<ZMKnifeType> ZMUserData::defaultKnifeArray() {
    std::vector<ZMKnifeType> knives{ZMKnifeType::normal};
    for (const auto& pack : ZMKnifeType::knifePacks())
        for (const auto& entry : pack) knives.push_back(entry.first);
    return knives;
}

namespace {

// Values the store answers with for keys never written: a fresh install reads no saved level or
// score (-1), 300 chestnuts and 5 hearts.
fnd::Dictionary registeredDefaults() {
    fnd::Dictionary defaults{
        {ZMUserData::kZMUserDefaultLevelArray, fnd::Array{}},
        {ZMUserData::kZMUserDefaultCurrentLevel, -1},
        {ZMUserData::kZMUserDefaultCurrentScore, -1},
        {ZMUserData::kZMUserDefaultSecondChance, 0},
        {ZMUserData::kZMUserDefaultBestLevel, 1},
        {ZMUserData::kZMUserDefaultBestScore, 0},
        {ZMUserData::kZMUserDefaultEgg, 300},
        {ZMUserData::kZMUserDefaultHeart, 5},
        {ZMUserData::kZMUserDefaultCurrentKnife, 0},
        {ZMUserData::kZMUserDefaultKnifeArray, integerArray(rawValues(ZMUserData::defaultKnifeArray()))},
    };
    // Each challenge package starts with 0 challenges passed under its own key.
    for (const auto& package : ZMChallengeMode::packages()) defaults[challengeKey(*package)] = 0;
    return defaults;
}

} // namespace

// Taken from the registered defaults, so every package's challenge key is included; the order is
// the dictionary's iteration order.
std::vector<std::string> ZMUserData::storeKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : registeredDefaults()) keys.push_back(key);
    return keys;
}

ZMUserData::ZMUserData() {
    // Registers before loading, so keys missing from the store read as the defaults above.
    store().registerDefaults(registeredDefaults());
    load();
}

void ZMUserData::load() {
    auto& s = store();
    // An order with a non-integer element leaves levelArray_ untouched, which is empty in a new
    // instance.
    if (auto order = storedIntegers(kZMUserDefaultLevelArray)) {
        levelArray_ = std::move(*order);
        // Any non-empty order that differs from the default is replaced in memory only; the store
        // keeps the old order until saveLevelArray runs.
        if (!levelArray_.empty() && levelArray_ != ZMGameConstant::defaultLevelOrder())
            levelArray_ = ZMGameConstant::defaultLevelOrder();
    }
    // E.g. a stored 0 reads as -1 (no saved game), and a stored 5 reads as 5.
    curLevel_ = savedLevel(s.integerForKey(kZMUserDefaultCurrentLevel));
    curScore_ = storedSavedScore(s.integerForKey(kZMUserDefaultCurrentScore));
    secondChance_ = counter(s.integerForKey(kZMUserDefaultSecondChance), 0);
    bestLevel_ = counter(s.integerForKey(kZMUserDefaultBestLevel), 1);
    bestScore_ = counter(s.integerForKey(kZMUserDefaultBestScore), 0);
    egg_ = counter(s.integerForKey(kZMUserDefaultEgg), 0);
    heart_ = counter(s.integerForKey(kZMUserDefaultHeart), 0);
    knifeArr_ = storedKnives();
    // A raw value that names no knife keeps the member's initial normal knife.
    if (auto knife = ZMKnifeType::initRawValue(s.integerForKey(kZMUserDefaultCurrentKnife))) currentKnife_ = *knife;
    // Must follow storedKnives: the list is never empty here, because a whole stored list has at
    // least one valid knife and the fallback list starts with the normal knife.
    if (!hasKnife(currentKnife_)) currentKnife_ = hasKnife(ZMKnifeType::normal) ? ZMKnifeType::normal : knifeArr_.front();
}

// The stored list is used as it is only when it is non-empty and every element names a knife;
// duplicates keep their first place, e.g. [0, 3, 3] reads as [0, 3].
std::vector<ZMKnifeType> ZMUserData::storedKnives() {
    std::vector<ZMKnifeType> valid;
    bool whole = false;
    if (auto array = store().arrayForKey(kZMUserDefaultKnifeArray)) {
        whole = !array->empty();
        for (const auto& element : *array) {
            std::optional<ZMKnifeType> knife;
            // The range check comes before narrowing to int, so a huge value counts as a bad
            // element and is never wrapped into a valid raw value.
            if (element.isInteger() && *element.asInt() >= INT_MIN && *element.asInt() <= INT_MAX)
                knife = ZMKnifeType::initRawValue(int(*element.asInt()));
            if (!knife) whole = false;
            else if (std::find(valid.begin(), valid.end(), *knife) == valid.end()) valid.push_back(*knife);
        }
    }
    // A rejected list still keeps its valid knives: they are appended after the fresh-install list
    // when not already in it.
    if (whole) return valid;
    // Empty, not a list, or with a bad element: the fresh-install list, then the valid knives.
    auto knives = defaultKnifeArray();
    for (auto knife : valid)
        if (std::find(knives.begin(), knives.end(), knife) == knives.end()) knives.push_back(knife);
    return knives;
}

// Writes and synchronises on every call, even when the value is unchanged.
void ZMUserData::writeInteger(int value, const char* key) {
    store().setInteger(value, key);
    store().synchronize();
}

void ZMUserData::setLevelArray(std::vector<int> value) {
    levelArray_ = std::move(value);
    saveLevelArray();
}

void ZMUserData::saveLevelArray() {
    store().setObject(integerArray(levelArray_), kZMUserDefaultLevelArray);
    store().synchronize();
}

// A level below 1 is stored as -1, e.g. 0 becomes -1.
void ZMUserData::setCurLevel(int value) { writeInteger(curLevel_ = savedLevel(value), kZMUserDefaultCurrentLevel); }
// Clamped to -1...maxCounter, so -7 is stored as -1.
void ZMUserData::setCurScore(int value) { writeInteger(curScore_ = counter(value, -1), kZMUserDefaultCurrentScore); }
void ZMUserData::setSecondChance(int value) {
    writeInteger(secondChance_ = counter(value, 0), kZMUserDefaultSecondChance);
}
void ZMUserData::setBestLevel(int value) { writeInteger(bestLevel_ = counter(value, 1), kZMUserDefaultBestLevel); }
void ZMUserData::setBestScore(int value) { writeInteger(bestScore_ = counter(value, 0), kZMUserDefaultBestScore); }
void ZMUserData::setHeart(int value) { writeInteger(heart_ = counter(value, 0), kZMUserDefaultHeart); }

void ZMUserData::setEgg(int value) {
    // Listeners receive the clamped value, not the argument.
    writeInteger(egg_ = counter(value, 0), kZMUserDefaultEgg);
    auto listeners = eggDelegate.events;  // a listener may change the list
    for (const auto& listener : listeners) listener->updateEggLabel(egg_);
}

void ZMUserData::setCurrentKnife(ZMKnifeType value) {
    // Ownership is not checked here; only load() forces the current knife to be an owned one.
    writeInteger((currentKnife_ = value).rawValue(), kZMUserDefaultCurrentKnife);
}

void ZMUserData::setKnifeArr(std::vector<ZMKnifeType> value) {
    knifeArr_ = std::move(value);
    saveKnifeArray();
}

void ZMUserData::saveKnifeArray() {
    store().setObject(integerArray(rawValues(knifeArr_)), kZMUserDefaultKnifeArray);
    store().synchronize();
}

bool ZMUserData::hasKnife(ZMKnifeType knife) const {
    return std::find(knifeArr_.begin(), knifeArr_.end(), knife) != knifeArr_.end();
}

bool ZMUserData::unlockKnife(ZMKnifeType knife) {
    if (hasKnife(knife)) return false;
    knifeArr_.push_back(knife);
    saveKnifeArray();
    const int count = int(knifeArr_.size());
    // An event for each count up to 20, then only at multiples of 5: the 21st knife logs nothing
    // and the 25th logs "Unlocked_25_Knives".
    if (count <= 20 || count % 5 == 0) logUnlocked(count);
    return true;
}

bool ZMUserData::unlockKnives(const std::vector<ZMKnifeType>& knives) {
    if (knives.empty()) return false;
    // Works on a copy, so a list that adds nothing leaves the stored list unwritten; a knife
    // repeated in the list is added only once.
    auto owned = knifeArr_;
    bool added = false;
    for (auto knife : knives) {
        if (std::find(owned.begin(), owned.end(), knife) == owned.end()) {
            owned.push_back(knife);
            added = true;
        }
    }
    if (!added) return false;
    setKnifeArr(std::move(owned));
    const int count = int(knifeArr_.size());
    // Always exactly one event, with counts above 20 rounded down to a multiple of 5, e.g. 23 logs
    // "Unlocked_20_Knives".
    logUnlocked(count <= 20 ? count : count / 5 * 5);
    return true;
}

void ZMUserData::clearCurrentGame() {
    // Best score is never below 0, so the no-game score -1 never replaces it.
    if (curScore_ > bestScore_) setBestScore(curScore_);
    setCurScore(-1);
    setCurLevel(-1);
}

// Read fresh from the store on each call; a negative challengeCount caps at 0. E.g. stored 7 with
// count 5 gives (5, 5).
std::pair<int, int> ZMUserData::challengeProgress(const ZMChallengePackage& package) const {
    const int count = package.challengeCount;
    const int64_t passed = store().integerForKey(challengeKey(package));
    return {int(std::clamp<int64_t>(passed, 0, std::max(count, 0))), count};
}

void ZMUserData::setChallengeProgress(const ZMChallengePackage& package, int passed) {
    // Stored unclamped; the range is applied only when read.
    store().setInteger(passed, challengeKey(package));
    store().synchronize();
}

std::string levelBestText(int level, int best) {
    return "LEVEL " + std::to_string(level) + " | BEST LEVEL " + std::to_string(best);
}
