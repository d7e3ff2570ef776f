#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace zmtest {

// An HTTP server on 127.0.0.1 at a free port, serving on its own thread from start() until the
// object goes. Add routes to `server` before start(). Handlers that must be slow wait with
// holdUntilReleased(), which the destructor ends so that the server can stop at once.
//
// Unless kept alive, it closes each connection after its answer: a kept connection holds one of
// its threads, which only sees the server go once the connection has been idle for the
// keep-alive time-out (here a second).
class LocalHttpServer {
public:
    enum class Connections { CloseAfterEachAnswer, KeepAlive };

    explicit LocalHttpServer(Connections connections = Connections::CloseAfterEachAnswer) {
        // An answer's header and body go out at once, as servers that keep connections send
        // them: otherwise each answer on a kept connection waits for the client's delayed ack.
        server.set_tcp_nodelay(true);
        if (connections == Connections::KeepAlive) {
            server.set_keep_alive_max_count(1000);
            server.set_keep_alive_timeout(1);
        } else {
            server.set_keep_alive_max_count(1);
        }
        server.new_task_queue = [this] { return new CountingPool(CPPHTTPLIB_THREAD_POOL_COUNT, accepted_); };
    }
    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Binds and starts serving; false when no port could be bound.
    bool start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // A stop() before the loop runs would be lost and the join would wait for ever.
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server.is_running();
    }
    int port() const { return port_; }
    // Connections accepted so far.
    int connectionsAccepted() const { return accepted_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Blocks a handler until the server goes (at most `limit`); true once it is going.
    bool holdUntilReleased(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return released_cv_.wait_for(lock, limit, [this] { return released_; });
    }

    httplib::Server server;

private:
    // The server hands each accepted connection to its pool once.
    class CountingPool : public httplib::ThreadPool {
    public:
        CountingPool(size_t threads, std::atomic<int>& accepted) : ThreadPool(threads), accepted_(accepted) {}
        void enqueue(std::function<void()> work) override {
            ++accepted_;
            ThreadPool::enqueue(std::move(work));
        }

    private:
        std::atomic<int>& accepted_;
    };

    std::atomic<int> accepted_{0};
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

} // namespace zmtest
