// Scores kept locally: the best per player and board in the board's order, ranks, the default
// board, the file across a restart, and the failures a report can meet.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/GameKit/Leaderboard.h"
#include "Platform/GameKit/Score.h"
#include "Platform/GameKit/GameKitFixture.h"

namespace {

using zmtest::GameKitTest;

class LeaderboardTest : public GameKitTest {
protected:
    // Reports one score of the local player and waits for the answer.
    gk::OptionalError report(const std::string& board, int64_t value, bool setDefault = false) {
        auto score = gk::Score::make(board);
        score->value = value;
        score->shouldSetDefaultLeaderboard = setDefault;
        std::optional<gk::OptionalError> answer;
        gk::Score::reportScores({score}, [&](gk::OptionalError error) { answer = error; });
        EXPECT_FALSE(answer) << "answered before the main queue ran";
        run();
        EXPECT_TRUE(answer);
        return answer.value_or(gk::OptionalError());
    }

    gk::LeaderboardPtr load(const std::string& board, int range = 25) {
        auto leaderboard = gk::Leaderboard::make();
        leaderboard->identifier = board;
        leaderboard->range = range;
        bool answered = false;
        leaderboard->loadScores([&](std::vector<gk::ScorePtr>, gk::OptionalError error) {
            answered = true;
            EXPECT_FALSE(error);
        });
        run();
        EXPECT_TRUE(answered);
        return leaderboard;
    }

    static void otherPlayerScores(const std::string& board, const std::string& alias, int64_t value) {
        auto player = gk::Player::make("L:" + alias, alias);
        EXPECT_FALSE(gk::LocalGameServices::shared().submitScore(board, *player, value, false));
    }
};

TEST_F(LeaderboardTest, EachBoardKeepsTheBestInItsOrderAndSurvivesARestart) {
    struct Case {
        const char* board;
        std::vector<int64_t> reports;
        int64_t best;
    };
    for (const Case& c : {Case{kScoreBoard, {12, 40, 7, 40}, 40}, Case{kTimeBoard, {90, 61, 75}, 61}}) {
        for (int64_t value : c.reports) EXPECT_FALSE(report(c.board, value));
        gk::LocalGameServices::shared().reloadForTesting();  // the next start reads the file
        auto board = load(c.board);
        ASSERT_TRUE(board->localPlayerScore) << c.board;
        EXPECT_EQ(board->localPlayerScore->value, c.best) << c.board;
        EXPECT_EQ(board->localPlayerScore->rank, 1);
        EXPECT_EQ(board->localPlayerScore->player, gk::LocalPlayer::localPlayer());
    }
    // Every report went out as an event, the lost ones too.
    EXPECT_EQ(events.texts("leaderboard").size(), 7u);
    // One file, written whole, and no temporary file beside it.
    auto file = fnd::Json::readFile(gk::LocalGameServices::path());
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["leaderboards"][kScoreBoard][gk::LocalPlayer::localPlayer()->playerID()]["value"].intOr(0), 40);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "game-services.json" || e.path().filename() == "Preferences.json")
            << e.path();
}

TEST_F(LeaderboardTest, PlayersAreRankedBestFirstAndARangeCutsTheList) {
    otherPlayerScores(kScoreBoard, "ann", 50);
    otherPlayerScores(kScoreBoard, "bob", 20);
    otherPlayerScores(kScoreBoard, "cyd", 50);  // a tie: the older keeps the place
    report(kScoreBoard, 30);
    auto board = load(kScoreBoard, 2);
    ASSERT_EQ(board->scores.size(), 2u);
    EXPECT_EQ(board->scores[0]->player->alias(), "ann");
    EXPECT_EQ(board->scores[1]->player->alias(), "cyd");
    EXPECT_EQ(board->maxRange, 4);
    ASSERT_TRUE(board->localPlayerScore);  // outside the range, still known
    EXPECT_EQ(board->localPlayerScore->rank, 3);
    EXPECT_EQ(board->title, "Best Score");
}

TEST_F(LeaderboardTest, ABoardWithoutTheLocalPlayersScoreGivesNone) {
    otherPlayerScores(kScoreBoard, "ann", 50);
    EXPECT_FALSE(load(kScoreBoard)->localPlayerScore);
}

TEST_F(LeaderboardTest, TheDefaultBoardIsTheLastReportedWithTheFlag) {
    const auto me = gk::LocalPlayer::localPlayer()->playerID();
    report(kScoreBoard, 5, true);
    report(kTimeBoard, 5, false);
    EXPECT_EQ(gk::LocalGameServices::shared().defaultLeaderboard(me), kScoreBoard);
    report(kTimeBoard, 4, true);
    gk::LocalGameServices::shared().reloadForTesting();
    EXPECT_EQ(gk::LocalGameServices::shared().defaultLeaderboard(me), kTimeBoard);
}

