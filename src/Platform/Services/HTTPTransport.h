#pragma once
#include <cstdint>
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

// The transport under HTTPClient: the back-end's (sk::Backend::httpTransport).
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;
    // Makes the transport ready to run transfers on any thread; called on the thread that starts
    // one, before a worker may run it. Cheap after the first call.
    virtual void prepare() = 0;
    // Runs a GET of an http or https URL on the calling thread (any thread, after prepare):
    // redirects followed up to ten times and only to http or https, the request's time-out for
    // the whole transfer, a body over the cap ended with TooLarge, the request's no-cache asked
    // of every cache on the way.
    virtual HTTPTransfer get(const HTTPRequest& request) = 0;
};

} // namespace svc
