#include "Platform/Services/HTTPClient.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/AsciiCase.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/HTTPTransport.h"
#include "Platform/Services/URL.h"

namespace svc {

namespace {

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
    std::string l = fnd::asciiLowercased(value);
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

// The result of a transfer as the wire gave it.
HTTPResult resultOf(HTTPTransfer t) {
    HTTPResult result;
    if (t.error) {
        result.error = std::move(t.error);
        return result;
    }
    HTTPResponse response;
    response.statusCode = t.statusCode;
    response.url = t.url;
    response.mimeType = fnd::asciiLowercased(trim(t.contentType.substr(0, t.contentType.find(';'))));
    response.suggestedFilename = dispositionFileName(t.contentDisposition);
    if (!response.suggestedFilename) {
        auto final = URL::parse(response.url);
        if (final) response.suggestedFilename = safeFileName(final->lastPathComponent());
    }
    result.response = std::move(response);
    result.data = std::move(t.body);
    return result;
}

HTTPResult failure(HTTPError::Code code, std::string description) {
    HTTPResult result;
    result.error = HTTPError{code, std::move(description)};
    return result;
}

// At exit the transfers still in flight are cancelled, and the one whose completion may be
// running is waited for, before the main queue their completions post to goes: registered
// once the queue exists, so run before it is destroyed.
void cancelAtExit() {
    static std::once_flag once;
    std::call_once(once, [] {
        fnd::DispatchQueue::main();
        std::atexit([] {
            if (!sk::Backend::isInstalled()) return;
            HTTPClient::cancelAll();
            HTTPClient::waitUntilIdle(1);
        });
    });
}

} // namespace

void HTTPClient::getInBackground(HTTPRequest request, Completion completion) {
    auto url = URL::parse(request.url);
    if (!url || !url->isWeb()) {
        if (completion) completion(failure(HTTPError::Code::UnsupportedURL, "unsupported URL"));
        return;
    }
    cancelAtExit();
    sk::Backend::current().httpTransport().start(request, [completion = std::move(completion)](HTTPTransfer t) {
        if (completion) completion(resultOf(std::move(t)));
    });
}

void HTTPClient::get(HTTPRequest request, Completion completion) {
    getInBackground(std::move(request), [completion = std::move(completion)](HTTPResult result) {
        auto shared = std::make_shared<HTTPResult>(std::move(result));
        fnd::DispatchQueue::main().async([completion, shared] {
            if (completion) completion(std::move(*shared));
        });
    });
}

HTTPResult HTTPClient::fetch(const HTTPRequest& request) {
    // Dropped unanswered when the transfer is cancelled: the future then reports a broken promise.
    auto answer = std::make_shared<std::promise<HTTPResult>>();
    auto future = answer->get_future();
    getInBackground(request, [answer](HTTPResult result) { answer->set_value(std::move(result)); });
    answer.reset();
    try {
        return future.get();
    } catch (const std::future_error&) {
        return failure(HTTPError::Code::Cancelled, "The transfer was cancelled.");
    }
}

void HTTPClient::cancelAll() { sk::Backend::current().httpTransport().cancelAll(); }

bool HTTPClient::waitUntilIdle(double timeoutSeconds) {
    return sk::Backend::current().httpTransport().waitUntilIdle(timeoutSeconds);
}

} // namespace svc
