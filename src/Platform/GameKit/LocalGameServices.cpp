/*
 * Keeps the game's configured boards and achievements, plus every player's best scores,
 * achievement progress and default board, mirrored from one JSON file. Each public call goes
 * through state(), which reads the configuration from the bundle on first use (or after
 * resetConfiguration) and reads the file again whenever path() differs from the path last loaded.
 * Each change copies the in-memory Records, edits the copy and hands it to commit. commit writes
 * the copy with toValue and adopts it only when the write succeeds, so memory never runs ahead of
 * the file. fromValue reverses toValue, skipping entries of the wrong shape.
 */
#include "Platform/GameKit/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "Platform/Core/TextFit.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/GameKit/Player.h"

namespace gk {
namespace {

// One player's best on one board; date is the Clock::secondsSince1970 reading of the report that
// set it, 0 when the file had none.
struct BoardEntry {
    std::string alias;
    int64_t value = 0;
    double date = 0;
};

// An empty defaultLeaderboard means none: toValue then omits the key and defaultLeaderboard()
// answers nullopt.
struct PlayerInfo {
    std::string alias;
    std::string defaultLeaderboard;
};

// What the file holds.
struct Records {
    // Keyed board, then player ID; std::map iterates in key order, which is the order scores()
    // hands to its stable sort.
    std::map<std::string, std::map<std::string, BoardEntry>> boards;                 // board -> player -> best
    std::map<std::string, std::map<std::string, AchievementRecord>> achievements;  // player -> identifier -> progress
    std::map<std::string, PlayerInfo> players;
};

// Written under "version"; fromValue never reads it, and isGameServicesFile only checks that it is
// an integer.
constexpr int kFileVersion = 1;

// Layout: {"version", "leaderboards": {board: {player: {alias, value, date}}}, "achievements":
// {player: {id: {percentComplete, date}}}, "players": {player: {alias, defaultLeaderboard}}}. An
// achievement's identifier is not written; fromValue restores it from the key.
fnd::Value toValue(const Records& r) {
    fnd::Dictionary boards;
    for (const auto& [board, entries] : r.boards) {
        fnd::Dictionary players;
        for (const auto& [player, e] : entries)
            players[player] = fnd::Dictionary{{"alias", e.alias}, {"value", e.value}, {"date", e.date}};
        boards[board] = std::move(players);
    }
    fnd::Dictionary achievements;
    for (const auto& [player, records] : r.achievements) {
        fnd::Dictionary mine;
        for (const auto& [id, a] : records)
            mine[id] = fnd::Dictionary{{"percentComplete", a.percentComplete}, {"date", a.date}};
        achievements[player] = std::move(mine);
    }
    fnd::Dictionary players;
    for (const auto& [player, info] : r.players) {
        fnd::Dictionary d{{"alias", info.alias}};
        if (!info.defaultLeaderboard.empty()) d["defaultLeaderboard"] = info.defaultLeaderboard;
        players[player] = std::move(d);
    }
    return fnd::Dictionary{{"version", kFileVersion},
                           {"leaderboards", std::move(boards)},
                           {"achievements", std::move(achievements)},
                           {"players", std::move(players)}};
}

// A non-string alias gives an empty one; the kept prefix satisfies the predicate, so it is at most
// kMaxAliasBytes bytes, e.g. a 300-byte alias keeps at most 256.
std::string aliasFrom(const fnd::Value& alias) {
    std::string text = alias.stringOr("");
    text.resize(sk::fittingPrefix(text, [](std::string_view prefix) {
        return prefix.size() <= LocalGameServices::kMaxAliasBytes;
    }));
    return text;
}

// Entries of the wrong shape are skipped; nullopt when the file is not an object at all.
std::optional<Records> fromValue(const fnd::Value& v) {
    auto root = v.asDictionary();
    if (!root) return std::nullopt;
    Records r;
    if (auto boards = v["leaderboards"].asDictionary()) {
        for (const auto& [board, entries] : *boards) {
            auto players = entries.asDictionary();
            if (!players) continue;
            for (const auto& [player, e] : *players) {
                // An entry whose value is not an integer is dropped, which also guards the asInt
                // dereference; a missing date reads as 0.
                if (!e["value"].isInteger()) continue;
                r.boards[board][player] = {aliasFrom(e["alias"]), *e["value"].asInt(), e["date"].doubleOr(0)};
            }
        }
    }
    if (auto achievements = v["achievements"].asDictionary()) {
        for (const auto& [player, records] : *achievements) {
            auto ids = records.asDictionary();
            if (!ids) continue;
            for (const auto& [id, a] : *ids) {
                auto percent = a["percentComplete"].asDouble();
                // Missing, non-numeric or infinite progress is dropped; the rest is clamped, e.g.
                // 150 becomes 100 and -5 becomes 0.
                if (!percent || !std::isfinite(*percent)) continue;
                r.achievements[player][id] = {id, std::clamp(*percent, 0.0, 100.0), a["date"].doubleOr(0)};
            }
        }
    }
    if (auto players = v["players"].asDictionary()) {
        // Non-object player entries are skipped; a missing alias or default board reads as empty.
        for (const auto& [player, info] : *players)
            if (info.isDictionary())
                r.players[player] = {aliasFrom(info["alias"]), info["defaultLeaderboard"].stringOr("")};
    }
    return r;
}

// Items without a non-empty identifier are skipped and the title falls back to the identifier.
// Only "ascending" gives LowerIsBetter; "descending", a missing order or any other text gives
// HigherIsBetter. Duplicate identifiers are kept, and leaderboard() finds the first.
std::vector<LeaderboardConfiguration> parseBoards(const fnd::Value& list) {
    std::vector<LeaderboardConfiguration> boards;
    if (auto items = list.asArray()) {
        for (const auto& item : *items) {
            std::string id = item["identifier"].stringOr("");
            if (id.empty()) continue;
            LeaderboardOrder order =
                item["order"].stringOr("") == "ascending" ? LeaderboardOrder::LowerIsBetter : LeaderboardOrder::HigherIsBetter;
            boards.push_back({id, item["title"].stringOr(id), order});
        }
    }
    return boards;
}

std::vector<AchievementDescription> parseAchievements(const fnd::Value& list) {
    std::vector<AchievementDescription> achievements;
    if (auto items = list.asArray()) {
        for (const auto& item : *items) {
            std::string id = item["identifier"].stringOr("");
            if (id.empty()) continue;
            AchievementDescription d;
            d.identifier = id;
            d.title = item["title"].stringOr(id);
            d.achievedDescription = item["achievedDescription"].stringOr("");
            d.unachievedDescription = item["unachievedDescription"].stringOr("");
            // Clamped to 0 to 1000: 5000 becomes 1000, -3 or a missing value becomes 0.
            d.maximumPoints = int(std::clamp<int64_t>(item["maximumPoints"].intOr(0), 0, 1000));
            d.hidden = item["hidden"].boolOr(false);
            achievements.push_back(std::move(d));
        }
    }
    return achievements;
}

// A link at the file's name is written through only to another game services file: an object
// of this file's keys with its version.
bool isGameServicesFile(const std::string& path) {
    // Read under the same size cap as loading; no JSON, a non-object, a missing integer version or
    // any key beyond the four toValue writes answers false.
    auto value = fnd::Json::readFile(path, nullptr, LocalGameServices::kMaxFileBytes);
    auto root = value ? value->asDictionary() : nullptr;
    if (!root || !(*value)["version"].isInteger()) return false;
    return std::all_of(root->begin(), root->end(), [](const auto& member) {
        return member.first == "version" || member.first == "leaderboards" || member.first == "achievements" ||
               member.first == "players";
    });
}

} // namespace

struct LocalGameServices::State {
    bool configured = false;
    std::vector<LeaderboardConfiguration> boards;
    std::vector<AchievementDescription> achievements;