TEST_F(LeaderboardTest, ReportsThatCannotBeKeptFailAndChangeNothing) {
    gk::LocalPlayer::setSignedInSwitch(false);
    auto error = report(kScoreBoard, 10);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, gk::ErrorCode::NotAuthenticated);
    gk::LocalPlayer::setSignedInSwitch(true);

    error = report("test.Unknown", 10);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, gk::ErrorCode::InvalidParameter);

    // A data folder that cannot hold the file: the report fails and memory keeps the old best.
    report(kScoreBoard, 10);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    error = report(kScoreBoard, 99);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {  // root writes anyway
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, gk::ErrorCode::CommunicationsFailure);
        EXPECT_EQ(load(kScoreBoard)->localPlayerScore->value, 10);
    }
}

TEST_F(LeaderboardTest, AnUnreadableFileIsMovedAsideAndScoringStartsAgain) {
    // Twice in one second: each broken file keeps a name of its own.
    for (const char* broken : {"{\"leaderboards\": [1, 2", "not JSON at all"}) {
        ASSERT_TRUE(fnd::Files::writeTextAtomically(gk::LocalGameServices::path(), broken));
        gk::LocalGameServices::shared().reloadForTesting();
        events.clear();
        EXPECT_FALSE(load(kScoreBoard)->localPlayerScore);
        const auto said = events.texts("console");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(" is unreadable; moved it to " + gk::LocalGameServices::path() + ".corrupt-"),
                  std::string::npos)
            << said[0];
        EXPECT_FALSE(report(kScoreBoard, 3));
    }
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("game-services.json.corrupt-", 0) == 0)
            kept.push_back(*fnd::Files::readText(e.path().string()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"not JSON at all", "{\"leaderboards\": [1, 2"}));
    EXPECT_EQ(load(kScoreBoard)->localPlayerScore->value, 3);
}

// What cannot be a file of scores at its name: a FIFO or a folder is left as it is, said with its
// reason, and reports fail; a file larger than any (sparse, so that it takes no disk) is moved
// aside unread and scoring starts again.
TEST_F(LeaderboardTest, WhatCannotBeAFileOfScoresIsSaidWithItsReason) {
    namespace fs = std::filesystem;
    const std::string path = gk::LocalGameServices::path();
    const uint64_t huge = uint64_t(16) << 30;
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string said;  // the beginning of the one line
        bool kept;         // left at its name, and reports fail
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "Game services file " + path + " cannot be read: not a regular file (a FIFO); starting without scores", true},
        {"a folder", [&] { ASSERT_TRUE(fs::create_directory(path)); },
         "Game services file " + path + " cannot be read: not a regular file (a folder); starting without scores", true},
        {"a huge file",
         [&] {
             ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "{"));
             ASSERT_EQ(::truncate(path.c_str(), off_t(huge)), 0);
         },
         "Game services file " + path + " is unreadable: too large (" + std::to_string(huge) + " bytes; at most " +
             std::to_string(gk::LocalGameServices::kMaxFileBytes) + " are read); moved it to " + path + ".corrupt-",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        c.make();
        gk::LocalGameServices::shared().reloadForTesting();
        events.clear();
        EXPECT_FALSE(load(kScoreBoard)->localPlayerScore);
        const auto said = events.texts("console");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
        EXPECT_EQ(report(kScoreBoard, 3).has_value(), c.kept);
        EXPECT_EQ(fs::symlink_status(path).type() != fs::file_type::regular, c.kept);
    }
}

// An alias of 100,000 characters in the file is read as a name: cut to 256 bytes at most,
// between characters.
TEST_F(LeaderboardTest, AliasesFromTheFileAreCutToAName) {
    std::string alias = "x";
    for (int i = 0; i < 100000; ++i) alias += "\u00e9";
    const fnd::Dictionary entry{{"alias", alias}, {"value", 9}};
    const fnd::Value file = fnd::Dictionary{{"version", 1},
                                            {"leaderboards", fnd::Dictionary{{kScoreBoard, fnd::Dictionary{{"L:long", entry}}}}},
                                            {"players", fnd::Dictionary{{"L:long", fnd::Dictionary{{"alias", alias}}}}}};
    ASSERT_TRUE(fnd::Json::writeFile(gk::LocalGameServices::path(), file));
    gk::LocalGameServices::shared().reloadForTesting();
    const auto scores = gk::LocalGameServices::shared().scores(kScoreBoard);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].alias, alias.substr(0, 255));  // at most 256 bytes, the last "é" whole
}

