/*
 * Exercises svc::HTTPClient against a LocalHttpServer on the loopback address. SetUp registers all
 * routes before start(), since routes are added before the server starts. The fetch helper sends a
 * synchronous request with a body cap and a time-out. HTTPClient::get completes asynchronously on
 * the main dispatch queue, which the tests drain with settleQueues. The /slow and /drip handlers
 * wait on holdUntilReleased, which the server's destructor ends when the fixture goes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/SpriteKit/Texture.h"
#include "ServiceTestSupport.h"

using svc::HTTPClient;
using svc::HTTPError;
using svc::HTTPRequest;

namespace {

class HTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset here and in TearDown, so no test starts with the main queue in the state another
        // test left.
        fnd::DispatchQueue::main().reset();
        auto& s = local.server;
        s.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG body", 9), "image/png");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html><body>Not Found</body></html>", "text/html; charset=utf-8");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "application/json"); });
        // A fixed 4096-byte body, so its length is known from the start.
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "application/octet-stream");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // offset counts the bytes sent so far. After 64 writes of 1024 bytes it reaches 65536
            // and the answer ends, with no length given up front, so any cap has to hold while the
            // body streams in.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 64 * 1024) {
                    sink.done();
                    return true;
                }
                std::string chunk(1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // Redirects to schemes other than http and https, here and on the next route.
            res.set_redirect("file:///etc/passwd");
        });
        s.Get("/to-app", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("fb://profile/1"); });
        s.Get("/to-icon", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(local.url("/icon.png"));
        });
        // Redirects to itself without end, so the client has to give up.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Waits until the server is destroyed or the 10-second default limit passes.
            local.holdUntilReleased();
            res.set_content("late", "text/plain");
        });
        // One byte at a time, a few a second, until the server goes.
        s.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink& sink) {
                // Each call waits up to 200 ms. While the server is still up this returns false
                // and one byte goes out, about five a second. Once the server is going, the answer
                // ends.
                if (local.holdUntilReleased(std::chrono::milliseconds(200))) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        });
        s.Get("/download", [](const httplib::Request&, httplib::Response& res) {
            // A quoted filename with parent-directory steps and a space.
            res.set_header("Content-Disposition", "attachment; filename=\"../../etc/evil name.png\"");
            res.set_content("x", "image/png");
        });
        s.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes two request headers joined by '|'; an absent header reads as empty, so a
            // request with neither gives "|".
            res.set_content(req.get_header_value("Cache-Control") + "|" + req.get_header_value("Pragma"), "text/plain");
        });
        ASSERT_TRUE(local.start());
    }
    void TearDown() override { fnd::DispatchQueue::main().reset(); }

    // Synchronous. By default bodies are capped at 1024 bytes and the time-out is 5 seconds.
    svc::HTTPResult fetch(const std::string& path, size_t cap = 1024, double timeout = 5) {
        HTTPRequest request;
        request.url = local.url(path);
        request.maxBodyBytes = cap;
        request.timeoutSeconds = timeout;
        return HTTPClient::fetch(request);
    }

    zmtest::LocalHttpServer local;
};

} // namespace

// ok() means the transfer completed, so a 404 page still counts. mimeType carries no charset
// parameter, and with no Content-Disposition the suggested name is the last path segment.
TEST_F(HTTPClientTest, CompletedTransfersGiveTheBodyWhateverTheStatus) {
    auto good = fetch("/icon.png");
    ASSERT_TRUE(good.ok()) << good.error->description;
    EXPECT_EQ(good.text(), std::string("\x89PNG body", 9));
    EXPECT_EQ(good.response->statusCode, 200);
    EXPECT_EQ(good.response->mimeType, "image/png");
    EXPECT_EQ(good.response->suggestedFilename, "icon.png");

    auto missing = fetch("/missing");
    ASSERT_TRUE(missing.ok()) << "a 404 page is an answer, not a transfer error";
    EXPECT_EQ(missing.response->statusCode, 404);
    EXPECT_EQ(missing.response->mimeType, "text/html");
    EXPECT_NE(missing.text().find("Not Found"), std::string::npos);

    auto empty = fetch("/empty");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.data->empty());
    EXPECT_EQ(empty.response->statusCode, 200);
}

// The cap is 1000 bytes against 4096 bytes and against 64 KiB sent in chunks; both fail with no
// data. The last call sets the cap equal to the body length.
TEST_F(HTTPClientTest, BodiesOverTheCapAreRefused) {
    for (const char* path : {"/big", "/big-chunked"}) {
        auto result = fetch(path, 1000);
        ASSERT_TRUE(result.error) << path;
        EXPECT_EQ(result.error->code, HTTPError::Code::TooLarge) << path << ": " << result.error->description;
        EXPECT_FALSE(result.data) << path;
    }
    EXPECT_TRUE(fetch("/big", 4096).ok()) << "exactly the cap is allowed";
}

// Covers redirect targets first, then URLs given directly. A followed redirect reports the final
// URL in the response.
TEST_F(HTTPClientTest, OnlyHttpAndHttpsAreFollowedOrFetched) {
    for (const char* path : {"/to-file", "/to-app"}) {
        auto result = fetch(path);
        ASSERT_TRUE(result.error) << path;
        EXPECT_EQ(result.error->code, HTTPError::Code::UnsupportedURL) << path << ": " << result.error->description;
        EXPECT_FALSE(result.data);
    }
    auto followed = fetch("/to-icon");
    ASSERT_TRUE(followed.ok());
    EXPECT_EQ(followed.response->url, local.url("/icon.png"));
    EXPECT_EQ(fetch("/loop").error->code, HTTPError::Code::TooManyRedirects);

    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "fb://profile/1", "gopher://127.0.0.1/", "", "http://"}) {
        auto result = HTTPClient::fetch({url});
        ASSERT_TRUE(result.error) << url;
        EXPECT_EQ(result.error->code, HTTPError::Code::UnsupportedURL) << url;
    }
}

TEST_F(HTTPClientTest, SlowServerTimesOut) {
    // A 0.3-second time-out against a handler that waits up to 10 seconds.
    auto result = fetch("/slow", 1024, 0.3);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HTTPError::Code::TimedOut) << result.error->description;
    EXPECT_FALSE(result.data);
}

TEST_F(HTTPClientTest, SuggestedFileNameIsNeverAPath) {
    auto result = fetch("/download");
    ASSERT_TRUE(result.ok());
    // Only the last path component is kept: the directory steps go and the space stays.
    EXPECT_EQ(result.response->suggestedFilename, "evil name.png");
}

TEST_F(HTTPClientTest, NoCacheAsksCachesToReload) {
    EXPECT_EQ(fetch("/headers").text(), "|");
    HTTPRequest request{local.url("/headers")};
    request.noCache = true;
    // Without noCache neither header is sent, so the first fetch reads "|"; with noCache both read
    // "no-cache".
    EXPECT_EQ(HTTPClient::fetch(request).text(), "no-cache|no-cache");
}

TEST_F(HTTPClientTest, GetCompletesOnTheMainQueue) {
    std::optional<svc::HTTPResult> result;
    std::thread::id completedOn;
    HTTPClient::get({local.url("/icon.png")}, [&](svc::HTTPResult r) {
        result = std::move(r);
        completedOn = std::this_thread::get_id();
    });
    // waitUntilIdle returns once the transfer is done, but the completion only runs when the main
    // queue is drained. It then runs on the test's own thread.
    ASSERT_TRUE(HTTPClient::waitUntilIdle());
    EXPECT_FALSE(result) << "the completion waits for the main queue";
    zmtest::settleQueues();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
}

TEST_F(HTTPClientTest, DownloadsDrippingBytesNeverHoldUpImageDecodes) {
    // More slow downloads than the worker pool has threads, each far from its time-out.
    std::atomic<int> completed{0};
    // Eight drip transfers, each with a 30-second time-out, so none of them ends on its own during
    // the test.
    for (int i = 0; i < 8; ++i) {
        HTTPRequest request{local.url("/drip")};
        request.timeoutSeconds = 30;
        HTTPClient::get(request, [&](svc::HTTPResult) { ++completed; });
    }
    auto decoded = sk::TextureSource::onDemand(2, 2, "decoded meanwhile", [] {
        // 16 bytes are 4 bytes for each of the 2×2 pixels.
        return std::optional<fnd::Image>(fnd::Image{2, 2, std::vector<uint8_t>(16, 255)});
    });
    EXPECT_TRUE(decoded->pixelsBy(std::chrono::steady_clock::now() + std::chrono::seconds(3)))
        << "an image decode waited for the downloads";

    // Cancelling must let every transfer finish within 2 seconds and must drop all of their
    // completions.
    HTTPClient::cancelAll();
    EXPECT_TRUE(HTTPClient::waitUntilIdle(2));
    zmtest::settleQueues();
    EXPECT_EQ(completed, 0) << "a cancelled transfer's completion never runs";
}

TEST_F(HTTPClientTest, TransfersToOneHostShareAtMostSixConnections) {
    // A separate keep-alive server, so connections can be reused and connectionsAccepted counts
    // real connections.
    zmtest::LocalHttpServer host(zmtest::LocalHttpServer::Connections::KeepAlive);
    host.server.Get("/lookup", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the transfers overlap
        res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(host.start());
    int answered = 0;
    // 24 overlapping requests of at least 20 ms each; their distinct queries keep them from being
    // the same request. answered changes only on the main queue, during settleQueues.
    for (int i = 0; i < 24; ++i)
        HTTPClient::get({host.url("/lookup?bundleId=" + std::to_string(i))}, [&](svc::HTTPResult r) { answered += r.ok(); });
    zmtest::settleQueues();
    EXPECT_EQ(answered, 24);
    EXPECT_GE(host.connectionsAccepted(), 1);
    EXPECT_LE(host.connectionsAccepted(), 6);
}

TEST_F(HTTPClientTest, CancellingEndsHangingTransfersAtOnceAndLaterOnesRunAsUsual) {
    // A synchronous fetch on its own thread with a 30-second time-out, beside an asynchronous
    // /drip transfer.
    auto waiting = std::async(std::launch::async, [this] { return fetch("/slow", 1024, 30); });
    bool gotIt = false;
    HTTPRequest slow{local.url("/drip")};
    slow.timeoutSeconds = 30;
    HTTPClient::get(slow, [&](svc::HTTPResult) { gotIt = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // both under way

    const auto before = std::chrono::steady_clock::now();
    HTTPClient::cancelAll();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    auto cancelled = waiting.get();
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->code, HTTPError::Code::Cancelled);
    EXPECT_TRUE(HTTPClient::waitUntilIdle(2));
    // Both transfers must end well within their time-outs, in under one second after cancelAll.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    zmtest::settleQueues();
    EXPECT_FALSE(gotIt);

    // A cancel affects only the transfers under way at that moment.
    EXPECT_TRUE(fetch("/icon.png").ok()) << "a transfer after the cancel";
}