    // The path the records were loaded from; nullopt before the first load and after
    // reloadForTesting, so the next state() reads the file again.
    std::optional<std::string> loadedPath;
    Records records;
    bool failureSaid = false;  // a failed write was reported; said again only after one succeeds

    // Lists are cleared and configured is set before reading, so a missing or unreadable
    // configuration leaves no boards or achievements and is not retried until resetConfiguration.
    void configureFromBundle() {
        boards.clear();
        achievements.clear();
        configured = true;
        auto file = fnd::Bundle::main().pathForResource(kConfigurationName, "json");
        if (!file) return;
        std::string error;
        auto value = fnd::Json::readFile(*file, &error);
        if (!value) {
            fnd::consoleLog("Game services configuration " + *file + " is unreadable: " + error);
            return;
        }
        boards = parseBoards((*value)["leaderboards"]);
        achievements = parseAchievements((*value)["achievements"]);
    }

    void loadIfNeeded() {
        std::string file = path();
        if (loadedPath == file) return;
        loadedPath = file;
        // Emptied before reading, so a missing or rejected file leaves no records from the
        // previous folder.
        records = {};
        fnd::Files::readOwnFile(
            file, kMaxFileBytes,
            [this](const std::string& text) {
                // The reader answers false when the text is not JSON or not an object; records
                // change only on success.
                auto value = fnd::Json::parse(text);
                auto parsed = value ? fromValue(*value) : std::nullopt;
                if (parsed) records = std::move(*parsed);
                return parsed.has_value();
            },
            "Game services file", "starting without scores");
    }