// A broken file that cannot be moved (here its aside name is longer than a path may be) is said
// to stay; it is not said to be moved.
TEST_F(LeaderboardTest, AnUnreadableFileThatCannotBeMovedIsSaidToStay) {
    std::string folder = dir.path();
    while (folder.size() < 4058) folder += "/" + std::string(std::min<size_t>(200, 4058 - folder.size()), 'd');
    ASSERT_TRUE(fnd::Files::createDirectories(folder));
    fnd::Files::setDataDirectory(folder);
    ASSERT_TRUE(fnd::Files::writeTextAtomically(gk::LocalGameServices::path(), "[broken"));
    gk::LocalGameServices::shared().reloadForTesting();
    events.clear();
    EXPECT_FALSE(load(kScoreBoard)->localPlayerScore);
    const auto said = events.texts("console");
    fnd::Files::setDataDirectory(dir.path());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(" is unreadable and could not be moved aside ("), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("moved it to"), std::string::npos) << said[0];
}

// A report that cannot be written (here the data folder lies under a file) says so, once.
TEST_F(LeaderboardTest, AReportThatCannotBeWrittenIsSaidOnce) {
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("blocked"), "a file"));
    fnd::Files::setDataDirectory(dir.file("blocked/data"));
    gk::LocalGameServices::shared().reloadForTesting();
    events.clear();
    for (int value : {5, 6}) {
        auto error = report(kScoreBoard, value);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, gk::ErrorCode::CommunicationsFailure);
    }
    const auto said = events.texts("console");
    fnd::Files::setDataDirectory(dir.path());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Game services file " + dir.file("blocked/data/game-services.json") + " could not be written (", 0),
              0u)
        << said[0];
}

// A link at the file's name is written through only to another game services file: a report
// meets one to another program's file, or to nothing, as a file it cannot write.
TEST_F(LeaderboardTest, ALinkIsWrittenThroughOnlyToAGameServicesFile) {
    namespace fs = std::filesystem;
    const std::string file = gk::LocalGameServices::path();
    const std::string foreign = "{\"theme\": \"dark\"}\n";
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("settings.json"), foreign));
    ASSERT_FALSE(report(kScoreBoard, 5));
    fs::rename(file, dir.file("scores.json"));
    for (const char* target : {"settings.json", "nothing.json", "scores.json"}) {
        SCOPED_TRACE(target);
        fs::create_symlink(target, file);
        gk::LocalGameServices::shared().reloadForTesting();
        EXPECT_EQ(bool(report(kScoreBoard, 9)), std::string(target) != "scores.json");
        fs::remove(file);
    }
    EXPECT_EQ(fnd::Files::readText(dir.file("settings.json")), foreign);
    EXPECT_FALSE(fs::exists(dir.file("nothing.json")));
    auto scores = fnd::Json::readFile(dir.file("scores.json"));
    ASSERT_TRUE(scores);
    EXPECT_EQ((*scores)["leaderboards"][kScoreBoard][gk::LocalPlayer::localPlayer()->playerID()]["value"].intOr(0), 9);
}

TEST_F(LeaderboardTest, TheListOfBoardsFollowsTheConfigurationAndNeedsSignIn) {
    std::vector<std::string> names;
    gk::Leaderboard::loadLeaderboards([&](std::vector<gk::LeaderboardPtr> boards, gk::OptionalError error) {
        EXPECT_FALSE(error);
        for (const auto& b : boards) names.push_back(b->identifier + " " + b->title);
    });
    run();
    EXPECT_EQ(names, (std::vector<std::string>{"test.BestScore Best Score", "test.FastestTime Fastest Time"}));

    gk::LocalPlayer::setSignedInSwitch(false);
    gk::OptionalError failure;
    gk::Leaderboard::loadLeaderboards([&](std::vector<gk::LeaderboardPtr>, gk::OptionalError error) { failure = error; });
    run();
    EXPECT_TRUE(failure);
}

TEST(Score, ValuesAreShownWithGroupedDigits) {
    EXPECT_EQ(gk::groupedDigits(0), "0");
    EXPECT_EQ(gk::groupedDigits(999), "999");
    EXPECT_EQ(gk::groupedDigits(1000), "1,000");
    EXPECT_EQ(gk::groupedDigits(-1234567), "-1,234,567");
}

TEST(GameServicesConfiguration, TheGameHasItsTwoBoards) {
    auto& services = gk::LocalGameServices::shared();
    services.resetConfiguration();
    ASSERT_EQ(services.leaderboards().size(), 2u);
    EXPECT_EQ(services.leaderboards()[0].identifier, "com.zealmark.zmknife.BestScore");
    EXPECT_EQ(services.leaderboards()[1].identifier, "com.zealmark.zmknife.BestLevel");
    for (const auto& board : services.leaderboards()) EXPECT_EQ(board.order, gk::LeaderboardOrder::HigherIsBetter);
}

} // namespace
