#pragma once
#include <string>
#include <utility>
#include <vector>

// One challenge package: a numbered series of challenges, each a short run of stages whose last
// stage is its boss. Stage numbers count across the whole package from 1; the arithmetic below
// turns a stage into its challenge and its place in it. Stage numbers below 1 count as 1.
class ZMChallengePackage {
public:
    ZMChallengePackage(std::string name, int challengeCount, std::string musicFile, float musicVolume);
    virtual ~ZMChallengePackage() = default;

    std::string name;
    int challengeCount;
    // (music file, volume) played during the package's runs.
    std::pair<std::string, float> challengeMusic;
    // Runs of like challenges: (number of challenges, stages per challenge); -1 as the number
    // means all remaining challenges.
    std::vector<std::pair<int, int>> packageInfo{{5, 3}, {15, 4}, {-1, 5}};

    // Stages of the challenge that holds the stage.
    virtual int stagesInGroup(int stage) const;
    // 0-based position of the stage within its challenge.
    virtual int indexInGroup(int stage) const;
    // Stage number of the challenge's first stage (challenges count from 1).
    virtual int firstStageOfGroup(int challenge) const;
    // 1-based number of the challenge that holds the stage.
    virtual int groupOfStage(int stage) const;
    // Whether the stage is the last of its challenge.
    virtual bool isBossStage(int stage) const;

private:
    struct Place {
        bool found = false;
        long long stagesBefore = 0, groupsBefore = 0;
        int stagesPerGroup = 0;
    };
    Place placeOfStage(int stage) const;
};