    // Writes the changed records and keeps them; leaves everything as it was on failure, with
    // one console line (a score report has nobody else to tell).
    OptionalError commit(Records changed) {
        const std::string file = path();
        std::string why;
        // The whole changed copy is written each time; isGameServicesFile decides whether a link
        // at the path may be written through.
        if (!fnd::Json::writeFile(file, toValue(changed), &why, isGameServicesFile)) {
            // std::exchange returns the old flag, so a run of failures logs once; the success
            // below re-arms the message.
            if (!std::exchange(failureSaid, true))
                fnd::consoleLog("Game services file " + file + " could not be written (" + why +
                                "); the scores and achievements stay as they were");
            return Error{ErrorCode::CommunicationsFailure, "The game services file could not be written."};
        }
        failureSaid = false;
        // Adopted only after the write succeeded; on failure the caller's copy is dropped and
        // records stay as loaded.
        records = std::move(changed);
        return std::nullopt;
    }
};

LocalGameServices::LocalGameServices() : state_(std::make_unique<State>()) {}
LocalGameServices::~LocalGameServices() = default;

LocalGameServices& LocalGameServices::shared() {
    // Never deleted, so no destructor runs for it at process exit.
    static LocalGameServices* services = new LocalGameServices;  // used until the process ends
    return *services;
}

// Computed on each call, which is what lets loadIfNeeded notice a new data folder.
std::string LocalGameServices::path() { return fnd::Files::join(fnd::Files::dataDirectory(), kFileName); }

// Configuration comes before loading; each accessor calls this, so the file is checked for a
// folder change on every use.
LocalGameServices::State& LocalGameServices::state() {
    if (!state_->configured) state_->configureFromBundle();
    state_->loadIfNeeded();
    return *state_;
}

const std::vector<LeaderboardConfiguration>& LocalGameServices::leaderboards() { return state().boards; }
const std::vector<AchievementDescription>& LocalGameServices::achievements() { return state().achievements; }

// Linear, first match; the pointer points into boards and is invalid after configure or a
// reconfiguration from the bundle.
const LeaderboardConfiguration* LocalGameServices::leaderboard(const std::string& identifier) {
    for (const auto& b : state().boards)
        if (b.identifier == identifier) return &b;
    return nullptr;
}

const AchievementDescription* LocalGameServices::achievement(const std::string& identifier) {
    for (const auto& a : state().achievements)
        if (a.identifier == identifier) return &a;
    return nullptr;
}

// Records are untouched: scores on boards no longer configured stay in the file, but scores()
// returns nothing for them and submitScore rejects them.
void LocalGameServices::configure(std::vector<LeaderboardConfiguration> leaderboards,
                                  std::vector<AchievementDescription> achievements) {
    state_->configured = true;
    state_->boards = std::move(leaderboards);
    state_->achievements = std::move(achievements);
}

// Only clears the flag; the next state() rereads the bundle, replacing what configure set.
void LocalGameServices::resetConfiguration() { state_->configured = false; }

OptionalError LocalGameServices::submitScore(const std::string& leaderboardIdentifier, const Player& player,
                                             int64_t value, bool setDefault) {
    const LeaderboardConfiguration* board = leaderboard(leaderboardIdentifier);
    if (!board) return Error{ErrorCode::InvalidParameter, "No leaderboard with identifier " + leaderboardIdentifier + "."};
    State& s = state();
    Records changed = s.records;
    const std::string id = player.playerID();
    auto& entries = changed.boards[leaderboardIdentifier];
    auto it = entries.find(id);
    // HigherIsBetter with a stored 100: 120 replaces it, 100 keeps the older entry, 80 is ignored;
    // LowerIsBetter with 100: 90 replaces it.
    bool better = it == entries.end() ||
                  (board->order == LeaderboardOrder::HigherIsBetter ? value > it->second.value : value < it->second.value);
    if (better) entries[id] = {player.alias(), value, fnd::Clock::secondsSince1970()};
    // Alias and default are refreshed even when the score is not better, so every accepted report
    // writes the file.
    PlayerInfo& info = changed.players[id];
    info.alias = player.alias();
    if (setDefault) info.defaultLeaderboard = leaderboardIdentifier;
    return s.commit(std::move(changed));
}

std::vector<ScoreRecord> LocalGameServices::scores(const std::string& leaderboardIdentifier) {
    std::vector<ScoreRecord> list;
    const LeaderboardConfiguration* board = leaderboard(leaderboardIdentifier);
    if (!board) return list;
    const auto& boards = state().records.boards;
    auto it = boards.find(leaderboardIdentifier);
    if (it == boards.end()) return list;
    // Rank 0 is a placeholder until the list is sorted.
    for (const auto& [player, e] : it->second) list.push_back({leaderboardIdentifier, player, e.alias, e.value, e.date, 0});
    bool higher = board->order == LeaderboardOrder::HigherIsBetter;
    // HigherIsBetter, A 50 at date 10, B 70 at 20, C 50 at 5: order B, C, A, ranks 1, 2, 3. Equal
    // value and date keep player ID order.
    std::stable_sort(list.begin(), list.end(), [higher](const ScoreRecord& a, const ScoreRecord& b) {
        if (a.value != b.value) return higher ? a.value > b.value : a.value < b.value;
        return a.date < b.date;
    });
    // Ranks are positions, so full ties still get distinct ranks.
    for (size_t i = 0; i < list.size(); ++i) list[i].rank = int(i + 1);
    return list;
}

std::optional<ScoreRecord> LocalGameServices::score(const std::string& leaderboardIdentifier, const std::string& playerID) {
    // Builds and sorts the whole board to learn one player's rank.
    for (auto& record : scores(leaderboardIdentifier))
        if (record.playerID == playerID) return record;
    return std::nullopt;
}

std::optional<std::string> LocalGameServices::defaultLeaderboard(const std::string& playerID) {
    const auto& players = state().records.players;
    auto it = players.find(playerID);
    // The stored default is not checked against the current configuration.
    if (it == players.end() || it->second.defaultLeaderboard.empty()) return std::nullopt;
    return it->second.defaultLeaderboard;
}

std::vector<AchievementRecord> LocalGameServices::achievementsOf(const std::string& playerID) {
    std::vector<AchievementRecord> list;
    State& s = state();
    auto it = s.records.achievements.find(playerID);
    if (it == s.records.achievements.end()) return list;
    // Follows the configuration's order and omits stored progress on achievements no longer
    // configured.
    for (const auto& config : s.achievements) {
        auto record = it->second.find(config.identifier);
        if (record != it->second.end()) list.push_back(record->second);
    }
    return list;
}

OptionalError LocalGameServices::submitAchievement(const std::string& playerID, const std::string& identifier,
                                                   double percentComplete) {
    if (!achievement(identifier)) return Error{ErrorCode::InvalidParameter, "No achievement with identifier " + identifier + "."};
    if (!std::isfinite(percentComplete))
        return Error{ErrorCode::InvalidParameter, "The progress of achievement " + identifier + " is not a number."};
    State& s = state();
    Records changed = s.records;
    // A new entry starts at 0 with date 0, so the first report, even of 0, is written.
    AchievementRecord& record = changed.achievements[playerID][identifier];
    record.identifier = identifier;
    double percent = std::clamp(percentComplete, 0.0, 100.0);
    // Stored 40: a report of 30 or 40 succeeds without writing; 55 raises it and refreshes the
    // date.
    if (percent <= record.percentComplete && record.date != 0) return std::nullopt;
    record.percentComplete = percent;
    record.date = fnd::Clock::secondsSince1970();
    return s.commit(std::move(changed));
}

OptionalError LocalGameServices::resetAchievements(const std::string& playerID) {
    State& s = state();
    // Nothing stored for the player: success without touching the file.
    if (!s.records.achievements.count(playerID)) return std::nullopt;
    Records changed = s.records;
    changed.achievements.erase(playerID);
    return s.commit(std::move(changed));
}

// The configuration is kept; only the loaded path is forgotten.
void LocalGameServices::reloadForTesting() { state_->loadedPath.reset(); }

} // namespace gk
