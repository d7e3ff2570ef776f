/*
 * Runs HTTP GET transfers on libcurl. start queues a request under the engine's mutex and wakes
 * one worker thread; the first start also creates that thread, the multi handle and the global
 * library setup. Each pass of the thread's loop takes the queue and any cancel or stop flag, and
 * moves each request onto the multi handle as a Running that owns its easy handle, header list and
 * body buffer. It then drives curl_multi_perform, hands each finished transfer's outcome to its
 * done callback, and polls. inFlight counts requests from start until their done returns or they
 * are dropped, and waitUntilIdle waits for it to reach zero.
 */
#include "Platform/Backend/Curl/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Foundation/EventLog.h"

namespace backend::curl {

namespace {

// Passed to CURLOPT_MAXREDIRS: a longer chain ends with CURLE_TOO_MANY_REDIRECTS, reported as
// TooManyRedirects.
constexpr long kMaxRedirects = 10;
constexpr int kIdlePollMs = 1000;  // the thread's longest sleep; starts and cancels wake it at once
// Connections open to one host at once; further transfers to it wait for one of them and reuse
// it, as browsers do, instead of each opening its own: a connection outlives its transfer and
// serves later ones to its host for as long as the server keeps it open.
constexpr long kMaxHostConnections = 6;

// The response bytes onBody collects, bounded by cap (the request's maxBodyBytes); tooLarge
// records that onBody refused data, since curl then reports only a write error.
struct Body {
    size_t cap = 0;
    bool tooLarge = false;
    std::vector<uint8_t> bytes;
};

// libcurl's write callback. A chunk that would take the total past cap is refused whole: with cap
// 1000 and 900 bytes held, a 200-byte chunk is dropped and none of it is kept.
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

// An over-cap body wins over the code, so the write error onBody causes reads as TooLarge. Codes
// not listed give Other, with curl's error buffer text or, when the buffer is empty, curl's stock
// message for the code.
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
    // Index 0 with request -1 finds the first such header of the last response after redirects and
    // sets amount to how many there are; with three, the second lookup asks for index 2, the last.
    if (curl_easy_header(c, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
    if (header->amount > 1 && curl_easy_header(c, name, header->amount - 1, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return {};
    return header && header->value ? header->value : "";
}

// Global setup runs once per process however many transports start; OpenSSL is initialised before
// curl, with OPENSSL_INIT_NO_ATEXIT so it registers no exit handler.
void startLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// One transfer on the multi handle.
struct Running {
    std::unique_ptr<CURL, void (*)(CURL*)> easy{nullptr, curl_easy_cleanup};
    curl_slist* headers = nullptr;
    Body body;
    // curl writes failure text here through CURLOPT_ERRORBUFFER, so the Running must keep its
    // address while the handle lives; the engine holds each one through a unique_ptr.
    char detail[CURL_ERROR_SIZE] = {};
    std::string url;
    svc::HTTPTransport::Done done;

    Running() = default;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    // The easy handle is cleaned up before the header list it was given is freed; body and detail,
    // which it also points into, are destroyed only after this body runs.
    ~Running() {
        easy.reset();
        curl_slist_free_all(headers);
    }
};

// An easy handle set up for the request; false when curl cannot make one.
bool setUp(Running& r, const svc::HTTPRequest& request) {
    r.easy.reset(curl_easy_init());
    if (!r.easy) return false;
    r.url = request.url;
    r.body.cap = request.maxBodyBytes;
    // One bound for both the connect phase and the whole transfer: 0 or a negative value becomes 1
    // ms, 30 seconds becomes 30000 ms, and anything above a day is held to 86400000 ms.
    const long timeoutMs = long(std::clamp(request.timeoutSeconds, 0.001, 86400.0) * 1000);
    CURL* c = r.easy.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Only http and https are allowed, both for the first URL and for every redirect target.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for its timeouts, as transfers run on the worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);  // a cancel does not wait for a name lookup
    // An empty string offers every encoding curl supports and has curl decode the body, so onBody
    // receives decoded bytes.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "zmknife/1.0");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // this machine is never behind a proxy
    // Lets curl refuse early when the announced size exceeds the cap (CURLE_FILESIZE_EXCEEDED);
    // onBody still bounds bodies whose size is not announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, r.detail);
    // The list stays in r.headers until the Running is destroyed, since the handle uses it for the
    // whole transfer.
    if (request.noCache) {
        r.headers = curl_slist_append(r.headers, "Cache-Control: no-cache");
        r.headers = curl_slist_append(r.headers, "Pragma: no-cache");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, r.headers);
    }
    return true;
}

// Any HTTP status counts as success here, 404 included. The URL is the final one after redirects,
// falling back to the requested one, and the body is moved out of r.
svc::HTTPTransfer outcome(Running& r, CURLcode code) {
    svc::HTTPTransfer transfer;
    if (code != CURLE_OK) {
        transfer.error = errorFor(code, r.body, r.detail);
        return transfer;
    }
    CURL* c = r.easy.get();
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    transfer.statusCode = int(status);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    transfer.url = effective ? effective : r.url;
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type) transfer.contentType = type;
    transfer.contentDisposition = lastHeader(c, "Content-Disposition");
    transfer.body = std::move(r.body.bytes);
    return transfer;
}

// Runs done, if set, and turns any exception it throws into an error event, so the worker loop
// carries on.
void report(const svc::HTTPTransport::Done& done, svc::HTTPTransfer transfer) {
    try {
        if (done) done(std::move(transfer));
    } catch (const std::exception& e) {
        fnd::EventLog::emit("error", {{"text", std::string("a transfer's completion failed: ") + e.what()}});
    } catch (...) {
        fnd::EventLog::emit("error", {{"text", "a transfer's completion failed"}});
    }
}

} // namespace

// State shared by the callers and the worker thread. multi and thread are set under the mutex in
// start, and the destructor stops, wakes and joins the thread before cleaning up multi, which the
// thread uses until it returns.
struct CurlTransport::Engine {
    struct Queued {
        svc::HTTPRequest request;
        Done done;
    };

