/*
 * Checks the stage arithmetic of challenge packages and how challenge mode picks the levels behind
 * each stage. A package's packageInfo is a list of (group count, stages per group) pairs, and a
 * count of -1 means every later group has that many stages. The first tests go through the first
 * package's pure lookups and the fallbacks when no open entry exists. The ZMChallengePlan tests
 * seed the shared random source and read the level plan, which is drawn again at the first stage
 * of a challenge, and the console lines it logs.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameItem/ZMChallengeMode.h"
#include "GameItemTestSupport.h"

namespace {

// The first package, whose packageInfo {{5,3},{15,4},{-1,5}} is asserted in the Packages test
// below.
const ZMChallengePackage& jungle() { return *ZMChallengeMode::packages()[0]; }

TEST(ZMChallengePackage, StageArithmetic) {
    // Groups 1–5 have 3 stages each (stages 1–15) and groups 6–20 have 4 (stages 16–75). From
    // group 21 every group has 5. For example, stage 19 is 4 past stage 15, so it is index 3 of
    // group 6 and that group's boss; stage 221 is 76 + 29·5, the first stage of group 50. Stage 0
    // and negative stages read as the first stage of group 1.
    struct Row {
        int stage, stages, index, group;
        bool boss;
    } rows[] = {
        {1, 3, 0, 1, false},   {3, 3, 2, 1, true},    {13, 3, 0, 5, false},  {15, 3, 2, 5, true},
        {16, 4, 0, 6, false},  {19, 4, 3, 6, true},   {20, 4, 0, 7, false},  {75, 4, 3, 20, true},
        {76, 5, 0, 21, false}, {80, 5, 4, 21, true},  {221, 5, 0, 50, false}, {225, 5, 4, 50, true},
        {226, 5, 0, 51, false}, {0, 3, 0, 1, false},  {-7, 3, 0, 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stage);
        EXPECT_EQ(jungle().stagesInGroup(r.stage), r.stages);
        EXPECT_EQ(jungle().indexInGroup(r.stage), r.index);
        EXPECT_EQ(jungle().groupOfStage(r.stage), r.group);
        EXPECT_EQ(jungle().isBossStage(r.stage), r.boss);
    }
    // Each pair is (group, its first stage). Group 20 starts at 16 + 14·4 = 72, and group 51
    // starts at 221 + 5 = 226, past the package's 50 challenges.
    const std::pair<int, int> firsts[] = {{1, 1}, {5, 13}, {6, 16}, {20, 72}, {21, 76}, {50, 221}, {51, 226}};
    for (auto [challenge, stage] : firsts) EXPECT_EQ(jungle().firstStageOfGroup(challenge), stage) << challenge;
    // Round trip over 600 stages: a group's first stage plus the index within it gives back the
    // stage, so the lookups cannot drift apart at any group border.
    for (int n = 1; n <= 600; ++n)
        ASSERT_EQ(jungle().firstStageOfGroup(jungle().groupOfStage(n)) + jungle().indexInGroup(n), n) << n;
}

TEST(ZMChallengePackage, FallbacksWithoutAnOpenEntry) {
    // Only two groups of 3 are listed, which covers stages 1–6, so stage 6 is the boss of group 2.
    // Stage 7, past the list, starts group 3 at index 0, and stage 9 is not a boss stage there.
    ZMChallengePackage closed("Closed", 2, "x.mp3", 1.0f);
    closed.packageInfo = {{2, 3}};
    EXPECT_EQ(closed.groupOfStage(6), 2);
    EXPECT_TRUE(closed.isBossStage(6));
    EXPECT_EQ(closed.stagesInGroup(7), 3);
    EXPECT_EQ(closed.indexInGroup(7), 0);
    EXPECT_EQ(closed.groupOfStage(7), 3);
    EXPECT_FALSE(closed.isBossStage(9));
    EXPECT_EQ(closed.firstStageOfGroup(3), 7);

    ZMChallengePackage empty("Empty", 1, "x.mp3", 1.0f);
    // With no entries at all, every stage reads as index 0 of a three-stage group 1 and is never a
    // boss stage. Every group starts at stage 1.
    empty.packageInfo.clear();
    EXPECT_EQ(empty.stagesInGroup(5), 3);
    EXPECT_EQ(empty.indexInGroup(5), 0);
    EXPECT_EQ(empty.groupOfStage(5), 1);
    EXPECT_FALSE(empty.isBossStage(5));
    EXPECT_EQ(empty.firstStageOfGroup(4), 1);
}

TEST(ZMChallengeMode, Packages) {
    const auto& packages = ZMChallengeMode::packages();
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0]->name, "Jungle");
    EXPECT_EQ(packages[1]->name, "Ancient");
    for (const auto& p : packages) {
        EXPECT_EQ(p->challengeCount, 50);
        // The music pair is the package name with ".mp3" and 1.0.
        EXPECT_EQ(p->challengeMusic, std::make_pair(p->name + ".mp3", 1.0f));
        EXPECT_EQ(p->packageInfo, (std::vector<std::pair<int, int>>{{5, 3}, {15, 4}, {-1, 5}}));
    }
}

class ZMChallengePlan : public GameItemTest {};

TEST_F(ZMChallengePlan, OneLevelFromEachOfDistinctBands) {
    // Fifty seeds make the checks hold across many draws rather than one lucky sequence.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        sk::Random::shared().seed(seed);
        events.clear();
        std::vector<int> got;
        // Stages 76–80 are the five stages of challenge 21. Each stage returns the plan entry at
        // its index, so the five results equal the plan.
        for (int stage = 76; stage <= 80; ++stage) got.push_back(ZMChallengeMode::stageLevel(stage));
        const auto& plan = ZMChallengeMode::levelPlan();
        ASSERT_EQ(plan.size(), 5u);
        EXPECT_EQ(got, plan);
        std::set<int> bands;
        for (int level : plan) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, 160);
            // Levels 1–10 make band 0, 11–20 band 1 and so on. Five distinct bands means no two
            // stages draw from the same ten levels.
            bands.insert((level - 1) / 10);
        }
        EXPECT_EQ(bands.size(), 5u);
        std::string text = "[";
        for (size_t i = 0; i < plan.size(); ++i) text += (i ? ", " : "") + std::to_string(plan[i]);
        // Each stageLevel call logs the whole plan once, so five calls give five identical dashed
        // lines.
        const auto lines = events.texts("console");
        ASSERT_EQ(lines.size(), 5u);
        for (const auto& line : lines) EXPECT_EQ(line, "------------------------- " + text + "]");
    }
}

TEST_F(ZMChallengePlan, TheFirstStageOfAChallengeDrawsANewPlan) {
    // Stage 1 starts a three-stage challenge, so a three-level plan is drawn. Stage 2 is inside it
    // and keeps that plan. Stage 16 starts challenge 6 with four stages, so a new four-level plan
    // is drawn.
    ZMChallengeMode::stageLevel(1);
    EXPECT_EQ(ZMChallengeMode::levelPlan().size(), 3u);
    const auto plan = ZMChallengeMode::levelPlan();
    ZMChallengeMode::stageLevel(2);  // a continue within the challenge keeps it
    EXPECT_EQ(ZMChallengeMode::levelPlan(), plan);
    ZMChallengeMode::stageLevel(16);
    EXPECT_EQ(ZMChallengeMode::levelPlan().size(), 4u);
}

TEST_F(ZMChallengePlan, PoolsByPackageAndChallenge) {
    const auto& packages = ZMChallengeMode::packages();
    // The pool switches from "_Easy" to "_Hard" after challenge 10 in the first package and after
    // challenge 5 in the second.
    ZMChallengeMode::setCurrentPackage(packages[0]);
    EXPECT_EQ(ZMChallengeMode::levelPoolSuffix(1), "_Easy");
    EXPECT_EQ(ZMChallengeMode::levelPoolSuffix(10), "_Easy");
    EXPECT_EQ(ZMChallengeMode::levelPoolSuffix(11), "_Hard");
    ZMChallengeMode::setCurrentPackage(packages[1]);
    EXPECT_EQ(ZMChallengeMode::levelPoolSuffix(5), "_Easy");
    EXPECT_EQ(ZMChallengeMode::levelPoolSuffix(6), "_Hard");
}

} // namespace
