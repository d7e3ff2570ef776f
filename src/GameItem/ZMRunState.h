#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZMChallengePackage;

// The process-wide values of play that outlive a game node: the mode, the continue price, the
// background on show, the playing track, the level order and the current challenge. One
// instance, made on first use; main thread only. reset() puts every value back as at start.
class ZMRunState {
public:
    static ZMRunState& shared();
    // Every value as when the process started.
    void reset();

    // A run plays the current challenge package instead of the classic levels.
    bool isChallengeMode = false;
    // A level is played from the level editor (the view controller's playAsEditor).
    bool playAsEditor = false;

    // Chestnut price of the next chestnut continue: the first price when a run starts, raised
    // after each chestnut continue (100, 150, 200 ...).
    static constexpr int firstContinueEggCost = 100;
    static constexpr int continueEggCostRaise = 50;
    int continueEggCost = firstContinueEggCost;
    void resetContinueEggCost() { continueEggCost = firstContinueEggCost; }
    void raiseContinueEggCost() { continueEggCost += continueEggCostRaise; }

    // The image last put on the game scene's "bg" sprite; each game scene's set-up clears it.
    std::optional<std::string> currentBackgroundName;

    // The track last started by ZMGameSound::playMusic (file name, volume); initially the first
    // game track.
    std::pair<std::string, float> currentMusic;
    // From ZMGameSound::playMusic until ZMGameSound::startMenuMusic has run.
    bool isGameMusicPlaying = false;

    // Classic level order (ZMGameConstant::levelOrder): level-file numbers by level, empty at start.
    std::vector<int> levelOrder;
    // The package being played (ZMChallengeMode::currentPackage): the first package at start.
    std::shared_ptr<ZMChallengePackage> currentPackage;
    // Level numbers drawn for the stages of the current challenge (ZMChallengeMode::levelPlan).
    std::vector<int> levelPlan;

    // The level last picked in the level chooser.
    int chosenLevel = 1;
    // Set by the challenge-failed popup before it returns home: the home scene then opens the
    // challenge menu at once and clears it.
    bool reopenChallengeMenu = false;

private:
    ZMRunState();
};
