/*
 * Checks the persisted player data of the ZMUserData singleton against its backing key-value
 * store: fresh-install defaults, values that survive a restart, setters that write even an
 * unchanged value, chestnut listeners, knife unlocks with their analytics events, and how corrupt
 * or out-of-range stored values read back. Tests change the store or the object, then rebuild the
 * object with restart() or resetShared() so that the stored values are read anew. Row-driven tests
 * remove each key after its row, so one row's value never reaches the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "GameItemTestSupport.h"

namespace {

using K = ZMKnifeType;

// Package 0 is the one whose progress is stored under the "…Jungle" key, as the corrupt-value rows
// show.
const ZMChallengePackage& junglePackage() { return *ZMChallengeMode::packages()[0]; }

class ZMUserDataTest : public GameItemTest {
protected:
    // Called again after each restart or resetShared instead of keeping an earlier reference.
    ZMUserData& data() { return ZMUserData::shared(); }
};

// A chestnut listener that records what it was told.
struct Listener : ZMPEgg {
    std::vector<int>* log;
    int tag;
    Listener(std::vector<int>* l, int t) : log(l), tag(t) {}
    // The tag goes in the thousands and the count below it, so tag 2 told 300 logs 2300; the order
    // of entries shows the order in which listeners were told.
    void updateEggLabel(int count) override { log->push_back(tag * 1000 + count); }
};

TEST_F(ZMUserDataTest, FreshInstall) {
    auto& d = data();
    EXPECT_TRUE(d.levelArray().empty());
    // A level and score of -1 mean there is no saved game, while the best level starts at 1.
    EXPECT_EQ(d.curLevel(), -1);
    EXPECT_EQ(d.curScore(), -1);
    EXPECT_EQ(d.secondChance(), 0);
    EXPECT_EQ(d.bestLevel(), 1);
    EXPECT_EQ(d.bestScore(), 0);
    EXPECT_EQ(d.egg(), 300);
    EXPECT_EQ(d.heart(), 5);
    EXPECT_EQ(d.currentKnife(), K(K::normal));
    // A fresh install owns 22 knives with normal first, including every knife of every pack, but
    // not bird.
    ASSERT_EQ(d.knifeArr().size(), 22u);
    EXPECT_EQ(d.knifeArr().front(), K(K::normal));
    for (const auto& pack : K::knifePacks())
        for (const auto& [knife, price] : pack) EXPECT_TRUE(d.hasKnife(knife)) << knife.caseName();
    EXPECT_FALSE(d.hasKnife(K::bird));
    // Each package starts at 0 passed out of 50.
    for (const auto& p : ZMChallengeMode::packages()) EXPECT_EQ(d.challengeProgress(*p), std::make_pair(0, 50));
    EXPECT_TRUE(analytics().empty());
    EXPECT_TRUE(store().storedObjectForKey(ZMUserData::kZMUserDefaultKnifeArray).isNull());  // only registered
}

TEST_F(ZMUserDataTest, AssignmentsPersist) {
    auto& d = data();
    d.setLevelArray(ZMGameConstant::defaultLevelOrder());
    d.setCurLevel(7);
    d.setCurScore(40);
    d.setSecondChance(1);
    d.setBestLevel(12);
    d.setBestScore(99);
    d.setEgg(5);
    d.setHeart(2);
    d.setCurrentKnife(K::gecko);
    d.unlockKnife(K::bird);
    d.setChallengeProgress(*ZMChallengeMode::packages()[1], 4);
    // restart rebuilds the data from the store, so each value read afterwards must come from what
    // the setters wrote; unlockKnife appends, which is why bird comes last.
    restart();
    auto& e = data();
    EXPECT_EQ(e.levelArray(), ZMGameConstant::defaultLevelOrder());
    EXPECT_EQ(e.curLevel(), 7);
    EXPECT_EQ(e.curScore(), 40);
    EXPECT_EQ(e.secondChance(), 1);
    EXPECT_EQ(e.bestLevel(), 12);
    EXPECT_EQ(e.bestScore(), 99);
    EXPECT_EQ(e.egg(), 5);
    EXPECT_EQ(e.heart(), 2);
    EXPECT_EQ(e.currentKnife(), K(K::gecko));
    EXPECT_EQ(e.knifeArr().back(), K(K::bird));
    // Progress is stored under one key per package; package 1 writes the "…Ancient" key.
    EXPECT_EQ(store().objectForKey("kZMUserDefaultChallengePassedAncient"), fnd::Value(4));
    EXPECT_EQ(e.challengeProgress(*ZMChallengeMode::packages()[1]).first, 4);
}

TEST_F(ZMUserDataTest, EveryAssignmentWritesAlsoAnUnchangedValue) {
    auto& d = data();
    // The object still holds 0, so writing it back must overwrite the 77: setters write without
    // comparing with the stored value.
    store().setInteger(77, ZMUserData::kZMUserDefaultBestScore);  // changed behind the object's back
    d.setBestScore(d.bestScore());
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultBestScore), 0);
}

TEST_F(ZMUserDataTest, ChestnutListenersAreToldInOrderOncePerObject) {
    std::vector<int> log;
    auto a = std::make_shared<Listener>(&log, 1), b = std::make_shared<Listener>(&log, 2);
    auto& d = data();
    d.eggDelegate.addEggListener(a);
    d.eggDelegate.addEggListener(b);
    // Adding a a second time is ignored: the list keeps two entries and a is told only once.
    d.eggDelegate.addEggListener(a);
    EXPECT_EQ(d.eggDelegate.events.size(), 2u);
    // The stored 1 differs from the object's 300; the same-value assignment still overwrites it
    // and still tells both listeners.
    store().setInteger(1, ZMUserData::kZMUserDefaultEgg);
    d.setEgg(300);  // same value: still saved and told
    EXPECT_EQ(log, (std::vector<int>{1300, 2300}));
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultEgg), 300);
    // With the listener list emptied, the next assignment tells nobody, and the log keeps its two
    // entries.
    d.eggDelegate.events = {};
    d.setEgg(301);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ZMUserDataTest, UnlockingOneKnifeLogsUpToTwentyThenEveryFifth) {
    auto& d = data();
    // Going from one owned knife to two logs Unlocked_2_Knives; a repeated unlock returns false
    // and logs nothing more.
    d.setKnifeArr({K::normal});
    EXPECT_TRUE(d.unlockKnife(K::bird));
    EXPECT_FALSE(d.unlockKnife(K::bird));
    EXPECT_EQ(analytics(), std::vector<std::string>{"Unlocked_2_Knives"});
    events.clear();
    std::vector<ZMKnifeType> owned;
    // Raw values 0 to 19 give 20 owned knives; unlocking raw 20 to 24 takes the count through 21
    // to 25, and of these only 25, a multiple of five, is logged.
    for (int raw = 0; raw < 20; ++raw) owned.push_back(*K::initRawValue(raw));
    d.setKnifeArr(owned);
    for (int raw = 20; raw < 25; ++raw) d.unlockKnife(*K::initRawValue(raw));  // 21 ... 25
    EXPECT_EQ(analytics(), std::vector<std::string>{"Unlocked_25_Knives"});
}

TEST_F(ZMUserDataTest, UnlockingAListWritesOnceAndRoundsDown) {
    auto& d = data();
    // An empty list and a list of knives already owned both return false and log nothing.
    EXPECT_FALSE(d.unlockKnives({}));
    EXPECT_FALSE(d.unlockKnives({K::normal, K::bone}));
    EXPECT_TRUE(analytics().empty());
    std::vector<ZMKnifeType> owned;
    for (int raw = 0; raw < 18; ++raw) owned.push_back(*K::initRawValue(raw));
    d.setKnifeArr(owned);
    // Duplicates and already-owned knives are skipped, so only four are new, taking 18 to 22 in a
    // single write; that one event rounds 22 down to 20, while 3 below twenty is logged as it is.
    EXPECT_TRUE(d.unlockKnives({K::bird, K::bird, K::fish, K::normal, K::pen, K::axe}));
    EXPECT_EQ(d.knifeArr().size(), 22u);
    EXPECT_EQ(analytics(), std::vector<std::string>{"Unlocked_20_Knives"});
    d.setKnifeArr({K::normal});
    events.clear();
    d.unlockKnives({K::bird, K::fish});
    EXPECT_EQ(analytics(), std::vector<std::string>{"Unlocked_3_Knives"});
}

TEST_F(ZMUserDataTest, ClearingTheSavedGameKeepsABetterScore) {
    auto& d = data();
    d.setCurScore(40);
    d.setCurLevel(7);
    d.setBestScore(30);
    // The saved score of 40 beats the best of 30, so it becomes the best, and level and score go
    // back to -1; a later score of 10 leaves the best at 40.
    d.clearCurrentGame();
    restart();
    EXPECT_EQ(data().curScore(), -1);
    EXPECT_EQ(data().curLevel(), -1);
    EXPECT_EQ(data().bestScore(), 40);
    data().setCurScore(10);
    data().clearCurrentGame();
    EXPECT_EQ(data().bestScore(), 40);
}

TEST_F(ZMUserDataTest, CorruptStoredValues) {
    using A = fnd::Array;
    using Check = std::function<void(ZMUserData&)>;
    // The integer list {3, 2, 1} reads back as the full default order, while a string or a list
    // with a string element reads as an empty order.
    const Check fullOrder = [](ZMUserData& d) { EXPECT_EQ(d.levelArray(), ZMGameConstant::defaultLevelOrder()); };
    const Check emptyOrder = [](ZMUserData& d) { EXPECT_TRUE(d.levelArray().empty()); };
    // A broken owned list reads as the fresh-install one, and its valid knives are kept after it.
    auto freshAnd = [](std::vector<ZMKnifeType> kept) {
        // Expects the fresh-install knife list followed by the stored valid knives in their stored
        // order, with normal as the current knife.
        return Check([kept](ZMUserData& d) {
            auto expected = ZMUserData::defaultKnifeArray();
            expected.insert(expected.end(), kept.begin(), kept.end());
            EXPECT_EQ(d.knifeArr(), expected);
            EXPECT_EQ(d.currentKnife(), K(K::normal));
        });
    };
    const Check passed = [](ZMUserData& d) { EXPECT_EQ(d.challengeProgress(junglePackage()).first, 0); };
    struct Row {
        const char* key;
        fnd::Value stored;
        Check check;
    } rows[] = {
        {ZMUserData::kZMUserDefaultLevelArray, A{3, 2, 1}, fullOrder},
        {ZMUserData::kZMUserDefaultLevelArray, "1,2,3", emptyOrder},
        {ZMUserData::kZMUserDefaultLevelArray, A{1, "2"}, emptyOrder},
        {ZMUserData::kZMUserDefaultKnifeArray, A{}, freshAnd({})},
        {ZMUserData::kZMUserDefaultKnifeArray, A{200, -1}, freshAnd({})},
        {ZMUserData::kZMUserDefaultKnifeArray, "junk", freshAnd({})},
        {ZMUserData::kZMUserDefaultKnifeArray, A{"1"}, freshAnd({})},
        {ZMUserData::kZMUserDefaultKnifeArray, A{1, 1.5}, freshAnd({K::blood})},
        {ZMUserData::kZMUserDefaultKnifeArray, A{1, 999, 5, 6, int64_t(1) << 40}, freshAnd({K::blood, K::eropi})},
        // A whole list stands as it is, each knife once; the current knife is one of them.
        {ZMUserData::kZMUserDefaultKnifeArray, A{1, 6, 1}, [](ZMUserData& d) {
             // The repeated 1 is dropped, and since no current knife is stored for this row, the
             // current knife is the list's first.
             EXPECT_EQ(d.knifeArr(), (std::vector<ZMKnifeType>{K::blood, K::eropi}));
             EXPECT_EQ(d.currentKnife(), K(K::blood));
         }},
        {ZMUserData::kZMUserDefaultCurrentKnife, 1, [](ZMUserData& d) { EXPECT_EQ(d.currentKnife(), K(K::normal)); }},
        {ZMUserData::kZMUserDefaultCurrentKnife, 99, [](ZMUserData& d) { EXPECT_EQ(d.currentKnife(), K(K::normal)); }},
        {ZMUserData::kZMUserDefaultCurrentKnife, -3, [](ZMUserData& d) { EXPECT_EQ(d.currentKnife(), K(K::normal)); }},
        {"kZMUserDefaultChallengePassedJungle", -3, passed},
        {"kZMUserDefaultChallengePassedJungle", 900,
         [](ZMUserData& d) { EXPECT_EQ(d.challengeProgress(junglePackage()).first, 50); }},
    };
    for (const auto& r : rows) {
        // stringOr gives "?" for a stored value that yields no string, so the trace still names
        // the row.
        SCOPED_TRACE(std::string(r.key) + " = " + fnd::Value(r.stored).stringOr("?"));
        store().setObject(r.stored, r.key);
        // resetShared makes a new object read the corrupt value; removing the key afterwards keeps
        // it from reaching the next row.
        ZMUserData::resetShared();
        r.check(data());
        store().removeObjectForKey(r.key);
    }
}

TEST_F(ZMUserDataTest, LevelBestText) { EXPECT_EQ(levelBestText(7, 12), "LEVEL 7 | BEST LEVEL 12"); }

TEST_F(ZMUserDataTest, LevelOrderAndChallengeBackground) {
    // Filling the empty order with the default also makes levelArray equal to it, so the reset
    // reaches the user data too.
    ZMGameConstant::resetLevelOrder();
    EXPECT_EQ(ZMGameConstant::levelOrder(), ZMGameConstant::defaultLevelOrder());
    EXPECT_EQ(data().levelArray(), ZMGameConstant::defaultLevelOrder());
    ZMGameConstant::levelOrder() = {5, 4};
    ZMGameConstant::resetLevelOrder();  // fills only an empty order
    EXPECT_EQ(ZMGameConstant::levelOrder(), (std::vector<int>{5, 4}));
    // Saving writes the two-element order under the level-array key.
    ZMGameConstant::saveLevelOrder();
    EXPECT_EQ(store().arrayForKey(ZMUserData::kZMUserDefaultLevelArray)->size(), 2u);

    // There is no challenge background outside challenge mode, nor in challenge mode with package
    // 0; package 1 gives the Ancient background.
    EXPECT_FALSE(ZMGameConstant::challengeBackground());
    ZMRunState::shared().isChallengeMode = true;
    EXPECT_FALSE(ZMGameConstant::challengeBackground());
    ZMChallengeMode::setCurrentPackage(ZMChallengeMode::packages()[1]);
    EXPECT_EQ(ZMGameConstant::challengeBackground(), "ZM_Challenge_Background_Ancient");
}

} // namespace

// Stored counters outside their ranges read clamped into them; a saved score beyond the maximum
// is no saved score, so it cannot wipe the best score.
TEST_F(ZMUserDataTest, StoredCountersReadClampedIntoTheirRanges) {
    // huge and tiny are the int64 extremes, well outside the int range the getters return.
    const int64_t huge = std::numeric_limits<int64_t>::max(), tiny = std::numeric_limits<int64_t>::min();
    const int max = ZMUserData::maxCounter;
    // The lower bound depends on the counter: 0 for egg, heart, best score and second chance, 1
    // for the best level, and -1 meaning none for the current score and level, where a stored
    // level of 0 also reads as none.
    struct Row {
        const char* key;
        int64_t stored;
        std::function<int(ZMUserData&)> read;
        int expected;
    } rows[] = {
        {ZMUserData::kZMUserDefaultEgg, -5, [](ZMUserData& d) { return d.egg(); }, 0},
        {ZMUserData::kZMUserDefaultEgg, huge, [](ZMUserData& d) { return d.egg(); }, max},
        {ZMUserData::kZMUserDefaultHeart, tiny, [](ZMUserData& d) { return d.heart(); }, 0},
        {ZMUserData::kZMUserDefaultBestLevel, 0, [](ZMUserData& d) { return d.bestLevel(); }, 1},
        {ZMUserData::kZMUserDefaultBestLevel, tiny, [](ZMUserData& d) { return d.bestLevel(); }, 1},
        {ZMUserData::kZMUserDefaultBestScore, -1, [](ZMUserData& d) { return d.bestScore(); }, 0},
        {ZMUserData::kZMUserDefaultCurrentScore, huge, [](ZMUserData& d) { return d.curScore(); }, -1},
        {ZMUserData::kZMUserDefaultCurrentScore, -7, [](ZMUserData& d) { return d.curScore(); }, -1},
        {ZMUserData::kZMUserDefaultCurrentLevel, 0, [](ZMUserData& d) { return d.curLevel(); }, -1},
        {ZMUserData::kZMUserDefaultCurrentLevel, 12, [](ZMUserData& d) { return d.curLevel(); }, 12},
        {ZMUserData::kZMUserDefaultSecondChance, -2, [](ZMUserData& d) { return d.secondChance(); }, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(r.stored));
        // setInteger stores the full int64, so each getter must cope with values wider than an
        // int.
        store().setInteger(r.stored, r.key);
        ZMUserData::resetShared();
        EXPECT_EQ(r.read(data()), r.expected);
        store().removeObjectForKey(r.key);
    }
}

TEST_F(ZMUserDataTest, CountersSaturateAtTheMaximum) {
    const int max = ZMUserData::maxCounter;
    data().setEgg(max);
    // Setters saturate as well: max + 1 and INT_MAX both stay at max, and -3 becomes 0.
    data().setEgg(data().egg() + 1);
    EXPECT_EQ(data().egg(), max);
    data().setEgg(std::numeric_limits<int>::max());
    EXPECT_EQ(data().egg(), max);
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultEgg), max);
    data().setEgg(-3);
    EXPECT_EQ(data().egg(), 0);
    data().setBestScore(std::numeric_limits<int>::max());
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultBestScore), max);
    // A current score above the maximum is set to max here, while the same value read from the
    // store means no saved score.
    data().setCurScore(std::numeric_limits<int>::max());
    EXPECT_EQ(data().curScore(), max);
}
