#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameKit/AchievementDescription.h"
#include "Platform/GameKit/Error.h"

namespace gk {

class Player;

// Which scores rank first on a board.
enum class LeaderboardOrder { HigherIsBetter, LowerIsBetter };

struct LeaderboardConfiguration {
    std::string identifier;
    std::string title;
    LeaderboardOrder order = LeaderboardOrder::HigherIsBetter;
};

// One player's best score on a board, with its rank among all players on it (1 first).
struct ScoreRecord {
    std::string leaderboardIdentifier;
    std::string playerID;
    std::string alias;
    int64_t value = 0;
    double date = 0;  // seconds since 1970 of the report that set it
    int rank = 0;
};

struct AchievementRecord {
    std::string identifier;
    double percentComplete = 0;  // 0 to 100
    double date = 0;             // seconds since 1970 of the last report that raised it
};

// The game services kept on this computer: the game's boards and achievements (the bundle's
// GameCenter.json: {"leaderboards": [{"identifier", "title", "order": "descending" |
// "ascending"}], "achievements": [{"identifier", "title", "achievedDescription",
// "unachievedDescription", "maximumPoints", "hidden"}]}), and every player's best scores and
// achievement progress in one JSON file of the data folder, written atomically at each change.
// The file follows the data folder: a new folder is read on first use. An unreadable file is
// moved aside and the services start empty; what is not a regular file is left as it is, said
// with its reason. Main thread only.
class LocalGameServices {
public:
    static LocalGameServices& shared();
    static constexpr const char* kFileName = "game-services.json";
    // Aliases read from the file are cut to this many bytes, between characters: a name, not a
    // text (the players' aliases on the boards are drawn every frame the boards show).
    static constexpr size_t kMaxAliasBytes = 256;
    static constexpr const char* kConfigurationName = "GameCenter";
    // A file larger than this is not read (it is moved aside as unreadable): far more than the
    // boards of every player of a computer take.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    // The path of the file in the current data folder.
    static std::string path();

    // The configured boards and achievements, in the configuration's order.
    const std::vector<LeaderboardConfiguration>& leaderboards();
    const std::vector<AchievementDescription>& achievements();
    const LeaderboardConfiguration* leaderboard(const std::string& identifier);
    const AchievementDescription* achievement(const std::string& identifier);
    // Replaces the bundle's configuration (tests, the driver); resetConfiguration goes back.
    void configure(std::vector<LeaderboardConfiguration> leaderboards, std::vector<AchievementDescription> achievements);
    void resetConfiguration();

    // Keeps the value when it beats the player's best on the board (ties keep the older one);
    // setDefault makes the board the player's default. Fails for an unknown board or when the
    // file cannot be written (nothing changes then).
    OptionalError submitScore(const std::string& leaderboardIdentifier, const Player& player, int64_t value,
                              bool setDefault);
    // Every player's best on the board, best first (ties: the older first), ranked from 1.
    std::vector<ScoreRecord> scores(const std::string& leaderboardIdentifier);
    std::optional<ScoreRecord> score(const std::string& leaderboardIdentifier, const std::string& playerID);
    std::optional<std::string> defaultLeaderboard(const std::string& playerID);

    // The player's progress on configured achievements that were ever reported.
    std::vector<AchievementRecord> achievementsOf(const std::string& playerID);
    // Raises the player's progress to the percentage (limited to 0 to 100; progress never goes
    // down). Fails for an unknown achievement, a percentage that is not a number, or a write
    // failure.
    OptionalError submitAchievement(const std::string& playerID, const std::string& identifier, double percentComplete);
    // Forgets the player's progress on every achievement.
    OptionalError resetAchievements(const std::string& playerID);

    // Forgets the records in memory; the next use reads the file again (a restart).
    void reloadForTesting();

private:
    LocalGameServices();
    ~LocalGameServices();
    struct State;
    State& state();
    std::unique_ptr<State> state_;
};

} // namespace gk
