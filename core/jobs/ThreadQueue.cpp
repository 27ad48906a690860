/*
 * A mutex-guarded queue: worker threads post to it, and the owning thread drains it in batches.
 */
#include "core/jobs/ThreadQueue.h"

namespace packwell {

void ThreadQueue::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // The notify comes after the lock is released, so the woken drainer does not block on it.
    arrived_.notify_one();
}

std::size_t ThreadQueue::Drain(std::chrono::milliseconds wait) {
    std::deque<std::function<void()>> batch;
    {
        std::unique_lock lock(mutex_);
        // A zero wait never blocks. The predicate makes a spurious wakeup with an empty queue go
        // back to waiting.
        if (queue_.empty() && wait.count() > 0) arrived_.wait_for(lock, wait, [this] { return !queue_.empty(); });
        batch.swap(queue_);
    }
    // Run outside the lock: a function may post again.
    for (auto& fn : batch) fn();
    return batch.size();
}

PostToUi ThreadQueue::Poster() {
    return [this](std::function<void()> fn) { Post(std::move(fn)); };
}

}  // namespace packwell
