#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/Analytics.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"

using svc::Analytics;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::setWritesFile(true);
        fnd::Clock::setNowForTesting(1700000000.5);
    }
    void TearDown() override {
        Analytics::setWritesFile(false);
        fnd::Clock::setNowForTesting(std::nullopt);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(fnd::Files::readText(Analytics::filePath()).value_or(""));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    zmtest::ScopedDataDir data;
};

} // namespace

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
    ASSERT_TRUE(fnd::Files::writeTextAtomically(Analytics::filePath(), "{\"name\":\"cut"));
    Analytics::logEvent("after_crash");
    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "{\"name\":\"cut");
    ASSERT_TRUE(fnd::Json::parse(written[1]));
    EXPECT_EQ((*fnd::Json::parse(written[1]))["name"].stringOr(""), "after_crash");
}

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

TEST_F(AnalyticsTest, NothingIsWrittenUntilTheFileIsTurnedOn) {
    Analytics::setWritesFile(false);
    Analytics::logEvent("quiet");
    EXPECT_FALSE(fnd::Files::exists(Analytics::filePath()));
}
