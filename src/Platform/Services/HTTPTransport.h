#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Services/HTTPClient.h"

namespace svc {

// One GET as the wire gave it; HTTPClient makes its result from this. A transfer that did not
// complete has an error and nothing else.
struct HTTPTransfer {
    std::optional<HTTPError> error;
    int statusCode = 0;
    std::string url;                 // where the answer came from, after redirects
    std::string contentType;         // the last response's header value as sent; "" when none
    std::string contentDisposition;  // the last response's header value as sent; "" when none
    std::vector<uint8_t> body;
};

// The transport under HTTPClient: the back-end's (sk::Backend::httpTransport). Transfers run
// side by side on the transport's own thread, never on the worker pool, so a slow server holds
// nothing but its own transfers. Every member is thread-safe.
class HTTPTransport {
public:
    using Done = std::function<void(HTTPTransfer transfer)>;

    virtual ~HTTPTransport() = default;
    // Starts a GET of an http or https URL and returns at once: redirects followed up to ten
    // times and only to http or https, the request's time-out for the whole transfer, a body
    // over the cap ended with TooLarge, the request's no-cache asked of every cache on the way.
    // `done` runs once, on the transport's thread, when the transfer ends; it must be short.
    virtual void start(const HTTPRequest& request, Done done) = 0;
    // Ends every transfer started so far at once; their `done` never runs (the program quits).
    // Transfers started later run as usual.
    virtual void cancelAll() = 0;
    // Returns once no transfer is running and every `done` has returned (tests, the driver);
    // false when that takes longer than the time-out.
    virtual bool waitUntilIdle(double timeoutSeconds) = 0;
};

} // namespace svc
