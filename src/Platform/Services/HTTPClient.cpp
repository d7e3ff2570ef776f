#include "Platform/Services/HTTPClient.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/URL.h"

namespace svc {

namespace {

constexpr long kMaxRedirects = 10;

// Once, on the thread that asks first. The TLS library is set up without its exit handler, so
// a transfer still running on a worker while the program exits never meets a torn-down library.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A file name from untrusted text: its last path segment, without control characters; none
// when nothing usable is left.
std::optional<std::string> safeFileName(std::string name) {
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
               name.end());
    name = trim(name);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

// The filename parameter of a Content-Disposition value (quoted or plain).
std::optional<std::string> dispositionFileName(const std::string& value) {
    std::string l = lower(value);
    size_t at = std::string::npos;
    for (size_t from = 0; (from = l.find("filename", from)) != std::string::npos; from += 8) {
        size_t eq = from + 8;
        while (eq < l.size() && l[eq] == ' ') ++eq;
        if (eq < l.size() && l[eq] == '=') {
            at = eq + 1;
            break;
        }
    }
    if (at == std::string::npos) return std::nullopt;
    while (at < value.size() && value[at] == ' ') ++at;
    std::string name;
    if (at < value.size() && value[at] == '"') {
        for (size_t i = at + 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            name += value[i];
        }
    } else {
        name = value.substr(at, value.find(';', at) - at);
    }
    return safeFileName(name);
}

struct Transfer {
    size_t cap = 0;
    bool tooLarge = false;
    std::vector<uint8_t> body;
    std::string disposition;  // of the last response
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) t->disposition.clear();  // a new response (after a redirect)
    auto colon = line.find(':');
    if (colon != std::string::npos && lower(trim(line.substr(0, colon))) == "content-disposition")
        t->disposition = trim(line.substr(colon + 1));
    return size * count;
}

HTTPError errorFor(CURLcode code, const Transfer& t, const char* detail) {
    using C = HTTPError::Code;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return {C::TooLarge, "The response is larger than allowed."};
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

} // namespace

HTTPResult HTTPClient::fetch(const HTTPRequest& request) {
    HTTPResult result;
    auto url = URL::parse(request.url);
    if (!url || !url->isWeb()) {
        result.error = HTTPError{HTTPError::Code::UnsupportedURL, "unsupported URL"};
        return result;
    }
    initialiseCurl();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = HTTPError{HTTPError::Code::Other, "The transfer could not be started."};
        return result;
    }
    Transfer t;
    t.cap = request.maxBodyBytes;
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
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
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
        result.error = errorFor(code, t, detail);
        return result;
    }

    HTTPResponse response;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = int(status);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    response.url = effective ? effective : request.url;
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type) response.mimeType = lower(trim(std::string(type).substr(0, std::string(type).find(';'))));
    response.suggestedFilename = dispositionFileName(t.disposition);
    if (!response.suggestedFilename) {
        auto final = URL::parse(response.url);
        if (final) response.suggestedFilename = safeFileName(final->lastPathComponent());
    }
    result.response = std::move(response);
    result.data = std::move(t.body);
    return result;
}

void HTTPClient::get(HTTPRequest request, Completion completion) {
    initialiseCurl();  // here, not on the worker: the program may be exiting by the time it runs
    auto result = std::make_shared<HTTPResult>();
    fnd::DispatchQueue::global().async([request = std::move(request), result] { *result = fetch(request); },
                                       [result, completion = std::move(completion)] {
                                           if (completion) completion(std::move(*result));
                                       });
}

} // namespace svc