    std::mutex mutex;
    std::condition_variable idle;
    std::vector<Queued> queued;  // started, not yet on the multi handle
    size_t inFlight = 0;         // started and not yet ended (done returned, or dropped)
    bool cancelRequested = false;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread thread;
    // The thread's own.
    std::map<CURL*, std::unique_ptr<Running>> running;

    // stopping is set under the lock so the loop sees it on its next pass. The wakeup ends a poll
    // at once rather than after up to kIdlePollMs.
    ~Engine() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }

    // A count of 0 skips the lock; waiters are woken only when the count reaches zero.
    void ended(size_t count) {
        if (count == 0) return;
        std::lock_guard lock(mutex);
        inFlight -= count;
        if (inFlight == 0) idle.notify_all();
    }

    // When setup fails, done runs at once with an Other error and the request leaves inFlight.
    // Otherwise the Running is keyed by its easy handle so collectFinished can find it from curl's
    // message.
    void add(Queued q) {
        auto r = std::make_unique<Running>();
        if (!setUp(*r, q.request)) {
            svc::HTTPTransfer failed;
            failed.error = svc::HTTPError{svc::HTTPError::Code::Other, "The transfer could not be started."};
            report(q.done, std::move(failed));
            ended(1);
            return;
        }
        r->done = std::move(q.done);
        CURL* easy = r->easy.get();
        curl_multi_add_handle(multi, easy);
        running.emplace(easy, std::move(r));
    }

    // Dropped transfers never get their done. Each handle leaves the multi handle before clear
    // destroys its Running and cleans the handle up.
    void dropRunning() {
        const size_t count = running.size();
        for (auto& [easy, r] : running) curl_multi_remove_handle(multi, easy);
        running.clear();
        ended(count);
    }

    // Each finished transfer is taken out of the map and off the multi handle before done runs,
    // and ended(1) follows done's return, so inFlight reaches zero only after every done has
    // returned. Messages for unknown handles are skipped.
    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto it = running.find(easy);
            if (it == running.end()) continue;
            std::unique_ptr<Running> r = std::move(it->second);
            running.erase(it);
            curl_multi_remove_handle(multi, easy);
            report(r->done, outcome(*r, code));
            r.reset();
            ended(1);
        }
    }

    // Each pass swaps the whole queue out under the lock, so curl calls run without it. Running
    // transfers are dropped before the new requests are added, so a request started after
    // cancelAll survives the cancel. On stop, requests still queued are dropped without their
    // done, and the thread returns.
    void loop() {
        for (;;) {
            std::vector<Queued> incoming;
            bool cancel = false, stop = false;
            {
                std::lock_guard lock(mutex);
                incoming.swap(queued);
                cancel = std::exchange(cancelRequested, false);
                stop = stopping;
            }
            if (cancel || stop) dropRunning();
            if (stop) {
                const size_t count = incoming.size();
                incoming.clear();
                ended(count);
                return;
            }
            for (Queued& q : incoming) add(std::move(q));
            int still = 0;
            curl_multi_perform(multi, &still);
            collectFinished();
            // Sleeps until socket activity, a curl timeout, a wakeup from start, cancelAll or the
            // destructor, or kIdlePollMs.
            curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
        }
    }
};

CurlTransport::CurlTransport() : engine_(std::make_unique<Engine>()) {}

CurlTransport::~CurlTransport() = default;

// The multi handle and thread are made lazily under the lock; if curl_multi_init fails, multi
// stays null and the next start tries again. inFlight is raised before the thread can see the
// request, so a waitUntilIdle called after start cannot return early. On the failure path done
// runs on the caller's thread and inFlight is untouched.
void CurlTransport::start(const svc::HTTPRequest& request, Done done) {
    Engine& e = *engine_;
    bool queued = false;
    {
        std::lock_guard lock(e.mutex);
        if (!e.stopping && !e.multi) {
            startLibraries();
            e.multi = curl_multi_init();
            if (e.multi) curl_multi_setopt(e.multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
        }
        if (!e.stopping && e.multi) {
            if (!e.thread.joinable()) e.thread = std::thread([&e] { e.loop(); });
            e.queued.push_back({request, std::move(done)});
            ++e.inFlight;
            queued = true;
        }
    }
    if (queued) {
        curl_multi_wakeup(e.multi);
        return;
    }
    // The transport is going, or curl cannot run transfers: it fails at once.
    svc::HTTPTransfer failed;
    failed.error = svc::HTTPError{svc::HTTPError::Code::Other, "The transfer could not be started."};
    report(done, std::move(failed));
}

// Queued requests are dropped here without their done, outside the lock; running ones are dropped
// by the thread on its next pass. Before any start there is nothing to cancel.
void CurlTransport::cancelAll() {
    Engine& e = *engine_;
    std::vector<Engine::Queued> dropped;
    {
        std::lock_guard lock(e.mutex);
        if (!e.multi) return;
        dropped.swap(e.queued);
        e.cancelRequested = true;
    }
    e.ended(dropped.size());
    dropped.clear();
    curl_multi_wakeup(e.multi);
}

// True once inFlight is zero, at once when nothing is in flight; false when the timeout passes
// first.
bool CurlTransport::waitUntilIdle(double timeoutSeconds) {
    Engine& e = *engine_;
    std::unique_lock lock(e.mutex);
    return e.idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&e] { return e.inFlight == 0; });
}

} // namespace backend::curl
