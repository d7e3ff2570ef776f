/*
 * Stage arithmetic for a challenge package. placeOfStage walks the runs of packageInfo, adding up
 * the stages and challenges before the run that holds the stage. The public queries then divide
 * the rest by that run's stages per challenge. Sums are kept in long long and clamped back to int.
 * A stage or stage count below 1 counts as 1, and a negative challenge count other than -1 counts
 * as 0. When no run holds the stage, fixed fallbacks apply.
 */
#include "GameItem/ZMChallengePackage.h"

#include <algorithm>
#include <climits>

namespace {
// Narrows by clamping to the int range rather than wrapping.
int toInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
long long stageOrOne(int stage) { return std::max(stage, 1); }
} // namespace

ZMChallengePackage::ZMChallengePackage(std::string name_, int challengeCount_, std::string musicFile, float musicVolume)
    : name(std::move(name_)), challengeCount(challengeCount_), challengeMusic(std::move(musicFile), musicVolume) {}

// With the default {{5,3},{15,4},{-1,5}}, stage 20 passes the first run (15 stages, 5 challenges)
// and is found in the second: stagesBefore 15, groupsBefore 5, 4 stages per challenge.
ZMChallengePackage::Place ZMChallengePackage::placeOfStage(int stage) const {
    const long long n = stageOrOne(stage);
    Place place;
    for (auto [groups, stages] : packageInfo) {
        const int s = std::max(stages, 1);
        // A run of -1 takes every stage left; any other run holds the stage once its last stage
        // reaches n.
        if (groups == -1 || place.stagesBefore + (long long)std::max(groups, 0) * s >= n) {
            place.found = true;
            place.stagesPerGroup = s;
            return place;
        }
        place.stagesBefore += (long long)std::max(groups, 0) * s;
        place.groupsBefore += std::max(groups, 0);
    }
    // Not found only when every run is finite and the stage lies past their end.
    return place;
}

int ZMChallengePackage::stagesInGroup(int stage) const {
    Place p = placeOfStage(stage);
    // A stage past every run counts as in a challenge of 3 stages.
    return p.found ? p.stagesPerGroup : 3;
}

int ZMChallengePackage::indexInGroup(int stage) const {
    Place p = placeOfStage(stage);
    if (!p.found) return 0;
    // Stage 20: (20 − 15 − 1) % 4 = 0, the first stage of its challenge; stage 19 gives 3.
    return int((stageOrOne(stage) - p.stagesBefore - 1) % p.stagesPerGroup);
}

int ZMChallengePackage::groupOfStage(int stage) const {
    if (packageInfo.empty()) return 1;
    Place p = placeOfStage(stage);
    // Past every run: one more than the challenges counted.
    if (!p.found) return toInt(p.groupsBefore + 1);
    // Stage 20: 5 + 4 / 4 + 1 = 7; stage 19: 5 + 3 / 4 + 1 = 6.
    return toInt(p.groupsBefore + (stageOrOne(stage) - p.stagesBefore - 1) / p.stagesPerGroup + 1);
}

bool ZMChallengePackage::isBossStage(int stage) const {
    Place p = placeOfStage(stage);
    if (!p.found) return false;
    // Stage 19: position 3 equals 4 − 1, so it is the boss of challenge 6; a stage past every run
    // is never a boss.
    return (stageOrOne(stage) - p.stagesBefore - 1) % p.stagesPerGroup == p.stagesPerGroup - 1;
}

// The inverse of groupOfStage: challenge 7 lies in the second run (5 + 15 ≥ 7), giving 15 + (7 − 5
// − 1) · 4 + 1 = 20.
int ZMChallengePackage::firstStageOfGroup(int challenge) const {
    if (packageInfo.empty()) return 1;
    const long long c = std::max(challenge, 1);
    long long stagesBefore = 0, groupsBefore = 0;
    for (auto [groups, stages] : packageInfo) {
        const int s = std::max(stages, 1);
        if (groups == -1 || groupsBefore + std::max(groups, 0) >= c)
            return toInt(stagesBefore + (c - groupsBefore - 1) * s + 1);
        stagesBefore += (long long)std::max(groups, 0) * s;
        groupsBefore += std::max(groups, 0);
    }
    // Past every finite run: the stage right after the last one.
    return toInt(stagesBefore + 1);
}
