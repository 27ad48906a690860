// ctest ends a hung test at its time-out and says nothing of where it stood, and a hang seen once
// on a busy machine may never come back. Shortly before the time-out this prints the stack of
// every thread of the test and of every program it started (gdb), and lets the test go on.
// Built into every test program on Linux (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// ctest gives a test 300 s; PACKWELL_HANG_REPORT_SECONDS says otherwise (to see a report).
std::chrono::seconds ReportAfter() {
    const char* given = std::getenv("PACKWELL_HANG_REPORT_SECONDS");
    const int seconds = given ? std::atoi(given) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 240);
}

// This process and every process below it, parents first.
std::vector<pid_t> ThisAndItsChildren() {
    std::vector<pid_t> found{::getpid()};
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::error_code ec;
        const std::filesystem::path tasks = "/proc/" + std::to_string(found[i]) + "/task";
        for (std::filesystem::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
            std::ifstream children(it->path() / "children");
            for (pid_t child = 0; children >> child;) found.push_back(child);
        }
    }
    return found;
}

void PrintStacks(pid_t pid) {
    std::fprintf(stderr, "\n=== stacks of process %d (%s)\n", static_cast<int>(pid),
                 std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").c_str());
    std::fflush(stderr);
    const pid_t gdb = ::fork();
    if (gdb == 0) {
        ::dup2(2, 1);
        const std::string target = std::to_string(pid);
        ::execlp("gdb", "gdb", "-nx", "-batch", "-p", target.c_str(), "-ex", "thread apply all bt", nullptr);
        std::fprintf(stderr, "gdb is not installed: no stacks\n");
        ::_exit(127);
    }
    if (gdb > 0) ::waitpid(gdb, nullptr, 0);
}

class HangReport : public ::testing::EmptyTestEventListener {
public:
    ~HangReport() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (watcher_.joinable()) watcher_.join();
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard lock(mutex_);
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = std::chrono::steady_clock::now() + after_;
        armed_ = true;
        if (!watcher_.joinable()) watcher_ = std::thread([this] { Watch(); });
        changed_.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        armed_ = false;
        changed_.notify_all();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                changed_.wait(lock);
            } else if (std::chrono::steady_clock::now() < deadline_) {
                changed_.wait_until(lock, deadline_);
            } else {
                armed_ = false;
                const std::string name = name_;
                lock.unlock();
                std::fprintf(stderr, "\n=== %s has run %lld s: where each thread stands\n", name.c_str(),
                             static_cast<long long>(after_.count()));
                for (const pid_t pid : ThisAndItsChildren()) PrintStacks(pid);
                lock.lock();
            }
        }
    }

    const std::chrono::seconds after_ = ReportAfter();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread watcher_;
    std::string name_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool stop_ = false;
};

// gtest owns the listener and deletes it as the program ends, which stops the watcher.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HangReport);
    return true;
}();

}  // namespace
