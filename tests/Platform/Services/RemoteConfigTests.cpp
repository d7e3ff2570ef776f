// Remote configuration: defaults, fetching from the data folder's file or a local server,
// activation, typed lookups, the expiration and the worker thread of the completion.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <future>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/LocalHttpServer.h"
#include "Support/ScopedDataDir.h"

namespace {

using svc::RemoteConfig;
using svc::RemoteConfigFetchStatus;

struct FetchResult {
    // Filled by the fetch completion; thread records where that completion ran.
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::NoFetchYet;
    std::optional<std::string> error;
    std::thread::id thread;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteConfig::resetShared();
        // An empty URL makes the file at localFilePath the source; the pinned clock gives
        // expiration checks a fixed time.
        config().setSourceURL("");
        fnd::Clock::setNowForTesting(1772366400.0);
    }
    void TearDown() override {
        config().setSourceURL("");
        fnd::Clock::setNowForTesting(std::nullopt);
    }
    RemoteConfig& config() { return RemoteConfig::shared(); }
    // A failed ASSERT here only leaves this helper, as ASSERT does in a void function.
    void writeFile(const std::string& text) { ASSERT_TRUE(fnd::Files::writeTextAtomically(RemoteConfig::localFilePath(), text)); }
    // Fetches and waits for the completion.
    FetchResult fetch(double expiration = 0) {
        std::promise<FetchResult> done;
        // The completion sets the promise from a worker thread, and future.get() waits for it, so
        // the promise captured by reference outlives its use.
        config().fetch(expiration, [&done](RemoteConfigFetchStatus status, const std::optional<std::string>& error) {
            done.set_value({status, error, std::this_thread::get_id()});
        });
        auto future = done.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return future.get();
    }
    zmtest::ScopedDataDir dir;
};

TEST_F(RemoteConfigTest, FetchedValuesReplaceTheDefaultsOnlyOnceActivated) {
    config().setDefaults({{"ZM_MinRateStar", 5}, {"ZM_NewGame", "com.a"}});
    writeFile(R"({"ZM_MinRateStar": 3, "ZM_Extra": "x"})");
    FetchResult result = fetch();
    EXPECT_EQ(result.status, RemoteConfigFetchStatus::Success);
    EXPECT_FALSE(result.error);
    EXPECT_NE(result.thread, std::this_thread::get_id());  // a worker thread
    // A fetch leaves the active values alone until activate; the second activate has nothing new
    // and returns false.
    EXPECT_EQ(config().numberForKey("ZM_MinRateStar"), 5.0);
    EXPECT_TRUE(config().activate());
    EXPECT_EQ(config().numberForKey("ZM_MinRateStar"), 3.0);
    EXPECT_EQ(config().stringForKey("ZM_NewGame"), "com.a");  // a default without a fetched value
    EXPECT_EQ(config().stringForKey("ZM_Extra"), "x");
    EXPECT_FALSE(config().activate());  // nothing new
}

TEST_F(RemoteConfigTest, ABadSourceFailsTheFetchAndTheValuesStand) {
    config().setDefaults({{"ZM_MinRateStar", 5}});
    // Makes 2 the active value that every failing case below must leave in place.
    writeFile(R"({"ZM_MinRateStar": 2})");
    fetch();
    config().activate();
    const std::string path = RemoteConfig::localFilePath();
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string url;
        std::string error;
        // Cases that leave make unset only write or remove the file.
        std::function<void(const std::string& path)> make = nullptr;  // what else is at the file's name
    };
    const Case cases[] = {
        {"no source", std::nullopt, "", "No remote configuration: neither a URL nor " + path + "."},
        {"malformed", std::string(R"({"ZM_MinRateStar": )"), "", "The remote configuration is not JSON"},
        {"not an object", std::string("[1, 2]"), "", "The remote configuration is not a JSON object."},
        {"another scheme", std::nullopt, "file:///etc/passwd", "The remote configuration URL is neither http nor https"},
        {"a FIFO", std::nullopt, "",
         "The remote configuration file " + path + " cannot be read: not a regular file (a FIFO).",
         [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a file larger than a configuration", std::string(RemoteConfig::kMaxBodyBytes + 1, ' '), "",
         "The remote configuration file " + path + " cannot be read: too large (" +
             std::to_string(RemoteConfig::kMaxBodyBytes + 1) + " bytes; at most " +
             std::to_string(RemoteConfig::kMaxBodyBytes) + " are read)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file at the path, so no case sees an earlier case's file.
        fnd::Files::removeFile(path);
        if (c.file) writeFile(*c.file);
        if (c.make) c.make(path);
        config().setSourceURL(c.url);
        FetchResult result = fetch();
        EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure);
        ASSERT_TRUE(result.error);
        // Errors are compared by prefix, so a message may carry more detail after it.
        EXPECT_EQ(result.error->rfind(c.error, 0), 0u) << *result.error;
        EXPECT_FALSE(config().activate());
        EXPECT_EQ(config().numberForKey("ZM_MinRateStar"), 2.0);
    }
}

