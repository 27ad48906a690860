/*
 * Post queues work under the lock and wakes the window; Drain runs one item at a time outside the
 * lock, so a poster never waits for running work.
 */
#include "ui/win32/WindowQueue.h"

namespace packwell::win32 {

void WindowQueue::Post(std::function<void()> work) {
    {
        const std::lock_guard guard(lock_);
        work_.push_back(std::move(work));
    }
    // Each Post sends one message, but one Drain can empty the whole queue, so later messages may
    // find it empty and return at once.
    PostMessageW(window_, kMessage, 0, 0);
}

void WindowQueue::Drain() {
    for (;;) {
        std::function<void()> next;
        {
            const std::lock_guard guard(lock_);
            if (work_.empty()) return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

}  // namespace packwell::win32
