#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace fnd {

// Work queues. The main queue is run by the frame loop: `drain(now)` runs every task due by
// `now` (the view's time in seconds) in order of due time, then of submission; tasks posted
// while draining that are already due run in the same drain. `async` tasks are due at the
// queue's current time (the last drain's `now`), so they run at the next drain.
// The global queue is a small worker pool: `async(work)` runs work on a worker, and
// `async(work, completion)` then posts the completion to the main queue.
// Posting is thread-safe; draining belongs to the main thread.
class DispatchQueue {
public:
    using Task = std::function<void()>;

    static DispatchQueue& main();
    static DispatchQueue& global();

    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void async(Task task);
    // Main queue: due `seconds` after its current time. Global queue: handed to a worker
    // once that time has come on the main queue.
    void asyncAfter(double seconds, Task task);
    // Runs work here (on a worker for the global queue), then completion on the main queue.
    void async(Task work, Task completion);

    // Main queue only: runs the due tasks; returns how many ran.
    size_t drain(double now);
    double now() const;
    size_t pendingCount() const;
    // Drops pending main-queue tasks and sets the time back to 0 (tests).
    void reset();
    // Global queue: waits until no work is queued or running (tests); false on time-out.
    bool waitUntilIdle(double timeoutSeconds = 10.0);

private:
    enum class Kind { Main, Global };
    explicit DispatchQueue(Kind kind);
    struct Impl;
    Kind kind_;
    std::unique_ptr<Impl> impl_;
};

} // namespace fnd
