#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMEggDelegate.h"
#include "GameItem/ZMKnifeType.h"

class ZMChallengePackage;

// The player's persistent progress and possessions. Every value is mirrored in the user-defaults
// store under its own key: loaded once when the object is made, written and synchronised at every
// assignment (also of an unchanged value). Main thread only.
class ZMUserData {
public:
    static constexpr const char* kZMUserDefaultLevelArray = "kZMUserDefaultLevelArray";
    static constexpr const char* kZMUserDefaultCurrentLevel = "kZMUserDefaultCurrentLevel";
    static constexpr const char* kZMUserDefaultCurrentScore = "kZMUserDefaultCurrentScore";
    static constexpr const char* kZMUserDefaultSecondChance = "kZMUserDefaultSecondChance";
    static constexpr const char* kZMUserDefaultBestLevel = "kZMUserDefaultBestLevel";
    static constexpr const char* kZMUserDefaultBestScore = "kZMUserDefaultBestScore";
    static constexpr const char* kZMUserDefaultEgg = "kZMUserDefaultEgg";
    static constexpr const char* kZMUserDefaultHeart = "kZMUserDefaultHeart";
    static constexpr const char* kZMUserDefaultCurrentKnife = "kZMUserDefaultCurrentKnife";
    static constexpr const char* kZMUserDefaultKnifeArray = "kZMUserDefaultKnifeArray";
    // Prefix: the package's name is appended.
    static constexpr const char* kZMUserDefaultChallengePassed = "kZMUserDefaultChallengePassed";

    // Chestnuts, hearts, scores, levels and the second chance saturate at this value: assignments
    // beyond it store it, and stored values are read clamped into their ranges (chestnuts,
    // hearts, best score and second chance 0...maxCounter, best level 1...maxCounter, the saved
    // level -1 or 1...maxCounter, anything below 1 reading as -1). A stored saved score outside
    // -1...maxCounter reads as -1 (no saved score).
    static constexpr int maxCounter = 999'999'999;

    // The one instance, made (and loaded) on first use.
    static ZMUserData& shared();
    // Forgets the instance; the next shared() loads afresh (after the store has been replaced).
    static void resetShared();

    // Registers the defaults and loads every value from the store.
    ZMUserData();
    ZMUserData(const ZMUserData&) = delete;
    ZMUserData& operator=(const ZMUserData&) = delete;

    // The classic level order: entry n-1 is the level-file number of level n. Stored orders
    // other than 1...102 load as 1...102; an empty order stays empty.
    const std::vector<int>& levelArray() const { return levelArray_; }
    void setLevelArray(std::vector<int> value);
    void saveLevelArray();

    // Level and score of the resumable classic game; -1 when there is none.
    int curLevel() const { return curLevel_; }
    void setCurLevel(int value);
    int curScore() const { return curScore_; }
    void setCurScore(int value);
    int secondChance() const { return secondChance_; }
    void setSecondChance(int value);
    int bestLevel() const { return bestLevel_; }
    void setBestLevel(int value);
    int bestScore() const { return bestScore_; }
    void setBestScore(int value);

    ZMEggDelegate eggDelegate;

    // Chestnuts. Assigning saves, synchronises, then tells every listener in order.
    int egg() const { return egg_; }
    void setEgg(int value);
    int heart() const { return heart_; }
    void setHeart(int value);

    ZMKnifeType currentKnife() const { return currentKnife_; }
    void setCurrentKnife(ZMKnifeType value);
    // Owned knives in the order acquired, each once; never empty after loading. A stored list
    // that is empty, not a list or holds a bad element reads as the fresh-install list followed
    // by its valid knives. The current knife is always an owned one (the default knife when
    // owned, else the first).
    const std::vector<ZMKnifeType>& knifeArr() const { return knifeArr_; }
    void setKnifeArr(std::vector<ZMKnifeType> value);
    void saveKnifeArray();

    // Adds one knife; false (nothing written, no event) when it was owned already.
    bool unlockKnife(ZMKnifeType knife);
    // Adds every knife of the list not yet owned, writing once; false when none was new.
    bool unlockKnives(const std::vector<ZMKnifeType>& knives);
    bool hasKnife(ZMKnifeType knife) const;
    // Forgets the resumable classic game (score, then level, to -1). A saved score above the
    // best score becomes the best score first.
    void clearCurrentGame();

    // (passed challenges, challengeCount) of the package; the stored count is read clamped to
    // 0...challengeCount.
    std::pair<int, int> challengeProgress(const ZMChallengePackage& package) const;
    void setChallengeProgress(const ZMChallengePackage& package, int passed);

    // The owned list of a fresh install: the default knife and the knives of the four packs.
    static std::vector<ZMKnifeType> defaultKnifeArray();

    // Every key the player's state keeps in the store.
    static std::vector<std::string> storeKeys();

private:
    void load();
    static std::vector<ZMKnifeType> storedKnives();
    void writeInteger(int value, const char* key);

    std::vector<int> levelArray_;
    int curLevel_ = 1;
    int curScore_ = 0;
    int secondChance_ = 0;
    int bestLevel_ = 1;
    int bestScore_ = 0;
    int egg_ = 0;
    int heart_ = 5;
    ZMKnifeType currentKnife_ = ZMKnifeType::normal;
    std::vector<ZMKnifeType> knifeArr_{ZMKnifeType::normal};
};

// The game-over popup's level line: "LEVEL 7 | BEST LEVEL 12".
std::string levelBestText(int level, int best);
