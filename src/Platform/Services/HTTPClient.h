#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace svc {

struct HTTPRequest {
    std::string url;
    double timeoutSeconds = 60;  // for the whole transfer, redirects included
    bool noCache = false;        // asks every cache on the way for a fresh answer
    size_t maxBodyBytes = 8 * 1024 * 1024;
};

struct HTTPResponse {
    int statusCode = 0;
    std::string url;       // where the answer came from, after redirects
    std::string mimeType;  // the content type without parameters, lower case; "" when none
    // The file name the answer suggests (Content-Disposition), else the last path component of
    // its URL; never a path. Absent when neither gives one.
    std::optional<std::string> suggestedFilename;
};

struct HTTPError {
    enum class Code { UnsupportedURL, CannotFindHost, CannotConnect, TimedOut, TooManyRedirects, TooLarge, Cancelled, Other };
    Code code = Code::Other;
    std::string description;
};

// The outcome of one GET. A transfer that completed has data (possibly empty) and a response,
// whatever its status: a 404 page is data, not an error. A transfer that did not complete has
// an error and no data.
struct HTTPResult {
    std::optional<std::vector<uint8_t>> data;
    std::optional<HTTPResponse> response;
    std::optional<HTTPError> error;

    bool ok() const { return !error && data.has_value(); }
    std::string text() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
};

// GET over http and https. Every other scheme is refused, for the first URL and for each
// redirect; redirects are followed up to ten times. A body larger than the cap ends the
// transfer with TooLarge. Transfers run on the transport's own thread (HTTPTransport), all at
// once: a slow one never holds another, nor the worker pool.
class HTTPClient {
public:
    using Completion = std::function<void(HTTPResult result)>;

    // Starts the transfer and returns at once; the completion runs on the main queue.
    static void get(HTTPRequest request, Completion completion);
    // Starts the transfer and returns at once; the completion runs on the transport's thread as
    // soon as the transfer ends: it must be short and must not wait for another transfer.
    static void getInBackground(HTTPRequest request, Completion completion);
    // Runs the transfer and waits for its outcome (any thread but the transport's).
    static HTTPResult fetch(const HTTPRequest& request);
    // Ends every transfer in flight at once; their completions never run, and a fetch waiting
    // for one returns Cancelled. For quitting: nobody waits for a slow server then.
    static void cancelAll();
    // Returns once no transfer is in flight and every completion has run or been posted to the
    // main queue (tests, the driver); false after the time-out.
    static bool waitUntilIdle(double timeoutSeconds = 10);
};

} // namespace svc
