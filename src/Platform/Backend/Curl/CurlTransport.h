#pragma once
#include <memory>

#include "Platform/Services/HTTPTransport.h"

namespace backend::curl {

// HTTP over libcurl, with the TLS library it runs on: one thread drives every transfer through
// a multi handle, so none waits for another and a cancel ends them all at once (name lookups
// still under way are left to finish on their own). At most six connections to a host are open
// at once; they stay open between transfers and are reused. The thread and the libraries start with
// the first transfer; the libraries without the TLS library's exit handler, so the program may
// exit while a transfer runs.
class CurlTransport : public svc::HTTPTransport {
public:
    CurlTransport();
    // Ends the transfers in flight (their `done` never runs) and the thread.
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(const svc::HTTPRequest& request, Done done) override;
    void cancelAll() override;
    bool waitUntilIdle(double timeoutSeconds) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace backend::curl
