/*
 * Backs both queues with one Impl. The main queue keeps a min-heap of tasks ordered by due time
 * and then submission, which drain pops on the caller's thread. The global queue keeps a FIFO
 * deque served by worker threads that start on the first submission. A single mutex guards the
 * heap, the deque, the queue's clock and the counters, and every task runs with it released, so a
 * task may post again. The destructor throws away work not yet started, then stops and joins the
 * workers.
 */
#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Foundation/EventLog.h"

namespace fnd {

struct DispatchQueue::Impl {
    struct Timed {
        double due;
        uint64_t order;
        Task task;
    };
    // Heap order: the earliest due time, then the earliest submission, on top.
    static bool later(const Timed& a, const Timed& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

    mutable std::mutex mutex;
    // Main queue.
    std::vector<Timed> timed;
    uint64_t nextOrder = 0;
    // The queue's clock: only drain and reset set it, and async and asyncAfter read it to stamp
    // due times.
    double now = 0;
    // Worker pool.
    std::condition_variable wake, idle;
    std::deque<Task> work;
    std::vector<std::thread> workers;
    // Tasks a worker has taken but not finished, counted so that idle means an empty deque and
    // nothing in flight.
    size_t running = 0;
    bool stopping = false;

    void post(double due, Task task) {
        std::lock_guard lock(mutex);
        timed.push_back({due, nextOrder++, std::move(task)});
        std::push_heap(timed.begin(), timed.end(), later);
    }

    void startWorkers() {
        if (!workers.empty()) return;
        // hardware_concurrency may give 0 when it is unknown; the clamp turns that into 2, and 16
        // cores into 4.
        size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4);
        for (size_t i = 0; i < count; ++i) workers.emplace_back([this] { workerLoop(); });
    }

    void workerLoop() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !work.empty(); });
            if (stopping) return;
            Task task = std::move(work.front());
            work.pop_front();
            // This is counted before the lock is let go, so waitUntilIdle cannot see an empty
            // deque and report idle while this task still runs.
            ++running;
            lock.unlock();
            // A throwing task is logged here instead of escaping the thread, which would end the
            // process.
            try {
                task();
            } catch (const std::exception& e) {
                EventLog::emit("error", {{"text", std::string("background task failed: ") + e.what()}});
            } catch (...) {
                EventLog::emit("error", {{"text", "background task failed"}});
            }
            lock.lock();
            --running;
            if (work.empty() && running == 0) idle.notify_all();
        }
    }

    void enqueueWork(Task task) {
        {
            std::lock_guard lock(mutex);
            // Once the destructor has begun, new work is dropped without running.
            if (stopping) return;
            startWorkers();
            work.push_back(std::move(task));
        }
        wake.notify_one();
    }
};

DispatchQueue::DispatchQueue(Kind kind) : kind_(kind), impl_(std::make_unique<Impl>()) {}

DispatchQueue::~DispatchQueue() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->work.clear();
    }
    impl_->wake.notify_all();
    for (std::thread& t : impl_->workers) t.join();
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue queue(Kind::Main);
    return queue;
}

DispatchQueue& DispatchQueue::global() {
    main();  // built first, so it outlives the workers that post to it
    static DispatchQueue queue(Kind::Global);
    return queue;
}

void DispatchQueue::async(Task task) {
    if (!task) return;
    if (kind_ == Kind::Global) {
        impl_->enqueueWork(std::move(task));
        return;
    }
    double due;
    {
        std::lock_guard lock(impl_->mutex);
        due = impl_->now;
    }
    impl_->post(due, std::move(task));
}

void DispatchQueue::asyncAfter(double seconds, Task task) {
    if (!task) return;
    if (kind_ == Kind::Global) {
        // The delay is timed on the main queue, so the work reaches a worker only when a later
        // main-queue drain passes its due time.
        main().asyncAfter(seconds, [this, task = std::move(task)]() mutable { impl_->enqueueWork(std::move(task)); });
        return;
    }
    double due;
    {
        std::lock_guard lock(impl_->mutex);
        // A negative delay counts as none, so the task behaves like async.
        due = impl_->now + std::max(0.0, seconds);
    }
    impl_->post(due, std::move(task));
}

void DispatchQueue::async(Task work, Task completion) {
    async([work = std::move(work), completion = std::move(completion)]() mutable {
        if (work) work();
        if (completion) main().async(std::move(completion));
    });
}

size_t DispatchQueue::drain(double now) {
    size_t ran = 0;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->now = now;
    }
    while (true) {
        Task task;
        {
            std::lock_guard lock(impl_->mutex);
            auto& heap = impl_->timed;
            // The heap's top is the earliest task. Tasks posted by a task already run in this
            // drain go onto the same heap, and they run in this loop when they are already due.
            if (heap.empty() || heap.front().due > impl_->now) break;
            std::pop_heap(heap.begin(), heap.end(), Impl::later);
            task = std::move(heap.back().task);
            heap.pop_back();
        }
        task();
        ++ran;
    }
    return ran;
}

double DispatchQueue::now() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->now;
}

size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->timed.size() + impl_->work.size() + impl_->running;
}

void DispatchQueue::reset() {
    std::vector<Impl::Timed> dropped;  // destroyed outside the lock
    // Because this is declared before the lock, the swapped-out tasks are destroyed after the lock
    // is released, so destroying their captures cannot deadlock on the mutex.
    std::lock_guard lock(impl_->mutex);
    dropped.swap(impl_->timed);
    impl_->now = 0;
}

bool DispatchQueue::waitUntilIdle(double timeoutSeconds) {
    std::unique_lock lock(impl_->mutex);
    return impl_->idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                [this] { return impl_->work.empty() && impl_->running == 0; });
}

} // namespace fnd
