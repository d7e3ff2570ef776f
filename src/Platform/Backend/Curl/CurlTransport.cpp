#include "Platform/Backend/Curl/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace backend::curl {

namespace {

constexpr long kMaxRedirects = 10;

struct Body {
    size_t cap = 0;
    bool tooLarge = false;
    std::vector<uint8_t> bytes;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* b = static_cast<Body*>(user);
    size_t n = size * count;
    if (b->bytes.size() + n > b->cap) {
        b->tooLarge = true;
        return 0;  // ends the transfer
    }
    b->bytes.insert(b->bytes.end(), data, data + n);
    return n;
}

svc::HTTPError errorFor(CURLcode code, const Body& b, const char* detail) {
    using C = svc::HTTPError::Code;
    if (b.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return {C::TooLarge, "The response is larger than allowed."};
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return {C::UnsupportedURL, "unsupported URL"};
        case CURLE_COULDNT_RESOLVE_HOST: return {C::CannotFindHost, "A server with the specified hostname could not be found."};
        case CURLE_COULDNT_CONNECT: return {C::CannotConnect, "Could not connect to the server."};
        case CURLE_OPERATION_TIMEDOUT: return {C::TimedOut, "The request timed out."};
        case CURLE_TOO_MANY_REDIRECTS: return {C::TooManyRedirects, "too many HTTP redirects"};
        default: break;
    }
    std::string text = detail && *detail ? detail : curl_easy_strerror(code);
    return {C::Other, text};
}

// The value of the last `name` header of the last response; "" when it has none.
std::string lastHeader(CURL* c, const char* name) {
    curl_header* header = nullptr;
    if (curl_easy_header(c, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
    if (header->amount > 1 && curl_easy_header(c, name, header->amount - 1, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return {};
    return header && header->value ? header->value : "";
}

} // namespace

void CurlTransport::prepare() {
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

svc::HTTPTransfer CurlTransport::get(const svc::HTTPRequest& request) {
    svc::HTTPTransfer transfer;
    prepare();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        transfer.error = svc::HTTPError{svc::HTTPError::Code::Other, "The transfer could not be started."};
        return transfer;
    }
    Body body;
    body.cap = request.maxBodyBytes;
    char detail[CURL_ERROR_SIZE] = {};
    long timeoutMs = long(std::clamp(request.timeoutSeconds, 0.001, 86400.0) * 1000);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "zmknife/1.0");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // this machine is never behind a proxy
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_slist* headers = nullptr;
    if (request.noCache) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    }
    CURLcode code = curl_easy_perform(c);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        transfer.error = errorFor(code, body, detail);
        return transfer;
    }

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    transfer.statusCode = int(status);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    transfer.url = effective ? effective : request.url;
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type) transfer.contentType = type;
    transfer.contentDisposition = lastHeader(c, "Content-Disposition");
    transfer.body = std::move(body.bytes);
    return transfer;
}

} // namespace backend::curl
