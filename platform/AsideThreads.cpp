#include "platform/AsideThreads.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// A thread with nothing to do for this long ends.
constexpr std::chrono::seconds kIdleLife{30};

struct Pool {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::function<void()>> jobs;
    std::size_t idle = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: its threads may outlive static destruction
    return *pool;
}

void Work() {
    Pool& pool = ThePool();
    std::unique_lock hold(pool.lock);
    for (;;) {
        while (pool.jobs.empty()) {
            ++pool.idle;
            const bool woken = pool.ready.wait_for(hold, kIdleLife) == std::cv_status::no_timeout;
            --pool.idle;
            if (!woken && pool.jobs.empty()) return;
        }
        std::function<void()> job = std::move(pool.jobs.front());
        pool.jobs.pop_front();
        hold.unlock();
        job();
        job = nullptr;  // what the job holds goes before the thread waits again
        hold.lock();
    }
}

}  // namespace

bool RunAside(std::function<void()> job) {
    Pool& pool = ThePool();
    std::unique_lock hold(pool.lock);
    // Looked at and taken in one hold of the lock: two callers must not both count on the same
    // idle thread, or one job would wait for the other's whole run.
    if (pool.idle <= pool.jobs.size()) {
        try {
            std::thread(Work).detach();
        } catch (const std::system_error&) {
            return false;
        }
    }
    pool.jobs.push_back(std::move(job));
    hold.unlock();
    pool.ready.notify_one();
    return true;
}

}  // namespace platform
