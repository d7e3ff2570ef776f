/*
 * These tests drive Analytics::logEvent into a per-test data folder and read the file at
 * Analytics::filePath() back line by line. The fixture turns file writing on and fixes the clock
 * before each test, and undoes both afterwards, so timestamps are exact and no test leaves writing
 * on. Checks cover the JSON shape of each line, the ending of an unfinished last line, one console
 * message per run of failures, and refusing anything at the log path that is not a regular
 * analytics log. Console and analytics messages are observed through EventCapture.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/Analytics.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"
#include "Support/TempDir.h"

using svc::Analytics;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::setWritesFile(true);
        // A fixed clock makes the "time" field come out as one exact string.
        fnd::Clock::setNowForTesting(1700000000.5);
    }
    void TearDown() override {
        // Both are reset so later tests start with writing off and the real clock.
        Analytics::setWritesFile(false);
        fnd::Clock::setNowForTesting(std::nullopt);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // A missing file reads as empty text, which gives no lines.
        std::istringstream in(fnd::Files::readText(Analytics::filePath()).value_or(""));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    zmtest::ScopedDataDir data;
};

} // namespace

// Integers and doubles keep their kinds inside params, an event without params still gets an empty
// dictionary, and the event log hears each event as well as the file.
TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataFolder) {
    zmtest::EventCapture events;
    Analytics::logEvent("app_open");
    Analytics::logEvent("Play_level_12", {{"level", 12}, {"ratio", 0.5}, {"mode", "classic"}});
    EXPECT_EQ(Analytics::filePath(), data.file("analytics.jsonl"));
    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    auto first = fnd::Json::parse(written[0]);
    auto second = fnd::Json::parse(written[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["name"].stringOr(""), "app_open");
    EXPECT_EQ((*first)["time"].stringOr(""), "2023-11-14T22:13:20.500Z");
    EXPECT_TRUE((*first)["params"].isDictionary());
    EXPECT_EQ((*second)["params"]["level"], fnd::Value(12));
    EXPECT_TRUE((*second)["params"]["level"].isInteger());
    EXPECT_TRUE((*second)["params"]["ratio"].isDouble());
    EXPECT_EQ((*second)["params"]["mode"].stringOr(""), "classic");
    EXPECT_EQ(events.texts("analytics").size(), 2u) << "the event log still hears every event";
}

TEST_F(AnalyticsTest, AnUnfinishedLineIsEndedBeforeTheNextEvent) {
    // A fragment with no newline stands for a line cut off mid-write; the next event has to start
    // a new line, leaving the fragment as a line of its own.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(Analytics::filePath(), "{\"name\":\"cut"));
    Analytics::logEvent("after_crash");
    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "{\"name\":\"cut");
    ASSERT_TRUE(fnd::Json::parse(written[1]));
    EXPECT_EQ((*fnd::Json::parse(written[1]))["name"].stringOr(""), "after_crash");
}

// A folder at the log path makes every write fail; two failed events give one console line, yet
// both still reach the analytics event log. After a successful write, the next failure is reported
// again, making two console lines.
TEST_F(AnalyticsTest, WriteFailuresAreSaidOnceAndNeverStopTheGame) {
    zmtest::EventCapture events;
    std::filesystem::create_directory(Analytics::filePath());  // the file cannot be opened for writing
    Analytics::logEvent("one");
    Analytics::logEvent("two");
    auto console = events.texts("console");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("Analytics could not be written to"), std::string::npos);
    EXPECT_EQ(events.texts("analytics").size(), 2u);

    std::filesystem::remove(Analytics::filePath());
    Analytics::logEvent("three");
    EXPECT_EQ(lines().size(), 1u);
    std::filesystem::remove(Analytics::filePath());
    std::filesystem::create_directory(Analytics::filePath());
    Analytics::logEvent("four");
    EXPECT_EQ(events.texts("console").size(), 2u) << "a new failure after a success is said again";
}

// Whatever sits at the log's name, an event never waits on it and never lands outside an
// analytics log: what is not a regular file is refused, a link (symbolic or hard) is followed
// only to an analytics log. Each refusal is one console line with its reason.
TEST_F(AnalyticsTest, OnlyAnAnalyticsLogIsAppendedToAndNothingIsWaitedOn) {
    namespace fs = std::filesystem;
    // Links in the cases point into this separate temporary folder, whose "other" file must come
    // through every case unchanged.
    zmtest::TempDir outside;
    const std::string log = Analytics::filePath();
    const std::string otherText = "someone else's\n";
    const std::string logLine = R"({"name":"earlier","params":{},"time":"2023-11-14T22:13:20.500Z"})" "\n";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string why;  // empty: appended
    };
    const Case cases[] = {
        {"a FIFO with a reader", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }, "not a regular file (a FIFO)"},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", log); }, "not a regular file (a device)"},
        {"a folder", [&] { fs::create_directory(log); }, "not a regular file (a folder)"},
        {"a link to another file", [&] { fs::create_symlink(outside.file("other"), log); },
         "a link to a file that is not an analytics log"},
        {"a hard link to another file", [&] { fs::create_hard_link(outside.file("other"), log); },
         "a link to a file that is not an analytics log"},
        {"a link to nothing", [&] { fs::create_symlink(outside.file("nothing"), log); }, "a link to a missing file"},
        {"a link to itself", [&] { fs::create_symlink(log, log); }, std::strerror(ELOOP)},
        {"a link to an analytics log", [&] { fs::create_symlink(outside.file("log"), log); }, ""},
    };
    // Each case rewrites both outside files, builds its object at the log path, logs two events
    // and then clears the path and the outside log, so the next case starts from nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fnd::Files::writeTextAtomically(outside.file("other"), otherText));
        ASSERT_TRUE(fnd::Files::writeTextAtomically(outside.file("log"), logLine));
        c.prepare();
        // A reader on the FIFO, so that a write into it would not wait but land there.
        const int reader = fs::is_fifo(fs::symlink_status(log)) ? ::open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        zmtest::EventCapture events;
        Analytics::setWritesFile(true);  // a failure of the case before is not this one's
        Analytics::logEvent("one");
        Analytics::logEvent("two");
        const auto console = events.texts("console");
        if (c.why.empty()) {
            EXPECT_TRUE(console.empty()) << console[0];
            // Through the link, the two new events join the one line already in the outside log,
            // giving three lines.
            EXPECT_EQ(lines().size(), 3u);
        } else {
            ASSERT_EQ(console.size(), 1u);
            // The expected console line is the fixed prefix, the log path, a colon and the case's
            // reason; for the self-link that reason is the system's ELOOP message.
            EXPECT_EQ(console[0], "Analytics could not be written to " + log + ": " + c.why);
        }
        if (reader >= 0) {
            char byte;
            // A non-blocking read returning zero or an error means no event went into the FIFO.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "an event went into the FIFO";
            ::close(reader);
        }
        EXPECT_EQ(fnd::Files::readText(outside.file("other")), otherText);
        // The dangling link must not bring its target into existence.
        EXPECT_FALSE(fs::exists(outside.file("nothing")));
        fs::remove_all(log);
        fs::remove(outside.file("log"));
    }
}

// With writing off, logging an event leaves no file behind.
TEST_F(AnalyticsTest, NothingIsWrittenUntilTheFileIsTurnedOn) {
    Analytics::setWritesFile(false);
    Analytics::logEvent("quiet");
    EXPECT_FALSE(fnd::Files::exists(Analytics::filePath()));
}
