#pragma once
#include "Platform/Services/HTTPTransport.h"

namespace backend::curl {

// HTTP over libcurl, with the TLS library it runs on. prepare sets both up once, without the
// TLS library's exit handler, so a transfer still running on a worker while the program exits
// never meets a torn-down library.
class CurlTransport : public svc::HTTPTransport {
public:
    void prepare() override;
    svc::HTTPTransfer get(const svc::HTTPRequest& request) override;
};

} // namespace backend::curl