TEST_F(RemoteConfigTest, AConfiguredURLIsFetchedInsteadOfTheFile) {
    zmtest::LocalHttpServer server;
    server.server.Get("/good", [](const httplib::Request& request, httplib::Response& response) {
        // The value comes back only if the fetch sends Cache-Control; otherwise the answer is "{}"
        // and the value checked below would not be 25.
        response.set_content(request.has_header("Cache-Control") ? R"({"ZM_ForceRatePercent": 25})" : "{}", "application/json");
    });
    server.server.Get("/malformed", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>maintenance</html>", "text/html");
    });
    server.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        // A valid JSON body with status 404 must still fail the fetch.
        response.status = 404;
        response.set_content(R"({"ZM_ForceRatePercent": 99})", "application/json");
    });
    server.server.Get("/slow", [&server](const httplib::Request&, httplib::Response& response) {
        server.holdUntilReleased();
        response.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.start());
    writeFile(R"({"ZM_ForceRatePercent": 1})");  // not read while a URL is set

    config().setSourceURL(server.url("/good"));
    EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::Success);
    config().activate();
    EXPECT_EQ(config().numberForKey("ZM_ForceRatePercent"), 25.0);

    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {{"/malformed", "The remote configuration is not JSON"},
                          {"/missing", "The remote configuration server answered 404."},
                          {"/slow", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A short time-out only for the server that never answers.
        config().setURLTimeout(std::string(c.path) == "/slow" ? 1 : RemoteConfig::kURLTimeoutSeconds);
        config().setSourceURL(server.url(c.path));
        FetchResult result = fetch();
        EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->rfind(c.error, 0), 0u) << *result.error;
        EXPECT_FALSE(config().activate());
        EXPECT_EQ(config().numberForKey("ZM_ForceRatePercent"), 25.0);
    }
}

TEST_F(RemoteConfigTest, AFetchWithinTheExpirationIsThrottled) {
    writeFile(R"({"k": 1})");
    // With a 60-second expiration the second fetch at the same pinned time is throttled. After 61
    // seconds it succeeds, and the rewritten file gives k the value 2.
    EXPECT_EQ(fetch(60).status, RemoteConfigFetchStatus::Success);
    writeFile(R"({"k": 2})");
    EXPECT_EQ(fetch(60).status, RemoteConfigFetchStatus::Throttled);
    fnd::Clock::advanceForTesting(61);
    EXPECT_EQ(fetch(60).status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(fetch(0).status, RemoteConfigFetchStatus::Success);  // 0 always fetches
    config().activate();
    EXPECT_EQ(config().numberForKey("k"), 2.0);
}

TEST_F(RemoteConfigTest, LookupsConvertBetweenNumbersAndTexts) {
    config().setDefaults({{"int", 7},
                          {"fraction", 2.5},
                          {"yes", true},
                          {"digits", "42"},
                          {"words", "4 games"},
                          {"empty", ""},
                          {"list", fnd::Array{1, 2}}});
    struct Case {
        const char* key;
        std::optional<double> number;
        std::optional<std::string> text;
    };
    // true reads as 1 and "true", and "42" as 42. Text that is not wholly a number gives no
    // number, and a list or an absent key gives neither a number nor a string.
    const Case cases[] = {{"int", 7.0, "7"},          {"fraction", 2.5, "2.5"},   {"yes", 1.0, "true"},
                          {"digits", 42.0, "42"},     {"words", std::nullopt, "4 games"}, {"empty", std::nullopt, ""},
                          {"list", std::nullopt, std::nullopt}, {"absent", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config().numberForKey(c.key), c.number);
        EXPECT_EQ(config().stringForKey(c.key), c.text);
    }
}

} // namespace
