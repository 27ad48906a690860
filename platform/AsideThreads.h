#pragma once
// Threads of the process kept for jobs beside the caller's own work, and for jobs that block in
// a system call. Starting a thread costs tens of microseconds on Linux and milliseconds under
// Wine; handing a job to a waiting one costs microseconds.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Runs the job on a waiting thread, or on a new one when none waits; false when no thread could
// be started (the job is then dropped).
bool RunAside(std::function<void()> job);

// One job beside the caller, its result (or exception) taken with Get(). Waited for at the latest
// when this goes, so the job may read what lives on the caller's stack. Without a thread to spare
// the job runs at once, on the caller's.
template <typename Result>
class AsideJob {
public:
    template <typename Work>
    explicit AsideJob(Work work) {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        result_ = task->get_future();
        if (!RunAside([task] { (*task)(); })) (*task)();
    }
    ~AsideJob() {
        if (result_.valid()) result_.wait();
    }
    AsideJob(const AsideJob&) = delete;
    AsideJob& operator=(const AsideJob&) = delete;

    bool ReadyWithin(std::chrono::milliseconds wait) const {
        return result_.wait_for(wait) == std::future_status::ready;
    }
    Result Get() { return result_.get(); }

private:
    std::future<Result> result_;
};

}  // namespace platform
